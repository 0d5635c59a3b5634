/*
 * Shows event records in a fixed list that is filled in two halves. ShowRegisters asks the window
 * which log block a reply is and passes the matching first row to FillSOELogRows, which decodes
 * the records straight into cells. The rows exist from construction on, so a refill overwrites
 * cells and never adds or removes rows.
 */
#include "families/x/frmYX_SOE.h"

#include "families/x/frmKelVroXForm.h"
#include "framework/LogRecordRows.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QTreeWidget>

namespace {

// A record (kXSoeRecordWords, KelVroXRegisters.h): input states, year,
// month, day, hour, minute, second, milliseconds.
constexpr int kXSoeInputs = 4;
constexpr int kXSoeFirstInputColumn = SoeLog::FirstInputColumn;

} // namespace

TFrameYX_SOE::TFrameYX_SOE(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"), QStringLiteral("DI 1"),
                 QStringLiteral("DI 2"), QStringLiteral("DI 3"), QStringLiteral("DI 4")},
                RecordNumbers(kXSoeRecords)) {
  setObjectName(QStringLiteral("TFrameYX_SOE"));
  ListViewSOE = List->ListViewMaxMin;
  ListViewSOE->setObjectName(QStringLiteral("ListViewSOE"));
  List->SetCellColor(SoeLog::CellColor);
  for (int row = 0; row < kXSoeRecords; ++row) ListViewSOE->topLevelItem(row)->setForeground(0, QColor(Qt::blue));
}

void TFrameYX_SOE::FillSOELogRows(int First, const QVector<uint16_t> &Values) {
  // First also selects the expected length: 0 takes the first entry, any other value the second.
  if (Values.size() != kXSoeBlockWords[First ? 1 : 0]) return;
  for (int i = 0; i < kXSoeBlockRecords; ++i) {
    const uint16_t *w = Values.constData() + i * kXSoeRecordWords;
    // Record i starts at word i * kXSoeRecordWords: with First = 10 and eight words a record, i =
    // 3 reads words 24 to 31 into row 13.
    const int row = First + i;
    List->SetCell(row, 1, FormatDeviceDateTime(w[1], w[2], w[3], w[4], w[5], w[6]));
    List->SetCell(row, 2, QString::number(w[7]));
    const QStringList inputs = SoeLog::InputTexts(w[0], kXSoeInputs);
    // Input 0 goes to the first input column, so the column headings and kXSoeInputs must agree.
    for (int input = 0; input < kXSoeInputs; ++input) List->SetCell(row, kXSoeFirstInputColumn + input, inputs[input]);
  }
}

void TFrameYX_SOE::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  // The page's row routes both blocks here: the window named the reply's block already.
  const auto block = WindowAs<TFormKelVroXForm>().ReplyBlock(StartAddr, Values);
  // A reply that is neither log block, or no known block, matches neither test and changes
  // nothing.
  if (block == TKelVroXBlock::SoeLog1) FillSOELogRows(0, Values);
  else if (block == TKelVroXBlock::SoeLog2) FillSOELogRows(kXSoeBlockRecords, Values);
}
