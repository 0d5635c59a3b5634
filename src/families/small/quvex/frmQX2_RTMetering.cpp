/*
 * Builds the live readings page from one static table that serves both models: each readout
 * carries a lambda that formats words from a block the window last decoded. The table holds the
 * fields of the 220 and the 240 together, and the constructor hides those of the other model.
 * Relay and input states take another path: they have no reader in the table and are filled by
 * ShowRelays and ShowDiscreteInputs. The relay buttons then read the shown state back from the
 * label, so what is on screen decides which command is sent.
 */
#include "families/small/quvex/frmQX2_RTMetering.h"

#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/PageControls.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using W = TFormQuvex200Form;
using B = TQuvex200Block;
using namespace Quvex200Format;

constexpr int kRelays = 2;
// The 220's count; on the 240 the labels of inputs 3 and 4 are hidden by the constructor.
constexpr int kDigitalInputs = 4;

// The single at a word of the readings block as a reading of Kind; empty
// before the block has come and for a word the model does not have.
TPageField Reading(const char *Caption, const char *Name, TQuantityKind Kind, int TQuvex200ReadingWords::*Word) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Kind, Word](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::Readings);
    const int at = Quvex200ReadingWords(w.ModelIndex).*Word;
    // A reading takes two words, so one at word 6 needs a block of at least 8. The negative check
    // must come first, as it is what keeps an absent word from being used as an index.
    return at >= 0 && words.size() >= at + 2 ? ReadingText(Kind, words, at) : QString();
  });
}

// Works as Reading does, but the text also depends on the model and on AOTypeCode, which comes
// from a different block. Until that block has been decoded the code is its initial 0, and the
// output is formatted with that.
TPageField AnalogOutput(const char *Caption, const char *Name, int TQuvex200ReadingWords::*Word) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Word](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::Readings);
    const int at = Quvex200ReadingWords(w.ModelIndex).*Word;
    return at >= 0 && words.size() >= at + 2 ? FormatAnalogOutputReg(words, at, w.ModelIndex, w.AOTypeCode)
                                             : QString();
  });
}

// An energy counter at word Tag of Block: clicking it asks for the value to
// preset, proposing the number shown; the answer is the confirmation.
TPageField Energy(const char *Caption, const char *Name, B Block, int Tag) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Block, Tag](const W &w) {
                          const QVector<uint16_t> &words = w.Block(Block);
                          // Tag is a word offset, not a counter number: Tag 4 needs six words and
                          // reads words 4 and 5. The click handler below halves the same Tag,
                          // giving counter 2.
                          return words.size() >= Tag + 2 ? FormatEnergyReg(words, Tag) : QString();
                        })
      .Hint(SQuvex200ClickToModify)
      .OnClick([Tag](TTablePage &Page, const TPageField &Field) {
        auto &window = Page.WindowAs<W>();
        const auto *label = Page.ControlAs<QLabel>(Field.Name);
        // Two words a counter.
        window.AskPresetEnergy(Tag / 2, label ? label->text() : QString());
      });
}

// A state read as bits (relays, digital inputs): its text and colour come with the bits.
TPageField State(const QString &Caption, const QString &Name) { return TPageField{TFieldKind::Readout, Caption, Name}; }

// Numbers start at 1. The names must agree with the patterns in ShowRelays and ShowDiscreteInputs
// and with the lists of hidden fields below.
QString RelayName(int Relay) { return QStringLiteral("LabelRO%1").arg(Relay); }
QString InputName(int Input) { return QStringLiteral("LabelDI%1").arg(Input); }

// "Control" switches the relay to the state it does not show.
void ControlRelay(TTablePage &Page, int Relay) {
  auto &window = Page.WindowAs<W>();
  const auto *label = Page.ControlAs<QLabel>(RelayName(Relay));
  // A relay not read yet is offered the "on" command.
  const bool on = label && label->text() == SStateOn;
  using C = TQuvex200Command;
  // Any number other than 1 selects the relay 2 commands, so callers pass 1 or 2. For example,
  // relay 2 showing "on" gives Relay2Off, together with the question for switching off.
  const C command = Relay == 1 ? (on ? C::Relay1Off : C::Relay1On) : (on ? C::Relay2Off : C::Relay2On);
  window.RunCommand(command, {(on ? SQuvex200ConfirmRelayOff : SQuvex200ConfirmRelayOn).arg(Relay), {},
                              QString::number(Relay)});
}

// The fields only one model shows.
const QStringList kQuvex220Only{QStringLiteral("LabelEp_total"), QStringLiteral("LabelDI3"), QStringLiteral("LabelDI4"),
                                QStringLiteral("LabelAO")};
// These must be spelled exactly as in Table(). LabelAO1 here and LabelAO in the 220's list read
// the same word, so hiding one of them keeps that output from appearing twice.
const QStringList kQuvex240Only{QStringLiteral("LabelE_imp"), QStringLiteral("LabelE_total"),
                                QStringLiteral("LabelE_exp"), QStringLiteral("LabelE_net"), QStringLiteral("LabelAO1"),
                                QStringLiteral("LabelAO2")};

} // namespace

// The model is looked at once, here, so the window's ModelIndex must be set before the page is
// built. Any index other than kmQuvex240 is treated as a 220.
TFrameQX2_RTMetering::TFrameQX2_RTMetering(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  for (const QString &name : WindowAs<W>().ModelIndex == kmQuvex240 ? kQuvex220Only : kQuvex240Only)
    HideField(name);
}

// Built on the first call and shared by every page instance, so its lambdas capture no page or
// window and get them as arguments. The 240's counters stand in display order, not register order:
// E_total at word 4 comes before E_exp at word 2. The 220's kWh field clears the click hint but
// keeps the click handler it got from Energy.
const TPageTable &TFrameQX2_RTMetering::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelMeasurement"),
                  {Reading("Voltage", "LabelVa", TQuantityKind::Voltage, &TQuvex200ReadingWords::Voltage),
                   Reading("Current", "LabelIa", TQuantityKind::Current, &TQuvex200ReadingWords::Current),
                   Reading("Watt", "LabelPsum", TQuantityKind::ActivePower, &TQuvex200ReadingWords::Power)}},
                 {QString(),
                  QStringLiteral("PanelEnergy"),
                  {Energy("E_imp", "LabelE_imp", B::Energy240, 0), Energy("E_total", "LabelE_total", B::Energy240, 4),
                   Energy("E_exp", "LabelE_exp", B::Energy240, 2), Energy("E_net", "LabelE_net", B::Energy240, 6),
                   Energy("kWh", "LabelEp_total", B::Energy220, 0).Hint(QString())}},
                 {QString(),
                  QStringLiteral("PanelIO"),
                  {State(QStringLiteral("Relay 1:"), RelayName(1)), State(QStringLiteral("Relay 2:"), RelayName(2)),
                   State(QStringLiteral("DI 1:"), InputName(1)), State(QStringLiteral("DI 2:"), InputName(2)),
                   State(QStringLiteral("DI 3:"), InputName(3)), State(QStringLiteral("DI 4:"), InputName(4)),
                   AnalogOutput("Analog Output 1:", "LabelAO1", &TQuvex200ReadingWords::AnalogOutput1),
                   AnalogOutput("Analog Output 2:", "LabelAO2", &TQuvex200ReadingWords::AnalogOutput2),
                   AnalogOutput("Analog Output:", "LabelAO", &TQuvex200ReadingWords::AnalogOutput1)}}},
      .Buttons = {{QStringLiteral("ButtonClearEnergy"), QStringLiteral("Reset Energy"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TQuvex200Command::ClearEnergy, {SQuvex200ConfirmResetEnergy});
                   }},
                  // Each "Control" stands beside its relay's state.
                  {QStringLiteral("SpeedRO1"), QStringLiteral("Control"),
                   [](TTablePage &Page) { ControlRelay(Page, 1); }, SQuvex200ControlRelay, true, RelayName(1)},
                  {QStringLiteral("SpeedRO2"), QStringLiteral("Control"),
                   [](TTablePage &Page) { ControlRelay(Page, 2); }, SQuvex200ControlRelay, true, RelayName(2)}}};
  return table;
}

// The text set here is what ControlRelay later compares with SStateOn, so both must use the same
// wording for a closed relay.
void TFrameQX2_RTMetering::ShowRelays(const QVector<bool> &Values) {
  ShowOnOffLabels(this, QStringLiteral("LabelRO%1"), kRelays, Values);
}

void TFrameQX2_RTMetering::ShowDiscreteInputs(const QVector<bool> &Values) {
  ShowOnOffLabels(this, QStringLiteral("LabelDI%1"), kDigitalInputs, Values);
}
