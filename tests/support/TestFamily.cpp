/*
 * Implements a small meter window and a frame that logs what reaches it as text. The window queues
 * raw request texts, and replies come back through DecodeRegisters, which recognises a block by
 * start address and length, stores its values and then hands it to the base class. The frame's
 * Show methods append one line per call, which tests can compare.
 */
#include "support/TestFamily.h"
#include "support/RequestQueueAccess.h"

#include "framework/PageFrame.h"
#include "shell/glbMain.h"

namespace {
QString TestFamilyHex4(uint16_t value) { return QStringLiteral("%1").arg(uint(value), 4, 16, QChar('0')).toUpper(); }
} // namespace

TPageFrame *TTestFamilyUI::CreatePage(int Index) {
  return Index == kReadingsPage || Index == kSettingsPage ? new TPageFrame(this) : nullptr;
}

void TTestFamilyUI::ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) {
  Shown << QStringLiteral("coils %1 x%2").arg(TestFamilyHex4(StartAddr)).arg(Values.size());
}

void TTestFamilyUI::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  Shown << QStringLiteral("registers %1 x%2").arg(TestFamilyHex4(StartAddr)).arg(Values.size());
}

void TTestFamilyUI::ShowWriteDone(uint16_t StartAddr, uint16_t Count) {
  Shown << QStringLiteral("written %1 x%2").arg(TestFamilyHex4(StartAddr)).arg(Count);
}

TTestFamilyForm::TTestFamilyForm(uint8_t address, const QString &memo, QWidget *owner)
    : TTestFamilyForm(owner, 0, [](TFormDeviceLogic *window) { return new TTestFamilyUI(window); }) {
  DevAddr = address;
  DevMemo = memo;
  // The delegated constructor built a caption before address and memo were set, so it is built
  // again here.
  SetCaption(BuildCaption(QString()));
}

TTestFamilyForm::TTestFamilyForm(QWidget *owner, int modelIndex, TUIFrameClass uiFrameClass)
    : TFormDeviceLogic(owner, modelIndex, std::move(uiFrameClass)) {
  DevTypeName = QStringLiteral("Test meter");
  TemplateName = kTemplateName;
  // Two values per category, the count DecodeRegisters stores, exist before the first logging
  // reply.
  for (const int category : {lcRealTime, lcEnergy, lcPulseInput, lcAnalogInput}) LogValues[category].resize(2);
  PulseChannels = {{QStringLiteral("Energy"), QStringLiteral("kWh")}, {QStringLiteral("Water, cold"), QString()}};
  AnalogChannels = {{QStringLiteral("Temperature"), QStringLiteral("\u00B0C")}, {}};
  SetCaption(BuildCaption(QString()));
}

// The cast is unchecked: it holds only for a TTestFamilyUI frame, not for a window built with
// TTestPagesUI.
TTestFamilyUI *TTestFamilyForm::UI() const { return static_cast<TTestFamilyUI *>(UIFrame); }

void TTestFamilyForm::WriteGeneral(uint8_t address) {
  TRequestQueueAccess::Queue(*this, QStringList() << QStringLiteral("01,10,02,00,00,01,02") + WordToHexText(address));
}

void TTestFamilyForm::WriteRelay(bool on) {
  // Function 05 takes FF,00 for on and 00,00 for off.
  TRequestQueueAccess::Queue(*this, QStringList() << (on ? QStringLiteral("01,05,00,04,FF,00") : QStringLiteral("01,05,00,04,00,00")));
}

void TTestFamilyForm::GetPollRequest(QString &Request) {
  if (LastPageIndex == TTestFamilyUI::kSettingsPage) Request.clear();
  else Request = kCyclicRead;
}

QStringList TTestFamilyForm::ConnectReads() const {
  return IdentifyOnConnect ? QStringList{kIdentRead} : QStringList{};
}

void TTestFamilyForm::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (StartAddr == kReadingsStart && Values.size() == int(Readings.size())) {
    std::copy(Values.begin(), Values.end(), Readings.begin());
    ++ReadingsDecoded;
  } else if (StartAddr == kIdentStart && Values.size() == 2) {
    ModelCode = Values[0];
    ModelMismatch = ModelCode != kModelCode;
    CaptionRefreshPending = true;
  } else if (StartAddr == kLoggingStart && Values.size() == kLoggingWords) {
    // Tenths become units here, so 2305 is stored as 230.5; the analog channels below are
    // hundredths, so 2534 is stored as 25.34.
    LogValues[lcRealTime] = {Values[0] / 10.0, Values[1] / 10.0};
    LogValues[lcEnergy] = {double(Values[2]), double(Values[3])};
    LogValues[lcPulseInput] = {double(Values[4]), double(Values[5])};
    LogValues[lcAnalogInput] = {Values[6] / 100.0, Values[7] / 100.0};
    for (const int category : {lcRealTime, lcEnergy, lcPulseInput, lcAnalogInput}) CategoryReceived[category] = true;
  }
  // Called last and for unmatched blocks too, so the base class works with fields already updated.
  TFormDeviceLogic::DecodeRegisters(StartAddr, Values);
}

bool TTestFamilyForm::StartLoggingCycle() {
  // With LoggingReads 0 nothing is queued and no cycle starts; otherwise the reads are queued
  // before the base class starts the cycle.
  for (int i = 0; i < LoggingReads; ++i) ::LoggingQueue(*this) << kLoggingRead;
  if (LoggingReads <= 0) return false;
  return TFormDeviceLogic::StartLoggingCycle();
}
