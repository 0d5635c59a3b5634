/*
 * Builds the read-out pages as static tables: small helpers turn a caption, a control name and a
 * word index into a field, and the Table() functions group those fields. A value field carries a
 * function that takes the window, reads the word from the window's last copy of a block and
 * formats it with the window's ratios, so the tables hold no readings. A table is built once and
 * shared by every instance of its page, which is why button and click actions receive the page as
 * an argument and reach the window through it. What depends on the model or the wiring is set in
 * the constructors and in ShowWiring.
 */
#include "families/small/kelvro/frmYB_Base.h"

#include "families/common/LineNeutralLabels.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/PageControls.h"
#include "framework/RegisterWords.h"

#include <QLabel>

namespace {

using W = TFormKelvroForm;
using B = TKelvroBlock;

// Word Word of the window's last Block in Kind, with its unit; empty before the first reply.
QString BlockValueText(const W &w, B Block, int Word, TQuantityKind Kind) {
  const QVector<uint16_t> &words = w.Block(Block);
  // A block too short for Word gives an empty text as well, instead of a read past its end: with
  // 36 words, index 35 is the last one that shows a value.
  return Word < words.size() ? QuantityText(Kind, words[Word], w.Ratios()) : QString();
}

// The lambda captures Block, Word and Kind by value, because the field lives on in a static table
// after this call; only the window arrives later, as the argument.
TPageField Value(const char *Caption, const char *Name, B Block, int Word, TQuantityKind Kind) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [=](const W &w) { return BlockValueText(w, Block, Word, Kind); });
}

// A value of the real-time block, in the kind of its word.
TPageField RealTime(const char *Caption, const char *Name, int Word) {
  // Word indexes both the block and KelvroRealTimeKinds, so the two must keep the same order and
  // Word must lie within the array.
  return Value(Caption, Name, B::RealTime, Word, KelvroRealTimeKinds[size_t(Word)]);
}

// Fields is taken by value and moved on, so callers can pass a braced list.
TPageGroup Group(const char *Caption, const char *Name, std::vector<TPageField> Fields, int Columns = 1) {
  return {QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Fields), Columns};
}

// A digital input or relay: its text and colour come with the states, not with a block.
TPageField State(const QString &Caption, const QString &Name) {
  return TPageField{TFieldKind::Readout, Caption, Name};
}

// This object name ties three things together: the relay's read-out, the row its button joins and
// the lookup in RelayControl. Relay 1 gives "LabelDO1".
QString RelayName(int Relay) { return QStringLiteral("LabelDO%1").arg(Relay); }

// A relay's "Control", on the relay's row: switches the relay to the state its label does not show.
TPageButton RelayControl(int Relay) {
  return {QStringLiteral("SpeedDO%1").arg(Relay),
          QStringLiteral("Control"),
          [Relay](TTablePage &Page) {
            // The state is taken from the label's text, not from a block. Only the exact text
            // SStateOn counts as on; another text, or no label at all, leads to the On command.
            const auto *label = Page.ControlAs<QLabel>(RelayName(Relay));
            const bool on = label && label->text() == SStateOn;
            using C = TKelvroCommand;
            // Relay 1 selects the Relay1 commands and another number the Relay2 ones. Relay 2 with
            // its label showing on, for example, sends Relay2Off, with "2" as the command's text.
            Page.WindowAs<W>().RunCommand(Relay == 1 ? (on ? C::Relay1Off : C::Relay1On) : (on ? C::Relay2Off : C::Relay2On),
                                          {{}, {}, QString::number(Relay)});
          },
          QString(),
          true,
          RelayName(Relay)};
}

// An energy counter: clicking it presets the counter after the password gate.
TPageField Energy(const char *Caption, const char *Name, int Counter) {
  // Counter has three uses: the index into KelvroEnergyKinds, the dword's place in the block and
  // the number AskPresetEnergy receives. The order of the kinds must therefore match the order of
  // the dwords.
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Counter](const W &w) {
                          // Each counter is a dword.
                          const QVector<uint16_t> &words = w.Block(B::Energy);
                          // Counter n takes words 2n and 2n + 1, so the block must have at least
                          // 2(n + 1) words: counter 7 starts at word 14 and needs 16. A shorter
                          // block gives an empty text.
                          if (words.size() < 2 * (Counter + 1)) return QString();
                          return QuantityText(KelvroEnergyKinds[size_t(Counter)], DWordAt(words, 2 * Counter),
                                                 w.Ratios());
                        })
      .Hint(QStringLiteral("Click to modify"))
      .OnClick([Counter](TTablePage &Page, const TPageField &Field) {
        // The label is looked up at the time of the click, so the text passed on is the one then
        // on display; without a label it is empty.
        const auto *label = Page.ControlAs<QLabel>(Field.Name);
        Page.WindowAs<W>().AskPresetEnergy(Counter, label ? label->text() : QString());
      });
}

// A value each phase's group of a harmonic block holds: Suffix names it
// ("odd" in "LabelTHD_Va_odd"), Word is its place in the group.
struct TPhasePart {
  const char *Caption;
  const char *Suffix;
  int Word;
  TQuantityKind Kind;
};

// The parts of phases A, B and C, a row per phase, from Block's groups of
// GroupWords words; Quantity is "V" or "I".
std::vector<TPageField> PhaseParts(B Block, const char *Quantity, int GroupWords, const std::vector<TPhasePart> &Parts) {
  // Fields are added phase by phase, and within a phase part by part. A group therefore shows one
  // phase per row only if its column count equals the number of parts.
  std::vector<TPageField> fields;
  for (int phase = 0; phase < kKelvroPhases; ++phase) {
    // Phases 0, 1 and 2 become "a", "b" and "c". The control name keeps the small letter, as in
    // "LabelTHD_Va_odd", while the caption takes the capital, as in "Odd A".
    const QChar letter = QLatin1Char(char('a' + phase));
    for (const TPhasePart &part : Parts) {
      // The phase groups follow each other without a gap: part word 3 of phase C (phase 2) is word
      // 2 * GroupWords + 3 of the block.
      const int word = phase * GroupWords + part.Word;
      // With word and kind as locals, the lambda below captures plain values and nothing of Parts,
      // whose list is gone once the table is built.
      const TQuantityKind kind = part.Kind;
      fields.push_back(ReadoutText<W>(
          QStringLiteral("%1 %2").arg(QString::fromLatin1(part.Caption), letter.toUpper()),
          QStringLiteral("LabelTHD_%1%2_%3").arg(QString::fromLatin1(Quantity), letter, QString::fromLatin1(part.Suffix)),
          [=](const W &w) { return BlockValueText(w, Block, word, kind); }));
    }
  }
  return fields;
}

// Only a Kelvro+ shows the controls named Names.
void ShowOnKelvroPlus(TTablePage &Page, const QStringList &Names) {
  // The model is read once, when a page constructor calls this, so the window must know its
  // ModelIndex before it creates the page. Names without a control are skipped.
  const bool plus = Page.WindowAs<W>().ModelIndex == kmKelvroPlus;
  for (const QString &name : Names)
    if (auto *panel = Page.findChild<QWidget *>(name)) panel->setVisible(plus);
}

} // namespace

// Changes only the enabled state, in both directions, so a return to line-neutral wiring brings
// the values back to normal. Names in the shared list that this page has no control for are
// skipped.
void TFrameYB_Base::ShowWiring(bool LineLine) {
  for (const QString &name : LineNeutralLabels())
    if (auto *value = findChild<QWidget *>(name)) value->setEnabled(!LineLine);
}

// The base class is given the table first, so "PanelDemand" can be found by name in the body.
TFrameYB_Base::TFrameYB_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  ShowOnKelvroPlus(*this, {QStringLiteral("PanelDemand")});
}

// The numbers are word indexes in the real-time block, and each of 0 to 35 is used exactly once.
// The groups follow the screen and not the block: frequency is word 0 but stands in "System".
const TPageTable &TFrameYB_Base::Table() {
  static const TPageTable table{
      .Groups = {Group("Voltage", "GroupVoltage",
                       {RealTime("Volts AN", "LabelVa", 1), RealTime("Volts BN", "LabelVb", 2),
                        RealTime("Volts CN", "LabelVc", 3), RealTime("Volts LN Average", "LabelVnavg", 4),
                        RealTime("Volts AB", "LabelVab", 5), RealTime("Volts BC", "LabelVbc", 6),
                        RealTime("Volts CA", "LabelVca", 7), RealTime("Volts LL Average", "LabelVlavg", 8)}),
                 Group("Current", "GroupCurrent",
                       {RealTime("I A", "LabelIa", 9), RealTime("I B", "LabelIb", 10), RealTime("I C", "LabelIc", 11),
                        RealTime("I Average", "LabelIavg", 12), RealTime("I N", "LabelIn", 13)}),
                 Group("System", "GroupSystem",
                       {RealTime("Frequency", "LabelF", 0), RealTime("Unbalance V", "LabelU_unbl", 30),
                        RealTime("Unbalance I", "LabelI_unbl", 31), RealTime("Load Type", "LabelRT", 32)}),
                 Group("Active Power", "GroupActivePower",
                       {RealTime("Watt A", "LabelPa", 14), RealTime("Watt B", "LabelPb", 15),
                        RealTime("Watt C", "LabelPc", 16), RealTime("Watt Total", "LabelPsum", 17)}),
                 Group("Reactive Power", "GroupReactivePower",
                       {RealTime("VAR A", "LabelQa", 18), RealTime("VAR B", "LabelQb", 19),
                        RealTime("VAR C", "LabelQc", 20), RealTime("VAR Total", "LabelQsum", 21)}),
                 Group("Apparent Power", "GroupApparentPower",
                       {RealTime("VA A", "LabelSa", 22), RealTime("VA B", "LabelSb", 23),
                        RealTime("VA C", "LabelSc", 24), RealTime("VA Total", "LabelSsum", 25)}),
                 Group("Power Factor", "GroupPowerFactor",
                       {RealTime("Pwr Factor A", "LabelPFa", 26), RealTime("Pwr Factor B", "LabelPFb", 27),
                        RealTime("Pwr Factor C", "LabelPFc", 28), RealTime("Pwr Factor Total", "LabelPFavg", 29)}),
                 Group("Demand", "PanelDemand",
                       {RealTime("Dmd Watt Total", "LabelDmd_Psum", 33), RealTime("Dmd VAR Total", "LabelDmd_Qsum", 34),
                        RealTime("Dmd VA Total", "LabelDmd_Ssum", 35)})},
      .GroupColumns = 3};
  return table;
}

const TPageTable &TFrameYB_DIDO::Table() {
  // Called once, while the static table is initialised. Counting starts at 1 because the number
  // goes straight into caption and name, "DI1" with "LabelDI1" up to "DI4" with "LabelDI4".
  const auto inputs = [] {
    std::vector<TPageField> fields;
    for (int i = 1; i <= 4; ++i) fields.push_back(State(QStringLiteral("DI%1").arg(i), QStringLiteral("LabelDI%1").arg(i)));
    return fields;
  };
  static const TPageTable table{
      .Groups = {{QStringLiteral("Digital Inputs"), QStringLiteral("GroupDI"), inputs()},
                 {QStringLiteral("Relay Outputs"),
                  QStringLiteral("GroupDO"),
                  {State(QStringLiteral("Relay 1"), RelayName(1)), State(QStringLiteral("Relay 2"), RelayName(2))}}},
      .Buttons = {RelayControl(1), RelayControl(2)},
      .GroupColumns = 2};
  return table;
}

// The numbers are counters, not word indexes. Two columns put each import beside its export and
// each total beside its net value.
const TPageTable &TFrameYB_RTEnergy::Table() {
  static const TPageTable table{
      .Groups = {Group("Energy", "GroupEnergy",
                       {Energy("Ep_imp", "LabelEp_pos", 0), Energy("Ep_exp", "LabelEp_neg", 1),
                        Energy("Eq_imp", "LabelEq_L", 2), Energy("Eq_exp", "LabelEq_C", 3),
                        Energy("Ep_total", "LabelEp_total", 4), Energy("Ep_net", "LabelEp_net", 5),
                        Energy("Eq_total", "LabelEq_total", 6), Energy("Eq_net", "LabelEq_net", 7)},
                       2)},
      .Buttons = {{QStringLiteral("ButtonClearEnergy"), QStringLiteral("Reset Energy"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroCommand::ResetEnergy);
                   }}}};
  return table;
}

// Only the two per-phase panels depend on the model; "GroupTHD" is left alone.
TFrameYB_THD_total::TFrameYB_THD_total(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  ShowOnKelvroPlus(*this, {QStringLiteral("PanelTHD_V_part"), QStringLiteral("PanelTHD_I_part")});
}

const TPageTable &TFrameYB_THD_total::Table() {
  using K = TQuantityKind;
  namespace VW = KelvroVoltageHarmonicWord;
  namespace IW = KelvroCurrentHarmonicWord;
  // Words 0 to 3 of this block are the voltages and their average, words 4 to 7 the currents and
  // theirs.
  const auto thd = [](const char *Caption, const char *Name, int Word) {
    return Value(Caption, Name, B::Thd, Word, K::HarmonicPercent);
  };
  // The THD fields alternate between voltage and current, so two columns show voltages on the left
  // and currents on the right. The harmonic panels have 4 and 3 columns because they pass 4 and 3
  // parts to PhaseParts; a new part needs a new column.
  static const TPageTable table{
      .Groups = {Group("THD", "GroupTHD",
                       {thd("THD Volts AN/AB", "LabelTHD_Va", 0), thd("THD I A", "LabelTHD_Ia", 4),
                        thd("THD Volts BN/CA", "LabelTHD_Vb", 1), thd("THD I B", "LabelTHD_Ib", 5),
                        thd("THD Volts CN/BC", "LabelTHD_Vc", 2), thd("THD I C", "LabelTHD_Ic", 6),
                        thd("THD Volts Average", "LabelTHD_Vavg", 3), thd("THD I Average", "LabelTHD_Iavg", 7)},
                       2),
                 {QStringLiteral("Voltage Harmonics"), QStringLiteral("PanelTHD_V_part"),
                  PhaseParts(B::VoltageHarmonics, "V", VW::GroupWords,
                             {{"Odd", "odd", VW::OddThd, K::HarmonicPercent},
                              {"Even", "even", VW::EvenThd, K::HarmonicPercent},
                              {"Crest Factor", "crest", VW::CrestFactor, K::CrestFactor},
                              {"THFF", "thff", VW::Thff, K::HarmonicPercent}}),
                  4},
                 {QStringLiteral("Current Harmonics"), QStringLiteral("PanelTHD_I_part"),
                  PhaseParts(B::CurrentHarmonics, "I", IW::GroupWords,
                             {{"Odd", "odd", IW::OddThd, K::HarmonicPercent},
                              {"Even", "even", IW::EvenThd, K::HarmonicPercent},
                              {"K Factor", "K", IW::KFactor, K::KFactor}}),
                  3}}};
  return table;
}
