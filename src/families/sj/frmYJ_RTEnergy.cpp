/*
 * Shows the energy counters as clickable labels and builds the pulse input grid by hand below
 * them. Energy() binds a counter to its block and word, and the constructor gives each label a Tag
 * from which a click works out the counter to preset. ShowRegisters() handles the pulse counters
 * alone, scaling them with the window's PulseChannels. The whole table is built for both models,
 * and the constructor then hides what the model lacks.
 */
#include "families/sj/frmYJ_RTEnergy.h"

#include "families/sj/KelvroSJCommands.h"
#include "families/sj/frmYJ_Fields.h"
#include "framework/PageControls.h"
#include "platform/SysUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using namespace KelvroSJFields;
using B = TKelvroSJBlock;
using K = TQuantityKind;

const char *const kTagProperty = "Tag";
const QString SEnergyHint = QStringLiteral("Click and modify it!");
// The counter a label's Tag names: the totals are counters 0 to 4, the
// per-phase energies 5 on. A total's Tag is its register
// (kKelvroSJEnergyTotalsStart on); a per-phase energy's Tag its offset from
// where the per-phase energies start.
int CounterOfTag(int Tag) {
  // With totals from 342 and five of them, Tag 346 gives (346 - 342) / 2 = counter 2, and Tag 6
  // gives 5 + 3 = counter 8. The two ranges cannot be confused, as per-phase Tags end at 28.
  return Tag >= kKelvroSJEnergyTotalsStart ? (Tag - kKelvroSJEnergyTotalsStart) / 2
                                           : kKelvroSJTotalCounters + Tag / 2;
}
// The inverse of CounterOfTag: counter 1 becomes 344 and counter 19 becomes 2 * (19 - 5) = 28. The
// factor 2 is there because a counter takes two registers.
int TagOfCounter(int Counter) {
  return Counter < kKelvroSJTotalCounters ? kKelvroSJEnergyTotalsStart + 2 * Counter
                                          : 2 * (Counter - kKelvroSJTotalCounters);
}

// Energy counter Counter (a dword of the totals or of the per-phase block):
// a click presets it from the value it shows (the preset row reads its block back).
TPageField Energy(const char *Caption, const char *Name, int Counter, K Kind) {
  const B block = Counter < kKelvroSJTotalCounters ? B::EnergyTotals : B::EnergyPhases;
  // Words count from the start of the counter's own block, so counter 7 is word 4 of EnergyPhases.
  const int word = 2 * (Counter < kKelvroSJTotalCounters ? Counter : Counter - kKelvroSJTotalCounters);
  return DWordValue(Caption, Name, block, word, Kind)
      .Hint(SEnergyHint)
      .OnClick([](TTablePage &Page, const TPageField &Field) {
        const auto *label = Page.ControlAs<QLabel>(Field.Name);
        if (!label) return;
        // The handler captures nothing, so the counter is recovered from the label's Tag, which
        // the constructor must have set.
        const int counter = CounterOfTag(TFrameYJ_RTEnergy::Tag(label));
        Page.WindowAs<W>().AskPresetEnergy(counter, label->text());
      });
}

// The pulse rows' columns.
const QStringList kPulseColumns{QStringLiteral("Name"), QStringLiteral("Category"), QStringLiteral("Reading"),
                                QStringLiteral("Unit")};
// In the order of kPulseColumns and of the texts in ShowRegisters(); %1 is the input's number from
// 1.
const QStringList kPulseLabels{QStringLiteral("LabelName%1"), QStringLiteral("LabelCategory%1"),
                               QStringLiteral("LabelReading%1"), QStringLiteral("LabelUnit%1")};
constexpr int kReadingColumn = 2;

} // namespace

TFrameYJ_RTEnergy::TFrameYJ_RTEnergy(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // Runs before the pulse labels exist, so the Reading column is coloured separately below.
  ShowValuesInBlue(*this);
  // The Tags, in counter order: the totals, then the per-phase energies.
  int counter = 0;
  for (const TPageGroup &group : Table().Groups)
    for (const TPageField &field : group.Fields)
      if (auto *label = ControlAs<QLabel>(field.Name)) {
        label->setCursor(Qt::PointingHandCursor);
        // The number comes from the label's position in Table(), not from the Counter given to
        // Energy(), so the rows must stay in rising counter order without gaps. The sixth label,
        // LabelEpa_imp, gets counter 5 and so Tag 0.
        label->setProperty(kTagProperty, TagOfCounter(counter++));
      }

  auto *box = new QGroupBox(QStringLiteral("Pulse Input"), this);
  box->setObjectName(QStringLiteral("Panel2"));
  auto *grid = new QGridLayout(box);
  for (int column = 0; column < kPulseColumns.size(); ++column) {
    auto *header = new QLabel(kPulseColumns[column], box);
    grid->addWidget(header, 0, column);
  }
  for (int input = 1; input <= kKelvroSJDigitalInputs; ++input)
    for (int column = 0; column < kPulseLabels.size(); ++column) {
      auto *label = new QLabel(box);
      label->setObjectName(kPulseLabels[column].arg(input));
      label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")));
      if (column == kReadingColumn) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetLabelColor(label, Qt::blue);
      }
      // Row 0 holds the headers, so the input's number is also its grid row.
      grid->addWidget(label, input, column);
    }
  // An empty column after the last one takes the spare width and keeps the four columns together.
  grid->setColumnStretch(kPulseColumns.size(), 1);
  // Below the energies, above the buttons.
  auto *layout = static_cast<QVBoxLayout *>(this->layout());
  // The cast is unchecked: the base page's top layout has to be a QVBoxLayout with the energies as
  // its first item.
  layout->insertWidget(1, box, 0, Qt::AlignLeft);

  // The parts are hidden rather than left out because the static table is shared by both models.
  if (WindowAs<W>().ModelIndex != sjKelvroSJ) {
    if (auto *phases = findChild<QWidget *>(QStringLiteral("Panel1"))) phases->hide();
    box->hide();
  }
}

// A label without the property would give 0, which is also the Tag of the first per-phase energy,
// so this is for the labels of Table() only.
int TFrameYJ_RTEnergy::Tag(const QLabel *EnergyLabel) { return EnergyLabel->property(kTagProperty).toInt(); }

void TFrameYJ_RTEnergy::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  if (w.ReplyBlock(StartAddr, Values) != B::PulseCounters) return;
  // Bounded by PulseChannels as well, which may hold fewer entries than there are inputs.
  for (int input = 0; input < kKelvroSJDigitalInputs && input < w.PulseChannels.size(); ++input) {
    const TLogChannel &channel = w.PulseChannels[input];
    if (channel.Name.isEmpty()) continue;
    double reading = 0;
    try {
      // Each counter is a signed dword at words 2 * input on, so DI2 starts at word 2. A count of
      // 100 with ratio "0.5" reads 50, and 0xFFFFFFFF counts as -1.
      reading = double(int32_t(DWordAt(Values, 2 * input))) * TextToFloat(channel.Ratio);
    } catch (const EConvertError &) {
      // A ratio that is no number: this row and the ones after it keep what they showed.
      return;
    }
    const QStringList texts{channel.Name, channel.Category, FormatNumber(reading, -1), channel.Unit};
    for (int column = 0; column < texts.size(); ++column)
      if (auto *label = findChild<QLabel *>(kPulseLabels[column].arg(input + 1))) label->setText(texts[column]);
  }
}

// Label names must be unique, since the Tags and the clicks find labels by name, and "Panel1" must
// match the name the constructor looks up to hide the per-phase group.
const TPageTable &TFrameYJ_RTEnergy::Table() {
  // The totals beside the per-phase energies.
  static const TPageTable table{
      .Groups = {Group("Panel25",
                       {Energy("Ep_imp", "LabelEp_pos", 0, K::ActiveEnergy),
                        Energy("Ep_exp", "LabelEp_neg", 1, K::ActiveEnergy),
                        Energy("Eq_imp", "LabelEq_L", 2, K::ReactiveEnergy),
                        Energy("Eq_exp", "LabelEq_C", 3, K::ReactiveEnergy),
                        Energy("Es", "LabelEs", 4, K::ApparentEnergy)}),
                 // Phases A, B, C of each energy, in the block's order.
                 Group("Panel1",
                       {Energy("Ep_imp_a", "LabelEpa_imp", 5, K::ActiveEnergy),
                        Energy("Ep_imp_b", "LabelEpb_imp", 6, K::ActiveEnergy),
                        Energy("Ep_imp_c", "LabelEpc_imp", 7, K::ActiveEnergy),
                        Energy("Ep_exp_a", "LabelEpa_exp", 8, K::ActiveEnergy),
                        Energy("Ep_exp_b", "LabelEpb_exp", 9, K::ActiveEnergy),
                        Energy("Ep_exp_c", "LabelEpc_exp", 10, K::ActiveEnergy),
                        Energy("Eq_imp_a", "LabelEqa_L", 11, K::ReactiveEnergy),
                        Energy("Eq_imp_b", "LabelEqb_L", 12, K::ReactiveEnergy),
                        Energy("Eq_imp_c", "LabelEqc_L", 13, K::ReactiveEnergy),
                        Energy("Eq_exp_a", "LabelEqa_C", 14, K::ReactiveEnergy),
                        Energy("Eq_exp_b", "LabelEqb_C", 15, K::ReactiveEnergy),
                        Energy("Eq_exp_c", "LabelEqc_C", 16, K::ReactiveEnergy),
                        Energy("Es_a", "LabelEsa_en", 17, K::ApparentEnergy),
                        Energy("Es_b", "LabelEsb_en", 18, K::ApparentEnergy),
                        Energy("Es_c", "LabelEsc_en", 19, K::ApparentEnergy)},
                       3)},
      .Buttons = {{QStringLiteral("ButtonClearEnergy"), QStringLiteral("Reset Energy"), [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroSJCommand::ResetEnergy);
                   }}},
      .GroupColumns = 2};
  return table;
}
