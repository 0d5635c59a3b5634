// What a family file may do to put a request on the wire, and what the
// compiler refuses it; and how a setpoint is converted: only at the ratios
// its conversion is given, which a write makes those the meter will hold. Compiled by the "OneWayToTheWire" tests
// (tests/CMakeLists.txt) against the program's headers with the program's
// include path, as a family file is: as it stands it must compile (the
// sanctioned ways); with DOOR and DOOR_<name> defined, only that door is
// compiled and must fail with the refusal its test names. Never part of a
// test executable.
#ifndef DOOR
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/LogWindows.h"
#include "framework/TablePage.h"

#include <QDateTime>

// The one way: the writers of the window's driver, each asking the password
// gate first, and the read plans its declaration makes: reads only, with a
// read function.
[[maybe_unused]] void SanctionedWays(TFormKelvroForm &Window, TTablePage &Page, TFormKelvroVQForm &Vq) {
  Page.SendSettings<TFormKelvroForm>(TKelvroSection::General);
  Page.SendSettings<TFormKelvroForm>(
      [](TFormKelvroForm &Form, const TWritePermit &Permit) { Form.WriteSection(Permit, TKelvroSection::Alarm); });
  Window.RunCommand(TKelvroCommand::ResetEnergy);
  Window.SetDeviceClock(true, QDateTime());
  Vq.QueueReadPlan(KelvroVQRecordReads().RecordPlan(1));
  Vq.QueueReadPlan(KelvroVQMap().SelectedRead(TKelvroVQBlock::EventWindow, vqVQF)->Requests({1, 10}));
  Vq.QueueReadPlan(ReadTexts(2, [](int Page) { return TRegisterRead{kReadHoldingRegisters, uint16_t(0x8030 + 64 * Page), 64}; }));
  Vq.QueueReadPlan(RegisterLogReads(TRegisterLog{0x2978, 7, 17}, 0, 34));
  [[maybe_unused]] const bool waiting = Window.RequestsPending();
}

// A setpoint row converts at the ratios it is given; a table that may hold
// setpoints converts at the ratios of the write.
[[maybe_unused]] TSettingRow<TFormKelvroForm> SanctionedSetpointRow() {
  return TSettingRow<TFormKelvroForm>::Setpoint(
      0, "TargetValue", [](TFormKelvroForm &w) -> QString & { return w.Alarm.Rules[0].TargetValue; }, "Setpoint",
      [](const TFormKelvroForm &, const QString &Text, const TMeterRatios &At) { return KelvroParseAlarmItem(0, Text, At); },
      [](const TFormKelvroForm &, uint16_t Raw, const TMeterRatios &At) { return KelvroAlarmItemToText(0, Raw, At); });
}
[[maybe_unused]] QVector<uint16_t> SanctionedConversion(const TFormKelvroForm &Window, const TMeterRatios &Written) {
  return SettingsToWords(KelvroAlarmRuleSettings(), Window, Written);
}
#endif

#ifdef DOOR_LoggingQueue
#include "framework/DeviceWindowState.h"
// A logging read of the family's own on the logging queue.
void Door(TDeviceWindowState &Window) { Window.LoggingQueue << "01,06,10,00,00,01"; }
#endif

#ifdef DOOR_LoggingCycle
#include "families/small/kelvro/frmKelvroForm.h"
// A family window that starts a logging cycle with reads of its own.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  bool StartLoggingCycle() override { return StartLoggingCycleWith({"01,06,10,00,00,01"}); }
};
#endif

#ifdef DOOR_ClockFlag
#include "framework/DeviceWindowState.h"
// The clock write asked for without the password gate.
void Door(TDeviceWindowState &Window) { Window.ClockSetRequested = true; }
#endif

#ifdef DOOR_DailyClockSet
#include "logging/LogDevice.h"
// The logging's daily clock setting asked for by a family.
void Door(TLogDevice &Window) { Window.RequestClockSet(); }
#endif

#ifdef DOOR_LastRequest
#include "framework/DeviceWindowState.h"
// A request text put where the retry rule sends it again.
void Door(TDeviceWindowState &Window) { Window.LastRequest = "01,06,10,00,00,01"; }
#endif

#ifdef DOOR_WriteSection
#include "families/small/kelvro/frmKelvroForm.h"
// A section written without the questions before a write.
void Door(TFormKelvroForm &Window) { Window.WriteSection(TKelvroSection::General); }
#endif

#ifdef DOOR_WritePermit
#include "framework/WritePermit.h"
// A permit made without asking the questions.
void Door() { TWritePermit permit; }
#endif

#ifdef DOOR_KeptPermit
#include "framework/WritePermit.h"
// A permit kept for a write after the one it was lent to.
struct TKeeper {
  explicit TKeeper(const TWritePermit &Permit) : Kept(Permit) {}
  TWritePermit Kept;
};
#endif

#ifdef DOOR_SelectedRead
#include "framework/LogRetrieval.h"
// A "selected read" of the family's own whose selection writes a setting.
TReadPlan Door() { return TSelectedRead{0x1000, TRegisterRead{kReadHoldingRegisters, 0x1000, 1}}.Requests({0x0002}); }
#endif

#ifdef DOOR_QueueFriend
#include "framework/DeviceWindowState.h"
// A program file that names itself the tests' accessor to reach the queue.
struct TRequestQueueAccess {
  static void Send(TDeviceWindowState &Window) { Window.QueueRequests(QStringList{"01,06,10,00,00,01"}); }
};
#endif

#ifdef DOOR_SetpointWithoutRatios
#include "families/small/kelvro/frmKelvroForm.h"
// A setpoint row whose conversion takes no ratios (it would reach for the
// window's own, those its readings show).
TSettingRow<TFormKelvroForm> Door() {
  return TSettingRow<TFormKelvroForm>::Setpoint(
      0, "TargetValue", [](TFormKelvroForm &w) -> QString & { return w.Alarm.Rules[0].TargetValue; }, "Setpoint",
      [](const TFormKelvroForm &w, const QString &Text) { return KelvroParseAlarmItem(0, Text, w.Ratios()); },
      [](const TFormKelvroForm &w, uint16_t Raw) { return KelvroAlarmItemToText(0, Raw, w.Ratios()); });
}
#endif

#ifdef DOOR_ConvertWithoutRatios
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"
// A table of a mirror that keeps ratios converted without those of a write.
QVector<uint16_t> Door(const TFormKelvroForm &Window) { return SettingsToWords(KelvroAlarmRuleSettings(), Window); }
#endif

#ifdef DOOR_MirrorSettingRatios
#include "families/small/kelvro/frmKelvroForm.h"
// The ratios a write sends as a flag the window holds while it converts.
TMeterRatios Door(const TFormKelvroForm &Window) { return Window.SettingRatios(); }
#endif

#ifdef DOOR_ReadPlanWrites05
#include "framework/LogRetrieval.h"
// A read plan whose "read" switches a coil (function 05).
TReadPlan Door() { return ReadTexts(1, [](int) { return TRegisterRead{0x05, 0x0001, 0xFF00}; }); }
#endif

#ifdef DOOR_ReadPlanWrites06
#include "framework/LogRetrieval.h"
// A read plan whose "read" writes a register (function 06).
TReadPlan Door() { return ReadTexts(1, [](int) { return TRegisterRead{0x06, 0x1000, 0x0001}; }); }
#endif

#ifdef DOOR_ReadFunctionMade
#include "framework/LogRetrieval.h"
// The same write with its function made a read function from the number.
TReadPlan Door() { return ReadTexts(1, [](int) { return TRegisterRead{TReadFunction(0x06), 0x1000, 0x0001}; }); }
#endif

#ifdef DOOR_LogReadsPrefix
#include "framework/LogWindows.h"
// The reads of a log in holding registers behind a request text of the family's own.
TReadPlan Door() { return RegisterLogReads(TRegisterLog{0x1000, 1, 1}, 0, 1, QStringLiteral("01,06,10,00,00,01,")); }
#endif

#ifdef DOOR_NextRequest
#include "families/small/kelvro/frmKelvroForm.h"
// A family window whose request turn hands out a text of its own.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  void NextRequest(QString &Request) override { Request = "01,06,10,00,00,01"; }
};
#endif

#ifdef DOOR_GetPollRequest
#include "families/small/kelvro/frmKelvroForm.h"
// A family window whose cyclic read is a text of its own.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  void GetPollRequest(QString &Request) override { Request = "01,06,10,00,00,01"; }
};
#endif

#ifdef DOOR_ConnectReads
#include "families/small/kelvro/frmKelvroForm.h"
// A family window whose connect reads are texts of its own.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  QStringList ConnectReads() const override { return {"01,06,10,00,00,01"}; }
};
#endif

#ifdef DOOR_ToDevice
#include "families/small/kelvro/frmKelvroForm.h"
// A family window that rewrites every request as it goes out.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  QString ToDevice(const QString &) const override { return "01,06,10,00,00,01"; }
};
#endif

#ifdef DOOR_FamilyRequest
#include "families/small/kelvro/frmKelvroForm.h"
// A family window that rewrites every request its driver builds.
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  QString FamilyRequest(const QString &) const override { return "01,06,10,00,00,01"; }
};
#endif

#ifdef DOOR_HandOut
#include "families/small/kelvro/frmKelvroForm.h"
// A family window that hands a text to the port as the last request sent
// (which the retry rule would send again).
class TDoorForm : public TFormKelvroForm {
  using TFormKelvroForm::TFormKelvroForm;
  void Door() { HandOut("01,06,10,00,00,01"); }
};
#endif

#ifdef DOOR_OwnFrameworkWindow
#include "framework/frmDeviceLogic.h"
// A family window of its own making on the framework window, without the
// driver, whose cyclic read is a text of its own.
class TDoorWindow : public TFormDeviceLogic {
public:
  TDoorWindow() : TFormDeviceLogic(nullptr, 0, {}) {}
  void GetPollRequest(QString &Request) override { Request = "01,06,10,00,00,01"; }
};
#endif

#ifdef DOOR_OwnWindowKind
#include "framework/DeviceWindowBase.h"
// A kind of window of its own on the shared half, without the driver,
// whose cyclic read is a text of its own.
class TDoorWindow : public QWidget, public TDeviceWindowBase<TDoorWindow> {
public:
  TDoorWindow() {}
  void GetPollRequest(QString &Request) { Request = "01,06,10,00,00,01"; }
};
#endif
