/*
 * Fills a maximum and minimum list from register replies, with the demand rows depending on
 * firmware. Each reply first refreshes the row captions and then has its block identified and
 * written to the list. The firmware test is applied in both steps, so captions and values of the
 * demand rows appear or stay blank together.
 */
#include "families/vq/frmYQ_MaxMin.h"

#include "families/vq/KelvroVQLogRows.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/MaxMinList.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using namespace KelvroVQ;

const QString kFirmwareDemandRows = QStringLiteral("1.40");

// The position here is the list row, so names must stay in row order and reach kMaxMinRows.
const QStringList kChannels = TMaxMinPage::CommonChannels() +
                              QStringList{QStringLiteral("Unbalance V"),     QStringLiteral("Unbalance I"),
                                          QStringLiteral("THD Volts AN/AB"), QStringLiteral("THD Volts BN/CA"),
                                          QStringLiteral("THD Volts CN/BC"), QStringLiteral("THD I A"),
                                          QStringLiteral("THD I B"),         QStringLiteral("THD I C"),
                                          QStringLiteral("I A (Demand)"),    QStringLiteral("I B (Demand)"),
                                          QStringLiteral("I C (Demand)")};

} // namespace

TFrameYQ_MaxMin::TFrameYQ_MaxMin(TFormDeviceUI *AOwner)
    : TMaxMinPage(AOwner, kChannels, [this] {
        WindowAs<W>().RunCommand(TKelvroVQCommand::ResetMaxMin);
      }) {
  ShowFirmwareRows();
}

void TFrameYQ_MaxMin::ShowFirmwareRows() {
  // Older firmware gets blank captions rather than fewer rows.
  const bool demandRows = FirmwareAtLeast(WindowAs<W>().Context(), kFirmwareDemandRows);
  for (int row = kMaxMinDemandFirstRow; row < kMaxMinRows; ++row)
    List->SetCell(row, 0, demandRows ? kChannels[row] : QString());
}

void TFrameYQ_MaxMin::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &window = WindowAs<W>();
  // Repeated for each reply, so the captions follow the firmware version the window holds now.
  ShowFirmwareRows();
  const TKelvroVQContext context = window.Context();
  // The page's row routes these blocks here: the window named the reply's block already.
  const B block = window.ReplyBlock(StartAddr, Values).value_or(B::Identity);
  // Below "1.40" the demand rows stay blank, whatever a meter sends.
  if (block != B::MaxMinDemand || FirmwareAtLeast(context, kFirmwareDemandRows))
    LogRecords::FillBlock(*List, LogBlocks(), block, Values, context);
}
