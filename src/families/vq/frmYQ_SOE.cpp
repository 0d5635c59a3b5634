/*
 * Shows the event log as a list of numbered records with two read-outs beneath it. Replies from
 * the meter all enter through ShowRegisters(), which first works out the block they belong to; the
 * shared log code then fills the list, and two particular blocks also update a read-out.
 */
#include "families/vq/frmYQ_SOE.h"

#include "families/vq/KelvroVQLogRows.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/MaxMinList.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using namespace KelvroVQ;

// Word 80 of the second block names the module whose inputs the log records.
constexpr int kSoeModuleWord = kSoeBlockRecords * kSoeRecordWords;

} // namespace

TFrameYQ_SOE::TFrameYQ_SOE(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"), QStringLiteral("DI 1"),
                 QStringLiteral("DI 2"), QStringLiteral("DI 3"), QStringLiteral("DI 4"), QStringLiteral("DI 5"),
                 QStringLiteral("DI 6")},
                RecordNumbers(kSoeRecords)) {
  ListViewSOE = List->ListViewMaxMin;
  ListViewSOE->setObjectName(QStringLiteral("ListViewSOE"));
  // Colours are chosen cell by cell through this function, so filling the list needs no colour
  // handling.
  List->SetCellColor(SoeCellColor);
  LabelSOEPointer = AddReadout(QStringLiteral("Newest SOE Record No."), QStringLiteral("LabelSOEPointer"));
  LabelSOEModule = AddReadout(QStringLiteral("SOE Records from"), QStringLiteral("LabelSOEModule"));
}

void TFrameYQ_SOE::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &window = WindowAs<W>();
  // A reply that matches no block becomes Identity, which neither of the read-out tests below
  // accepts.
  const B block = window.ReplyBlock(StartAddr, Values).value_or(B::Identity);
  LogRecords::FillBlock(*List, LogBlocks(), block, Values, window.Context());
  if (block == B::Status) ShowText(LabelSOEPointer, LogPointerText(Values[kKelvroVQSOEPointerWord], kSoeRecords));
  // This word lies directly after the block's records, so its index is the record count times the
  // words per record.
  if (block == B::SOELog2) ShowText(LabelSOEModule, SoeModuleText(Values[kSoeModuleWord]));
}
