// A section whose settings scale another's (TScalingSection), declared on a
// small family in the test: the write-all converts the scaled setting (a
// setpoint row, TSettingRow::Setpoint) by the ratio it sends with it, and by
// what the meter holds when it does not send it (a section the window does
// not hold, or whose check fails); a page's writer of the scaled section
// alone converts by what the meter holds, also after a write-all that sent
// another ratio or raised.
#include "framework/FamilyDriver.h"
#include "framework/SettingsSections.h"
#include "support/HeldSettings.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>


namespace ScalingSectionTest {
namespace {

enum class TScaleBlock { Ratio, Setpoint };
enum TScaleSection { ssRatio, ssSetpoint };

using TScaleMap = TBlockMap<TScaleBlock, 1>;
const TScaleMap &ScaleMap() {
  static const TScaleMap map{
      TScaleMap::Same(TScaleBlock::Ratio, kReadHoldingRegisters, 0x0100, 1),
      TScaleMap::Same(TScaleBlock::Setpoint, kReadHoldingRegisters, 0x0200, 1),
  };
  return map;
}

// The mirror: the ratio setting, a setpoint the meter holds over the ratio,
// and the ratio the meter holds (as its PT ratio).
struct TScaleRecord {
  QString Ratio = QStringLiteral("5");
  QString Setpoint = QStringLiteral("100");
  double HeldRatio = 2;
  bool RatioReady = true;
  TMeterRatios Ratios() const { return {HeldRatio, 1}; }
};
using R = TScaleRecord;

const TSettingsTable<R> &RatioTable() {
  static const TSettingsTable<R> table{1, {TSettingRow<R>::Integer(0, "Ratio", &R::Ratio, "Ratio", {1, 100})}};
  return table;
}
const TSettingsTable<R> &SetpointTable() {
  static const TSettingsTable<R> table{
      1, {TSettingRow<R>::Setpoint(
             0, "Setpoint", &R::Setpoint, "Setpoint",
             [](const R &, const QString &Text, const TMeterRatios &At) {
               if (Text == QStringLiteral("refused")) throw EConvertError(QStringLiteral("Not a number."));
               return uint16_t(Text.toInt() / At.PtRatio);
             },
             [](const R &, uint16_t Raw, const TMeterRatios &At) { return QString::number(Raw * At.PtRatio); })}};
  return table;
}

const TFamilyDescriptor<R, TScaleBlock, 1> &ScaleFamily() {
  static const TFamilyDescriptor<R, TScaleBlock, 1> family{
      .Map = ScaleMap(),
      .Sections = {{.Section = ssRatio,
                    .Caption = QStringLiteral("Ratio"),
                    .Models = kAllModels,
                    .Writes = {{.Block = TScaleBlock::Ratio, .Words = TableWords(RatioTable)}},
                    .Checks = {{[](const R &Record) { return Record.RatioReady; },
                                [](const R &Record) { return Record.RatioReady; }}}},
                   {.Section = ssSetpoint,
                    .Caption = QStringLiteral("Setpoint"),
                    .Models = kAllModels,
                    .Writes = {{.Block = TScaleBlock::Setpoint, .Words = TableWords(SetpointTable)}}}},
      .Scaling = {ssRatio, [](const R &Record) { return TMeterRatios{Record.Ratio.toDouble(), 1}; }},
  };
  return family;
}

class TScaleWindow : public TFamilyHost<> {
public:
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }

  TScaleRecord Record;
  QStringList Queue;
  TFamilyDriver<R, TScaleBlock, 1> Driver{ScaleFamily(), *this};
  TFamilyDriver<R, TScaleBlock, 1>::TRequestSink Sink() {
    return [this](const QStringList &Requests) { Queue << Requests; };
  }
  TSettingsSend SendAll() {
    QString current;
    return QueuePlannedSections(PlanSettingsSections(Driver.WriteAllEntries(Record, nullptr, Sink()), current, {}));
  }
  // The setpoint write queued, "" without one.
  QString SetpointWrite() const {
    const QStringList writes = Queue.filter(QStringLiteral("01,10,02,00,"));
    return writes.isEmpty() ? QString() : writes.first();
  }
  // The setpoint page's writer, on a queue emptied first: its write.
  QString PageSetpointWrite() {
    Queue.clear();
    return Driver.SendSection(*Driver.SectionOf(ssSetpoint), Record, nullptr, Sink()) ? SetpointWrite() : QString();
  }
};

struct TScaleCase {
  const char *Name;
  bool RatioHeld;  // a file held the ratio
  bool RatioReady; // the ratio section's check passes
  QStringList Sent;
  const char *SetpointWrite; // 100 over the ratio in effect
};

const TScaleCase kScaleCases[] = {
    {"SentWithTheRatio", true, true, {"Ratio", "Setpoint"}, "01,10,02,00,00,01,02,00,14"},
    {"RatioNotHeld", false, true, {"Setpoint"}, "01,10,02,00,00,01,02,00,32"},
    {"RatioCheckFails", true, false, {"Setpoint"}, "01,10,02,00,00,01,02,00,32"},
};

TEST(ScalingSection, TheWriteAllConvertsByTheRatioItSends) {
  for (const TScaleCase &c : kScaleCases) {
    SCOPED_TRACE(c.Name);
    ScriptedDialogs dialogs;
    TScaleWindow window;
    if (!c.RatioHeld) window.Record.Ratio.clear();
    window.Driver.NoteLoaded(window.Record, FileHeldEveryField);
    window.Record.RatioReady = c.RatioReady;
    const TSettingsSend send = window.SendAll();
    EXPECT_EQ(send.Sent, c.Sent);
    EXPECT_EQ(window.SetpointWrite().toStdString(), c.SetpointWrite);
    EXPECT_EQ(window.PageSetpointWrite().toStdString(), "01,10,02,00,00,01,02,00,32")
        << "a page converts by the meter's ratio";
  }
}

TEST(ScalingSection, APageSendsItsSetpointForTheRatioTheMeterHolds) {
  TScaleWindow window;
  window.Driver.NoteLoaded(window.Record, FileHeldEveryField);
  EXPECT_EQ(window.PageSetpointWrite().toStdString(), "01,10,02,00,00,01,02,00,32");
}

TEST(ScalingSection, ARefusedConversionLeavesTheMeterRatioInEffect) {
  TScaleWindow window;
  window.Record.Setpoint = QStringLiteral("refused");
  window.Driver.NoteLoaded(window.Record, FileHeldEveryField);
  EXPECT_THROW(window.SendAll(), EConvertError);
  EXPECT_TRUE(window.Queue.isEmpty());
  window.Record.Setpoint = QStringLiteral("100");
  EXPECT_EQ(window.PageSetpointWrite().toStdString(), "01,10,02,00,00,01,02,00,32");
}

} // namespace
} // namespace ScalingSectionTest
