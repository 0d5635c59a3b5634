/*
 * Supplies the window's side of the conversation with the meter: which reads go out, when, and how
 * raw register words become text. Polling follows the open page, with a step counter walking
 * through that page's reads; a requested clock write takes one turn in between. Page opening,
 * connecting and logging take their block lists from shared tables and turn them into requests
 * through ReadText. Display texts go through one formatter that is given the window's current
 * ratios.
 */
#include "families/small/frmKelvroForm.h"

#include "families/FamilyRegistry.h"
#include "families/small/cstKelvro.h"
#include "framework/RegisterWords.h"
#include "framework/frmDeviceUI.h"
#include "platform/SysUtils.h"

TFormKelvroForm::TFormKelvroForm(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFormDeviceLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
  // The type rows of this family follow one another, so model 0 takes the row at
  // kKelvroFirstTypeIndex and model 1 the next. Without a row the device type is not set here.
  if (const TDeviceTypeRow *type = DeviceTypeRow(kKelvroFirstTypeIndex + ModelIndex)) SetDeviceType(*type);
  TemplateName = SKelvroTemplate;
  // The logging arrays get their full length once, before any reply can arrive to fill them.
  LogValues[lcRealTime].resize(kKelvroRealTimeLogValues);
  LogValues[lcDemand].resize(kKelvroDemandLogValues);
  LogValues[lcEnergy].resize(kKelvroEnergyLogValues);
  LogValues[lcTHD].resize(kKelvroThdLogValues);
  LogValues[lcVHS].resize(kKelvroSpectrumLogValues);
  LogValues[lcIHS].resize(kKelvroSpectrumLogValues);
  SetCaption(SKelvroDesignCaption);
}

// ---- Display texts -----------------------------------------------------------

QString TFormKelvroForm::ValueText(TKelvroKind Kind, uint32_t Raw) const {
  // The ratios are read at the time of the call, so a text made earlier does not follow a later
  // change of PtRatio or CtRatio and has to be made again.
  return KelvroValueText(Kind, Raw, Ratios());
}

using K = TKelvroKind;
// A 16-bit word widens to 32 bits without sign: 0xFFFF is passed on as 65535, and reading it as
// negative is left to KelvroValueText.
QString TFormKelvroForm::FormatVoltage(uint16_t Raw) const { return ValueText(K::Voltage, Raw); }
QString TFormKelvroForm::FormatCurrent(uint16_t Raw) const { return ValueText(K::Current, Raw); }
QString TFormKelvroForm::FormatActivePower(uint16_t Raw) const { return ValueText(K::ActivePower, Raw); }
QString TFormKelvroForm::FormatReactivePower(uint16_t Raw) const { return ValueText(K::ReactivePower, Raw); }
QString TFormKelvroForm::FormatApparentPower(uint16_t Raw) const { return ValueText(K::ApparentPower, Raw); }
QString TFormKelvroForm::FormatPowerFactor(uint16_t Raw) const { return ValueText(K::PowerFactor, Raw); }
QString TFormKelvroForm::FormatFrequency(uint16_t Raw) const { return ValueText(K::Frequency, Raw); }
QString TFormKelvroForm::FormatUnbalance(uint16_t Raw) const { return ValueText(K::Unbalance, Raw); }
QString TFormKelvroForm::FormatLoadType(uint16_t Raw) const { return ValueText(K::LoadType, Raw); }
QString TFormKelvroForm::FormatActiveEnergy(uint32_t Raw) const { return ValueText(K::ActiveEnergy, Raw); }
QString TFormKelvroForm::FormatReactiveEnergy(uint32_t Raw) const { return ValueText(K::ReactiveEnergy, Raw); }
QString TFormKelvroForm::FormatHarmonicPercent(uint16_t Raw) const { return ValueText(K::HarmonicPercent, Raw); }
QString TFormKelvroForm::FormatCrestFactor(uint16_t Raw) const { return ValueText(K::CrestFactor, Raw); }
QString TFormKelvroForm::FormatKFactor(uint16_t Raw) const { return ValueText(K::KFactor, Raw); }
QString TFormKelvroForm::FormatAngle(uint16_t Raw) const { return ValueText(K::Angle, Raw); }

QString TFormKelvroForm::AlarmItemToText(int Item, uint16_t Raw) const {
  return KelvroAlarmItems().AlarmItemToText(Item, Raw, Ratios());
}

QString TFormKelvroForm::FormatItemValue(int Item, uint16_t Raw) const {
  return KelvroAlarmItems().FormatItemValue(Item, Raw, Ratios());
}

// Takes the same ratios as AlarmItemToText; a text shown under one ratio and parsed under another
// can give a different word.
uint16_t TFormKelvroForm::ParseAlarmItem(int Item, const QString &Text) const {
  return KelvroAlarmItems().ParseAlarmItem(Item, Text, Ratios());
}

// ---- Polling -------------------------------------------------------------------

int TFormKelvroForm::CurrentPageIndex() const { return UIFrame ? UIFrame->PageIndex() : -1; }

QString TFormKelvroForm::ReadText(TKelvroBlock Which) const {
  // The lookup depends on the model; when it yields no read, the result is an empty text.
  const auto read = KelvroRead(Which, ModelIndex);
  return read ? read->RequestText() : QString();
}

void TFormKelvroForm::GetPollRequest(QString &Request) {
  // Checked before the page's own reads. This branch leaves PollStep alone, so the read it
  // displaces goes out on the next turn instead of being skipped.
  if (ClockSetRequested) {
    // The clock write takes this turn's place; the PC's time as it goes out.
    ClockSetRequested = false;
    // One reading of the clock serves both halves; two readings around midnight could join the old
    // date to the new time.
    const QDateTime now = QDateTime::currentDateTime();
    Request = WriteRegistersHead(kKelvroClockStart, kKelvroClockWords) + DateToHexText(now.date()) +
              TimeToHexText(now.time());
    return;
  }
  const auto read = KelvroPollRead(CurrentPageIndex(), ModelIndex, PollStep);
  if (!read) {
    // Settings pages read once, when they open.
    Request.clear();
    return;
  }
  // A read marked Restarts counts as step 0, and the increment below moves on to step 1. If step 3
  // comes back marked, PollStep goes 3, 0, 1.
  if (read->Restarts) PollStep = 0;
  Request = ReadText(read->Block);
  ++PollStep;
}

bool TFormKelvroForm::QueuePageReads() {
  // When the base class declines, none of the page's blocks are queued either.
  if (!TFormDeviceLogic::QueuePageReads()) return false;
  for (const TKelvroBlock block : KelvroPageOpenReads(CurrentPageIndex())) RequestQueue << ReadText(block);
  return true;
}

QStringList TFormKelvroForm::ConnectReads() const {
  QStringList reads;
  for (const TKelvroBlock block : KelvroConnectReads()) reads << ReadText(block);
  return reads;
}

// ---- Logging -------------------------------------------------------------------

bool TFormKelvroForm::StartLoggingCycle() {
  const QVector<TKelvroBlock> reads = KelvroLoggingReads(LogItems);
  // With nothing to read, no cycle is started and the base class is not called.
  if (reads.isEmpty()) return false;
  // The queue is filled before the base class starts the cycle.
  for (const TKelvroBlock block : reads) LoggingQueue << ReadText(block);
  return TFormDeviceLogic::StartLoggingCycle();
}

// Counts the same list StartLoggingCycle queues, so the two agree as long as LogItems does not
// change in between.
int TFormKelvroForm::LoggingRequestCount() const { return int(KelvroLoggingReads(LogItems).size()); }
