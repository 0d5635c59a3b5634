#include "families/vq/frmYQ_Energy.h"

#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/SysUtils.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

// The meter counts in tenths, or in thousandths with energy reading type 1.
constexpr double kEnergyScale = 10.0;
constexpr double kFineEnergyScale = 1000.0;
constexpr int kFineEnergyReadingType = 1;

// The pulse list's columns and their design widths.
const QStringList kPulseColumns{QStringLiteral("Name"), QStringLiteral("Category"), QStringLiteral("Reading"),
                                QStringLiteral("Unit")};
constexpr int kPulseColumnWidths[] = {114, 114, 100, 100};
constexpr int kReadingColumn = 2;

// Counter Counter (0 to 8) of the energy block: its words are at 2 Counter.
// A click presets it: the number shown is offered, the answer scaled by the
// reading type and written to the counter's two registers. The counters are
// unsigned: a negative number or one past the counter is refused before
// anything is queued.
TPageField Energy(const char *Caption, const char *Name, int Counter, TQuantityKind Kind) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Counter, Kind](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::Energy);
                          return words.size() > 2 * Counter + 1
                                     ? KelvroVQ::FormatMeterEnergy(Kind, words[2 * Counter], words[2 * Counter + 1],
                                                                   w.Context())
                                     : QString();
                        })
      .OnClick([Counter](TTablePage &Page, const TPageField &Field) {
        auto &window = Page.WindowAs<W>();
        window.AskPagePreset(-1, Counter, [&] {
          const double scale =
              window.MeterEnergyReadingType == kFineEnergyReadingType ? kFineEnergyScale : kEnergyScale;
          const auto *label = Page.ControlAs<QLabel>(Field.Name);
          const QFont windowFont = window.font();
          return AskScaledValue({SKelvroVQEnergyPresetCaption, SKelvroVQEnergyPresetPrompt, Field.Caption, scale,
                                 {0, std::numeric_limits<uint32_t>::max() / scale}},
                                label ? label->text() : QString(), &windowFont);
        });
      });
}

void SetCell(QTreeWidgetItem *Row, int Column, const QString &Text) {
  if (Row->text(Column) != Text) Row->setText(Column, Text);
}

} // namespace

TFrameYQ_Energy::TFrameYQ_Energy(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  auto *box = new QGroupBox(QStringLiteral("Pulse Input"), this);
  box->setObjectName(QStringLiteral("Panel1"));
  auto *boxLayout = new QVBoxLayout(box);
  ListViewPulseInput = new QTreeWidget(box);
  ListViewPulseInput->setObjectName(QStringLiteral("ListViewPulseInput"));
  ListViewPulseInput->setColumnCount(int(kPulseColumns.size()));
  ListViewPulseInput->setHeaderLabels(kPulseColumns);
  ListViewPulseInput->setRootIsDecorated(false);
  ListViewPulseInput->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewPulseInput->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewPulseInput->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); "
                                                   "border-bottom: 1px solid palette(mid); }"));
  int width = 2 * ListViewPulseInput->frameWidth();
  for (int column = 0; column < int(kPulseColumns.size()); ++column) {
    // The design widths at the design size, wider with a larger text.
    const int columnWidth = std::max(kPulseColumnWidths[column],
                                     ListViewPulseInput->fontMetrics().horizontalAdvance(kPulseColumns[column]) + 16);
    ListViewPulseInput->setColumnWidth(column, columnWidth);
    width += columnWidth;
  }
  ListViewPulseInput->setMinimumWidth(width);
  boxLayout->addWidget(ListViewPulseInput);
  // Below the counters, above the page's stretch.
  static_cast<QVBoxLayout *>(layout())->insertWidget(1, box, 0, Qt::AlignLeft);
}

void TFrameYQ_Energy::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  if (w.ReplyBlock(StartAddr, Values) != B::PulseCounters) return;
  // The inputs the channel records name: those that count pulses on a
  // module that is fitted, as the data logs take them.
  int row = 0;
  for (int input = 0; input < kKelvroVQPulseInputs && input < w.PulseChannels.size(); ++input) {
    const TLogChannel &channel = w.PulseChannels[input];
    if (channel.Name.isEmpty()) continue;
    QTreeWidgetItem *item = ListViewPulseInput->topLevelItem(row);
    if (!item) {
      item = new QTreeWidgetItem(ListViewPulseInput);
      item->setForeground(kReadingColumn, Qt::blue);
    }
    const double reading = DWordAt(Values, 2 * input) * TextToFloat(channel.Ratio);
    SetCell(item, 0, channel.Name);
    SetCell(item, 1, channel.Category);
    SetCell(item, kReadingColumn, FormatNumber(reading, -1));
    SetCell(item, 3, channel.Unit);
    ++row;
  }
  // Rows of inputs the records no longer name (a module taken out, an input
  // set to "State") would show another input's reading.
  while (ListViewPulseInput->topLevelItemCount() > row) delete ListViewPulseInput->topLevelItem(row);
}

const TPageTable &TFrameYQ_Energy::Table() {
  using K = TQuantityKind;
  // Two columns: active energies left, reactive right, apparent last.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Power Meter"),
                  QStringLiteral("Panel25"),
                  {Energy("Ep_imp", "LabelEp_pos", 0, K::ActiveEnergy),
                   Energy("Eq_imp", "LabelEq_L", 2, K::ReactiveEnergy),
                   Energy("Ep_exp", "LabelEp_neg", 1, K::ActiveEnergy),
                   Energy("Eq_exp", "LabelEq_C", 3, K::ReactiveEnergy),
                   Energy("Ep_total", "LabelEp_total", 4, K::ActiveEnergy),
                   Energy("Eq_total", "LabelEq_total", 6, K::ReactiveEnergy),
                   Energy("Ep_net", "LabelEp_net", 5, K::ActiveEnergy),
                   Energy("Eq_net", "LabelEq_net", 7, K::ReactiveEnergy),
                   Energy("Es", "LabelEs", 8, K::ApparentEnergy)},
                  2}},
      .Buttons = {{QStringLiteral("ButtonClearEnergy"), QStringLiteral("Reset Energy"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroVQCommand::ResetEnergy);
                   },
                   QString(), true, QStringLiteral("LabelEs")}}};
  return table;
}
