/*
 * Turns lists of meter blocks into request texts for four occasions: connecting, opening a page,
 * cyclic polling and logging. Helper functions pick the blocks from the model, the page or the log
 * items, and ReadText renders each one. PollStep is the state carried from one poll to the next.
 */
#include "families/small/frmQuvex200Form.h"

#include "families/FamilyRegistry.h"
#include "families/small/cstQuvex200.h"
#include "framework/frmDeviceUI.h"

TFormQuvex200Form::TFormQuvex200Form(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFormDeviceLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
  if (const TDeviceTypeRow *type = DeviceTypeRow(kQuvex200FirstTypeIndex + ModelIndex)) SetDeviceType(*type);
  TemplateName = SQuvex200Template;
  LogValues[lcRealTime].resize(kQuvex200RealTimeLogValues);
  LogValues[lcEnergy].resize(kQuvex200EnergyLogValues);
  SetCaption(SQuvex200DesignCaption);
}

QString TFormQuvex200Form::IdentityText() const {
  const QVector<uint16_t> &identity = Block(TQuvex200Block::Identity);
  return identity.isEmpty() ? QString() : Quvex200IdentityText(identity);
}

// ---- Polling -------------------------------------------------------------------

int TFormQuvex200Form::CurrentPageIndex() const { return UIFrame ? UIFrame->PageIndex() : -1; }

QString TFormQuvex200Form::ReadText(TQuvex200Block Which) const {
  const auto read = Quvex200Read(Which, ModelIndex);
  // A block that has no read for this model becomes an empty string, and QueueReads still appends
  // it.
  return read ? read->RequestText() : QString();
}

void TFormQuvex200Form::QueueReads(QStringList &Queue, const QVector<TQuvex200Block> &Blocks) const {
  for (const TQuvex200Block block : Blocks) Queue << ReadText(block);
}

void TFormQuvex200Form::GetPollRequest(QString &Request) {
  // The family has no clock: a clock-set request of the logging scheduler is dropped.
  ClockSetRequested = false;
  const auto read = Quvex200PollRead(CurrentPageIndex(), ModelIndex, PollStep);
  if (!read) {
    // Settings pages read once, when they open.
    Request.clear();
    return;
  }
  // The reset comes before the increment below, so a restarting read counts as step 0 and the next
  // poll asks for step 1.
  if (read->Restarts) PollStep = 0;
  Request = ReadText(read->Block);
  ++PollStep;
}

bool TFormQuvex200Form::QueuePageReads() {
  if (!TFormDeviceLogic::QueuePageReads()) return false;
  QueueReads(RequestQueue, Quvex200PageOpenReads(CurrentPageIndex(), ModelIndex));
  return true;
}

QStringList TFormQuvex200Form::ConnectReads() const {
  QStringList reads;
  QueueReads(reads, Quvex200ConnectReads(ModelIndex));
  return reads;
}

// ---- Logging -------------------------------------------------------------------

bool TFormQuvex200Form::StartLoggingCycle() {
  const QVector<TQuvex200Block> reads = Quvex200LoggingReads(LogItems, ModelIndex);
  // With nothing to log, the method leaves before it touches LoggingQueue or starts the base
  // class's cycle.
  if (reads.isEmpty()) return false;
  QueueReads(LoggingQueue, reads);
  return TFormDeviceLogic::StartLoggingCycle();
}

// Uses the same helper and arguments as StartLoggingCycle, so the count agrees with what that
// method queues.
int TFormQuvex200Form::LoggingRequestCount() const { return int(Quvex200LoggingReads(LogItems, ModelIndex).size()); }
