/*
 * Builds the max/min lists of both models and fills them from register blocks. The common base
 * creates the list and its buttons and formats raw words by row. Each subclass fixes the columns,
 * marks the cells that have no value, and lays the words of a block onto the rows, either by its
 * own word layout or through StampedMaxMin.
 */
#include "families/small/kelvrol/frmYL_MaxMin.h"

#include "families/common/MaxMinRowKinds.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/MaxMinList.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The meter sends the demand maxima as Watt, VAR, I A, I B, I C, VA: their rows.
constexpr std::array<int, 6> kDemandRows{9, 10, 12, 13, 14, 11};
// Rows 0 to 8 have a maximum and a minimum of their own.
constexpr int kChannelRows = 9;

} // namespace

TFrameYL_MaxMinList::TFrameYL_MaxMinList(TFormDeviceUI *AOwner, const QStringList &Columns,
                                         const QString &ResetCaption)
    : TPageFrame(AOwner) {
  auto *layout = new QVBoxLayout(this);
  List = new TMaxMinList(this, Columns, StampedMaxMin::Channels(), ResetCaption, [this] {
    WindowAs<TFormKelvroLForm>().RunCommand(TKelvroLCommand::ResetMaxMin);
  });
  ListViewMaxMin = List->ListViewMaxMin;
  ButtonReset = List->ButtonReset;
  ButtonSave = List->ButtonSave;
  layout->addWidget(List);
  layout->addStretch(1);
}

// The reset goes to the meter as a command, so its button is live only while polling runs; "Save"
// is not touched here.
void TFrameYL_MaxMinList::UpdatePageControls(bool Polling) { ButtonReset->setEnabled(Polling); }

QString TFrameYL_MaxMinList::CellText(int Row, int Column) const { return List->CellText(Row, Column); }

QString TFrameYL_MaxMinList::RowValueText(int Row, uint16_t Raw) const {
  return WindowAs<TFormKelvroLForm>().ValueText(MaxMinRowKind(Row), Raw);
}

TFrameYL_MaxMin::TFrameYL_MaxMin(TFormDeviceUI *AOwner)
    : TFrameYL_MaxMinList(AOwner,
                          {QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Minimum"),
                           QStringLiteral("Peak")},
                          QStringLiteral("Reset Max and Min and Peak")) {
  // Channels have no peak and demands no maximum or minimum here. ShowRegisters never writes these
  // cells, so marking them once is enough.
  for (int row = 0; row < kRows; ++row) {
    if (row < kFirstDemandRow) {
      List->SetCell(row, 3, SNoValue);
    } else {
      List->SetCell(row, 1, SNoValue);
      List->SetCell(row, 2, SNoValue);
    }
  }
}

void TFrameYL_MaxMin::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // Maxima in words 0 to 8, peak demands in 9 to 14, minima in 16 to 24.
  constexpr int kPeakWord = 9, kMinimumWord = 16;
  // The last minimum is word 16 + 8 = 24, so 25 words are needed; a shorter block leaves the list
  // as it was.
  if (Values.size() < kMinimumWord + kChannelRows) return;
  for (int row = 0; row < kChannelRows; ++row) {
    List->SetCell(row, 1, RowValueText(row, Values[row]));
    List->SetCell(row, 2, RowValueText(row, Values[kMinimumWord + row]));
  }
  // The demands arrive in another order than their rows: i = 2 takes word 11 to row 12, and i = 5
  // takes word 14 to row 11.
  for (size_t i = 0; i < kDemandRows.size(); ++i) {
    const int row = kDemandRows[i];
    List->SetCell(row, 3, RowValueText(row, Values[kPeakWord + int(i)]));
  }
}

TFrameYLP_MaxMin::TFrameYLP_MaxMin(TFormDeviceUI *AOwner)
    : TFrameYL_MaxMinList(AOwner, StampedMaxMin::Columns(), QStringLiteral("Reset Max and Min")) {
  StampedMaxMin::MarkDemandMinima(*List);
}

void TFrameYLP_MaxMin::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  StampedMaxMin::Fill(*List, Values, [this](int Row, uint16_t Raw) { return RowValueText(Row, Raw); },
                      &TMaxMinList::PackedStampText);
}
