/*
 * Shows one month's energy by tariff and, for the current month, the demand records with their
 * time stamps. The constructor creates all labels under computed names; ShowRegisters later finds
 * them by the same names and fills them from each reply, and ExportRows reads the texts back for
 * saving. Clicking an energy cell presets its counter, and a Clear button resets one tariff's
 * demand; both go through the window, which knows the matching rows. Cells and Clear buttons are
 * enabled only while polling runs.
 */
#include "families/tou/TariffEnergyPage.h"

#include "families/common/TouTexts.h"
#include "framework/LabelClick.h"
#include "framework/PageControls.h"
#include "framework/SettingValues.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

// Holds an energy cell's word offset in its block; BuildEnergyTable writes it and PresetEnergy
// reads it.
const char *const kTariffTagProperty = "Tag";
const QString kTariffDatePart = QStringLiteral("Date");
const QString kTariffTimePart = QStringLiteral("Time");
// Indexed by tariff, in the order of TariffCaptions.
const QStringList kTariffClearButtonNames{QStringLiteral("ButtonClearSharp"), QStringLiteral("ButtonClearPeak"),
                                    QStringLiteral("ButtonClearValley"), QStringLiteral("ButtonClearNormal"),
                                    QStringLiteral("ButtonClearTotal")};
// Wide enough for the largest energy, "429496729.5 kvarh".
const QString kTariffCellSample = QStringLiteral("429496729.5 kvarh");

// One row of a table: its caption and, per tariff, the names of the labels
// stacked in its cell, the value first (a demand's date and time below it).
struct TTariffGridRow {
  QString Caption;
  std::array<QStringList, kTariffCount> Cells;
};

// The table of Rows in Box: the tariffs as column heads, a row's caption
// before its cells; the values in blue, right-aligned, at least Width wide.
// Answers the layout, whose next free row is Rows.size() + 1.
QGridLayout *BuildTariffGrid(QGroupBox *Box, const std::vector<TTariffGridRow> &Rows, int Width) {
  // Row 0 holds the tariff heads and column 0 the row captions, hence the + 1 on both indexes
  // below.
  auto *grid = new QGridLayout(Box);
  for (int t = 0; t < kTariffCount; ++t) {
    auto *caption = new QLabel(TariffCaptions()[t], Box);
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(caption, 0, t + 1);
  }
  for (int r = 0; r < int(Rows.size()); ++r) {
    grid->addWidget(new QLabel(Rows[r].Caption, Box), r + 1, 0);
    for (int t = 0; t < kTariffCount; ++t) {
      auto *cell = new QWidget(Box);
      auto *stack = new QVBoxLayout(cell);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(0);
      for (const QString &name : Rows[r].Cells[t]) {
        auto *label = new QLabel(cell);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Must be tested before the label is added: an empty stack marks the first label, the
        // value, which alone gets the blue colour and the minimum width. A demand's date and time
        // keep the default look.
        if (stack->isEmpty()) {
          label->setMinimumWidth(Width);
          SetLabelColor(label, Qt::blue);
        }
        stack->addWidget(label);
      }
      grid->addWidget(cell, r + 1, t + 1);
    }
  }
  return grid;
}

} // namespace

TTariffEnergyPage::TTariffEnergyPage(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family, TTariffMonth Month)
    : TPageFrame(AOwner), family_(Family), month_(Month) {
  auto *layout = new QVBoxLayout(this);
  auto *content = new QWidget(this);
  content->setObjectName(month_ == TTariffMonth::Current ? QStringLiteral("Panel4") : QStringLiteral("Panel2"));
  auto *contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  BuildEnergyTable(contentLayout);
  // The prior month has no demand table, so clearButtons_ stays empty there; ShowRegisters and
  // ExportRows make the same distinction.
  if (month_ == TTariffMonth::Current) BuildDemandTable(contentLayout);
  layout->addWidget(content, 0, Qt::AlignLeft);

  auto *bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("PanelButtom"));
  auto *bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  auto *save = new QPushButton(QStringLiteral("Save"), bottom);
  save->setObjectName(QStringLiteral("ButtonSave"));
  save->setToolTip(QStringLiteral("Save to File"));
  connect(save, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveRowsAs(ExportRows()); }); });
  bottomLayout->addWidget(save);
  bottomLayout->addStretch(1);
  layout->addWidget(bottom);
  layout->addStretch(1);
  // Must follow the building of the tables, since it goes through the cells and buttons they have
  // collected.
  UpdatePageControls(Polling());
}

void TTariffEnergyPage::BuildEnergyTable(QVBoxLayout *Content) {
  const bool current = month_ == TTariffMonth::Current;
  auto *box = new QGroupBox(current ? STariffCurrentMonth : STariffPriorMonth, this);
  box->setObjectName(current ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
  std::vector<TTariffGridRow> rows;
  for (int q = 0; q < kTariffEnergyQuantities; ++q) {
    // The reference is valid only until the next emplace_back, which may move the rows, so each
    // row is filled before another is added.
    TTariffGridRow &row = rows.emplace_back(TTariffGridRow{TariffEnergyQuantityCaptions()[q], {}});
    for (int t = 0; t < kTariffCount; ++t) row.Cells[t] = QStringList{TariffEnergyLabelName(month_, t, q)};
  }
  BuildTariffGrid(box, rows, fontMetrics().horizontalAdvance(kTariffCellSample));
  for (int q = 0; q < kTariffEnergyQuantities; ++q)
    for (int t = 0; t < kTariffCount; ++t) {
      // The result is used without a null check. That holds because the grid has just created a
      // label for each of these names from the same function.
      auto *cell = box->findChild<QLabel *>(TariffEnergyLabelName(month_, t, q));
      cell->setProperty(kTariffTagProperty, TariffEnergyTag(t, q));
      cell->setToolTip(STariffEnergyHint);
      OnLabelClick(cell, [this, cell] { RunGuarded([this, cell] { PresetEnergy(cell); }); });
      energyCells_ << cell;
    }
  Content->addWidget(box);
}

void TTariffEnergyPage::BuildDemandTable(QVBoxLayout *Content) {
  auto *box = new QGroupBox(STariffDemand, this);
  box->setObjectName(QStringLiteral("GroupBox3"));
  std::vector<TTariffGridRow> rows;
  for (const TTariffDemandRow &demand : family_.DemandRows) {
    TTariffGridRow &row = rows.emplace_back(TTariffGridRow{demand.Caption, {}});
    // The empty part comes first so that the value becomes the top label of its cell, the one
    // BuildTariffGrid colours.
    for (int t = 0; t < kTariffCount; ++t)
      for (const QString &part : {QString(), kTariffDatePart, kTariffTimePart})
        row.Cells[t] << TariffDemandLabelName(demand, t, part);
  }
  QGridLayout *grid = BuildTariffGrid(box, rows, 0);
  for (int t = 0; t < kTariffCount; ++t) {
    auto *clear = new QPushButton(QStringLiteral("Clear ") + TariffCaptions()[t], box);
    clear->setObjectName(kTariffClearButtonNames[t]);
    connect(clear, &QPushButton::clicked, this, [this, t] { RunGuarded([this, t] { ClearDemand(t); }); });
    // The first free row below the records, in the column of the tariff it clears.
    grid->addWidget(clear, int(rows.size()) + 1, t + 1);
    clearButtons_ << clear;
  }
  Content->addWidget(box);
}

// Answers an empty text for a name without a label, so an export gets an empty cell and the
// columns stay aligned.
QString TTariffEnergyPage::LabelText(const QString &Name) const {
  const auto *label = findChild<QLabel *>(Name);
  return label ? label->text() : QString();
}

void TTariffEnergyPage::SetLabelText(const QString &Name, const QString &Text) {
  // Leaves the label alone when the text is unchanged, as it often is when the same block is
  // polled again.
  if (auto *label = findChild<QLabel *>(Name); label && label->text() != Text) label->setText(Text);
}

// Sorts a reply by its block: this month's energy, then, on the current month's page, a demand
// block. Anything else is ignored, so the page can be given replies meant for others.
void TTariffEnergyPage::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const TUIFrameOwner &window = *Window();
  // The window named the reply's block when it decoded it.
  const std::optional<int> block = window.ReplyBlockOf(StartAddr, Values);
  if (!block) return;
  // The exact size matters because the loop indexes without further checks: the last value, tariff
  // 4 and quantity 4, has tag 48 and uses words 48 and 49 of the 50.
  if (*block == TariffEnergyBlock(family_, month_) && Values.size() == kTariffEnergyWords) {
    for (int t = 0; t < kTariffCount; ++t)
      for (int q = 0; q < kTariffEnergyQuantities; ++q) {
        const int tag = TariffEnergyTag(t, q);
        SetLabelText(TariffEnergyLabelName(month_, t, q), family_.EnergyText(window, q, Values[tag], Values[tag + 1]));
      }
    return;
  }
  if (month_ != TTariffMonth::Current) return;
  const std::optional<TTariffDemandSpan> span = TariffDemandSpan(family_, *block);
  if (!span) return;
  const int rows = int(family_.DemandRows.size());
  for (int k = 0; k < span->Tariffs; ++k) {
    // k counts the tariffs within this block, while tariff is the column on the page. A block
    // starting at tariff 3 fills column 3 from its first record.
    const int tariff = span->FirstTariff + k;
    for (int r = 0; r < rows; ++r) {
      const TTariffDemandRow &row = family_.DemandRows[r];
      // Counted from the start of the block, so it uses k and not tariff. With 3 rows, the last
      // row of the block's second tariff (k = 1, r = 2) starts at word 4 * (3 + 2) = 20.
      const int word = kTariffDemandRecordWords * (rows * k + r);
      SetLabelText(TariffDemandLabelName(row, tariff), family_.DemandText(window, row.Kind, Values[word]));
      // The stamp's middle word holds both day and hour, so it goes into the date here and into
      // the time on the next line.
      SetLabelText(TariffDemandLabelName(row, tariff, kTariffDatePart), FormatPackedDate(Values[word + 1], Values[word + 2]));
      SetLabelText(TariffDemandLabelName(row, tariff, kTariffTimePart), FormatPackedTime(Values[word + 2], Values[word + 3]));
    }
  }
}

// Save is not touched, so the values on show can still be exported after polling has stopped.
void TTariffEnergyPage::UpdatePageControls(bool Polling) {
  for (QLabel *cell : energyCells_) cell->setEnabled(Polling);
  for (QPushButton *clear : clearButtons_) clear->setEnabled(Polling);
}

// Exports the texts as displayed, units included, rather than register values. Cells not yet
// filled come out empty.
TExportRows TTariffEnergyPage::ExportRows() const {
  const auto heading = [](const QString &Caption) { return QStringList{"(" + Caption + ")"} + TariffCaptions(); };
  TExportRows rows;
  rows << heading(month_ == TTariffMonth::Current ? STariffCurrentMonth : STariffPriorMonth);
  for (int q = 0; q < kTariffEnergyQuantities; ++q) {
    QStringList row{TariffEnergyQuantityCaptions()[q]};
    for (int t = 0; t < kTariffCount; ++t) row << LabelText(TariffEnergyLabelName(month_, t, q));
    rows << row;
  }
  if (month_ != TTariffMonth::Current) return rows;
  // The empty list puts a blank row between the two tables.
  rows << QStringList() << heading(STariffDemand);
  for (const TTariffDemandRow &demand : family_.DemandRows) {
    QStringList row{demand.Caption};
    // Without a part this names the value label, so the dates and times of the demands are not
    // exported.
    for (int t = 0; t < kTariffCount; ++t) row << LabelText(TariffDemandLabelName(demand, t));
    rows << row;
  }
  return rows;
}

void TTariffEnergyPage::PresetEnergy(QLabel *Cell) {
  TUIFrameOwner &window = *Window();
  // The cell's counter on the preset row of the page on show (TariffPresetRows).
  const int tag = Cell->property(kTariffTagProperty).toInt();
  // Two words make a counter: tariff 1 and quantity 2 have tag 14, which is counter 7. The lambda
  // captures locals by reference, so it may be called only while this call is running.
  window.AskPagePreset(UIFrame()->PageIndex(), tag / 2, [&]() -> std::optional<qint64> {
    const double factor = family_.PresetFactor(window);
    // The upper limit comes from the same factor that scales the entry. With a factor of 10 the
    // largest entry, 429496729.5, becomes 4294967295, the highest value an unsigned 32-bit pair
    // can hold.
    const TScaledQuestion question{STariffPresetCaption, STariffPresetPrompt, STariffPresetSetting, factor,
                                   {0, TariffPresetMaximum(factor)}};
    return AskScaledValue(question, Cell->text(), &font());
  });
}

void TTariffEnergyPage::ClearDemand(int Tariff) {
  // The sum must match the Command values made by TariffClearRows; that row brings the question,
  // the register write and the block to read back.
  Window()->RunFamilyCommand(kTariffClearCommand + Tariff);
}
