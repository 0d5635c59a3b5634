// Settings held in the meter's own scaling (the alarm setpoints, the -X
// voltage eligibility limits) go to the meter for the PT and CT ratios it
// will apply them with. For every family whose setpoints scale with the
// ratios (the Quvex's are plain values), pelora-sim serves a meter; the user
// reads its settings pages and exports them, changes PT1 and CT1 in the
// file and sends it with "Import and Update Device": each setpoint word the
// meter stores is the file's value at the new ratios. The setpoint page's
// own "Update Device" then converts a typed value by the ratios the meter
// holds since that write. Last the unchanged export goes back with "Import
// and Update Device": every setpoint word is again the one the meter served.
// When the meter refuses the General write of that Import and Update (an
// exception reply), the user is told which section was refused and which
// were not sent, nothing after the refused write goes out (no setpoint
// converted for ratios the meter never took), the meter keeps its words,
// and the window, reading the section back, holds what the meter kept.
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "SettingsRoundTrip.h"
#include "core/FaultPlan.h"
#include "support/RequestQueueAccess.h"
#include "support/LogPrinters.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace RatioChangeSetpointsE2ETest {
namespace {

using namespace SettingsRoundTrip;

// A setpoint register: the word the meter serves (and stores again once the
// unchanged file is sent), and the word of the same value at the new ratios.
struct TSetpointWord {
  quint16 Register;
  quint16 Served;
  quint16 AtNewRatios;
};

struct TRatioCase {
  TRoundTripCase Meter;
  // The file's new PT1 and CT1 texts; where the meter keeps CT1, and the word before and after.
  QString NewPT1;
  QString NewCT1;
  quint16 CT1Register;
  quint16 CT1Served;
  quint16 CT1New;
  std::vector<TSetpointWord> Setpoints;
  // The page that sends the setpoints alone, the setpoint editor typed into
  // and its button; the text typed stands for the first setpoint's value.
  QString SetpointPage;
  QString SetpointEdit;
  QString TypedText;
  QString UpdateButton;
  // The first write of the General section (where the meter's refusal is
  // injected), whether the family's meters mean exception 04 to it as over
  // limit (the declaration's ReportsOverLimit), and the sections as the
  // write-all names them: General and those it then does not send.
  quint16 GeneralWrite;
  bool OverLimit;
  QString GeneralSection;
  QString NotSent;
};

// Every family starts at PT 1 (-X: 40) and CT 20 and goes to PT 25 (-X: 100)
// and CT 40; the expected words are the setpoint's value in secondary units:
// volts x 10 / PT, amperes x 1000 / CT, kilowatts x 1000 / (PT x CT).

// ---- The -L family (Kelvro-PY): PT 400.0 / 400.0 V, CT 100 / 5 A ---------------------
struct KelvroPY {
  using Form = TFormKelvroLForm;
  using Frame = TFormKelvroL;
  static bool Identified(const Form &) { return true; }
  static TRatioCase Case() {
    return {{1, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, {"General", "Digital I/O"}, {}, {}, 0x0100},
            "10000.0",
            "200",
            0x0108,
            100,
            200,
            // DO1 Volts AN 253.0 V; DO2 Watt Total 30 kW.
            {{0x03C9, 2530, 101}, {0x03CC, 1500, 30}},
            "Digital I/O",
            "EditDO1AlarmSetpoint",
            "253.0",
            "ButtonSetOutputSettings",
            0x0100,
            false,
            "General",
            "Digital I/O"};
  }
};

// ---- The classic family (Kelvro+): PT 400 / 400 V, CT 100 A at the 5 A rating ---------
struct KelvroPlus {
  using Form = TFormKelvroForm;
  using Frame = TFormKelvro;
  static bool Identified(const Form &) { return true; }
  static TRatioCase Case() {
    return {{1,
             "kelvro-plus",
             13,
             "Kelvro+",
             kmKelvroPlus,
             {"General", "Alarm"},
             // Rule 4: I A > 100 A.
             {{0x033D, {9, 1, 5000}}},
             {},
             0x0100},
            "10000",
            "200",
            0x0108,
            100,
            200,
            // Rule 1 Volts AN 253.0 V, rule 2 Watt Total 70 kW, rule 3 Frequency 49.50 Hz
            // (no ratio), rule 4 I A 100 A.
            {{0x0336, 2530, 101}, {0x0339, 3500, 70}, {0x033C, 4950, 4950}, {0x033F, 5000, 2500}},
            "Alarm",
            "EditAlarmTarget1",
            "253.0",
            "ButtonSetAlarmSettings",
            0x0100,
            false,
            "General",
            "Alarm"};
  }
};

// ---- The SJ family (Kelvro-SJ): PT 400.0 / 400.0 V, CT 100 / 5 A ---------------------
struct KelvroSJ {
  using Form = TFormKelvroSJForm;
  using Frame = TFormKelvroSJ;
  static bool Identified(const Form &) { return true; }
  static TRatioCase Case() {
    return {{1, "kelvro-sj", 6, "Kelvro-SJ", sjKelvroSJ, {"General", "Digital I/O"}, {}, {}, 0x0100},
            "10000.0",
            "200",
            0x0108,
            100,
            200,
            // DO1 I A 100 A; DO2 Watt Total 30 kW.
            {{0x03C9, 5000, 2500}, {0x03CC, 1500, 30}},
            "Digital I/O",
            "EditDO1AlarmSetpoint",
            "100.0",
            "ButtonSetOutputSettings",
            0x0100,
            true,
            "General",
            "Digital I/O"};
  }
};

// ---- The VQ family (Kelvro VQ): PT 400.0 / 400.0 V, CT 100 / 5 A ---------------------
struct KelvroVQ {
  using Form = TFormKelvroVQForm;
  using Frame = TFormKelvroVQ;
  // The firmware decides the pages' reads and writes.
  static bool Identified(const Form &Window) { return Window.FirmwareVersion == QStringLiteral("2.21"); }
  static TRatioCase Case() {
    return {{3,
             "kelvro-vq",
             8,
             "Kelvro VQ",
             vqVQ,
             {"General", "Alarm"},
             // Rule 3: I A > 100 A; rule 4: Watt Total > 30 kW.
             {{0x1058, {9, 2, 5000, 0, 0}}, {0x105D, {17, 2, 1500, 0, 0}}},
             {},
             0x1000},
            "10000.0",
            "200",
            0x1008,
            100,
            200,
            // Rule 1 Volts AN 253.0 V, rule 2 Frequency 49.50 Hz (no ratio), rule 3 I A
            // 100 A, rule 4 Watt Total 30 kW.
            {{0x1050, 2530, 101}, {0x1055, 4950, 4950}, {0x105A, 5000, 2500}, {0x105F, 1500, 30}},
            "Alarm",
            "EditAlarmTarget1",
            "253.0",
            "ButtonSetAlarmSettings",
            0x0FFF,
            true,
            "Power Meter > General",
            // The connection read the I/O modules, so they are held and left unsent too.
            "Power Meter > I/O Modules *1, Power Meter > I/O Modules *2, Power Meter > Alarm"};
  }
};

// ---- The -X family (Kelvro-HZ): PT 4000.0 / 100.0 V, CT 100 A at the 5 A rating ------
struct KelvroHZ {
  using Form = TFormKelVroXForm;
  using Frame = TFormKelVroX;
  static bool Identified(const Form &) { return true; }
  static TRatioCase Case() {
    return {{5,
             "kelvro-hz",
             3,
             "Kelvro-HZ",
             kmKelvroHZ,
             {"General", "Alarm", "Voltage Eligibility Ratio"},
             // Rule 3: I A > 50 A.
             {{0x14FA, {9, 1, 2500, 0, 0}}},
             {},
             0x052D},
            "10000.0",
            "200",
            0x1008,
            100,
            200,
            // Rule 1 Volts AN 9680 V, rule 2 Watt Total -80 kW, rule 3 I A 50 A; the
            // eligibility limits of phase A, 9680 V and 7920 V.
            {{0x14F2, 2420, 968}, {0x14F7, 0xFF9C, 0xFFEC}, {0x14FC, 2500, 1250}, {0x32A8, 2420, 968}, {0x32A9, 1980, 792}},
            "Alarm",
            "EditAlarmTarget1",
            "9680",
            "ButtonSetAlarmSettings",
            0x1000,
            false,
            "General",
            "Alarm, Voltage Eligibility Ratio"};
  }
};

template <class T> class RatioChangeSetpoints : public TSettingsRoundTrip<typename T::Form, typename T::Frame> {
protected:
  using Base = TSettingsRoundTrip<typename T::Form, typename T::Frame>;

  quint16 Word(quint16 Register) const {
    return this->sim->bank().read(this->case_.Address, RoundTripH::HoldingRegisters, Register, 1).value(0);
  }
  // The setpoint words the meter stores, by register.
  std::vector<std::pair<quint16, quint16>> Setpoints() const {
    std::vector<std::pair<quint16, quint16>> words;
    for (const TSetpointWord &setpoint : ratio_.Setpoints) words.emplace_back(setpoint.Register, Word(setpoint.Register));
    return words;
  }
  std::vector<std::pair<quint16, quint16>> Expected(quint16 TSetpointWord::*Word) const {
    std::vector<std::pair<quint16, quint16>> words;
    for (const TSetpointWord &setpoint : ratio_.Setpoints) words.emplace_back(setpoint.Register, setpoint.*Word);
    return words;
  }

  // Import and Update of File, once every request it queued is answered.
  void Send(const QString &File) {
    const QStringList shown = this->ImportAndUpdate(File);
    EXPECT_EQ(Base::Errors(shown).join('\n').toStdString(), "");
    ASSERT_TRUE(Base::Loaded(shown)) << shown.join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QueuedRequests(*this->window).isEmpty(); }, 6 * Base::kWindowWaitMs));
    ASSERT_TRUE(this->Settled());
  }

  // The setpoint page opened anew, ratio_.TypedText typed into its editor
  // and its "Update Device" clicked (its questions answered Yes).
  void TypeAndUpdate() {
    auto *ui = Base::Ui(this->window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
    ui->TreeViewSettings->setCurrentItem(nullptr);
    ui->TreeViewSettings->setCurrentItem(Base::Node(ui->TreeViewSettings, ratio_.SetpointPage));
    ASSERT_TRUE(this->Settled());
    auto *edit = Base::template Find<QLineEdit>(this->window, ratio_.SetpointEdit);
    auto *update = Base::template Find<QPushButton>(this->window, ratio_.UpdateButton);
    ASSERT_NE(edit, nullptr) << ratio_.SetpointEdit.toStdString();
    ASSERT_NE(update, nullptr) << ratio_.UpdateButton.toStdString();
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes); // "Confirm"
    edit->setText(ratio_.TypedText);
    update->click();
    ASSERT_TRUE(this->Settled());
    EXPECT_EQ(Base::Errors(dialogs.Messages()).join('\n').toStdString(), "");
  }

  // The case's meter polled, its settings pages read, exported as served
  // (its bytes in exported) and once more with PT1 and CT1 changed.
  void StartAndExport() {
    ratio_ = T::Case();
    ASSERT_NO_FATAL_FAILURE(this->Start(ratio_.Meter));
    ASSERT_TRUE(this->WaitFor([&] { return T::Identified(*this->window); }));
    ASSERT_TRUE(this->Settled());
    ASSERT_NO_FATAL_FAILURE(this->ReadSettingsPages());
    ASSERT_EQ(Setpoints(), Expected(&TSetpointWord::Served)) << "the meter serves the case's setpoints";
    ASSERT_EQ(Word(ratio_.CT1Register), ratio_.CT1Served);

    EXPECT_EQ(Base::Errors(this->Export(Served())).join('\n').toStdString(), "");
    exported = SettingsRoundTrip::FileBytes(Served());
    const QByteArray edited = WithValue(WithValue(exported, "PT1", ratio_.NewPT1), "CT1", ratio_.NewCT1);
    ASSERT_FALSE(edited.isEmpty()) << "the export holds PT1 and CT1 once each:\n" << exported.toStdString();
    QFile file(Changed());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(edited);
    file.close();
  }

  void Run() {
    ASSERT_NO_FATAL_FAILURE(StartAndExport());

    // PT1 and CT1 changed: the setpoints go for the new ratios.
    ASSERT_NO_FATAL_FAILURE(Send(Changed()));
    EXPECT_EQ(Word(ratio_.CT1Register), ratio_.CT1New);
    EXPECT_EQ(Setpoints(), Expected(&TSetpointWord::AtNewRatios)) << "after the file with PT1 and CT1 changed";

    // The page alone converts by the ratios the meter now holds.
    ASSERT_NO_FATAL_FAILURE(TypeAndUpdate());
    EXPECT_EQ(Setpoints(), Expected(&TSetpointWord::AtNewRatios)) << "after the setpoint page's Update Device";

    // The unchanged export: the setpoints are as the meter served them.
    ASSERT_NO_FATAL_FAILURE(Send(Served()));
    EXPECT_EQ(Word(ratio_.CT1Register), ratio_.CT1Served);
    EXPECT_EQ(Setpoints(), Expected(&TSetpointWord::Served)) << "after the unchanged file";
  }

  // The meter refuses the General write of Import and Update with the
  // changed file (exception 04).
  void RunRefused() {
    const QString refusal = QStringLiteral("The device refused the settings of %1 (exception 04: server device "
                                           "failure). The device kept its values.\nSending the settings of all pages "
                                           "stopped there. Not sent: %2.");
    ASSERT_NO_FATAL_FAILURE(RunFailed(Fault::exception(4), [&] {
      const QString text = refusal.arg(ratio_.GeneralSection, ratio_.NotSent);
      return ratio_.OverLimit ? "Confirm: Parameters are over limit. Writing failed.\n" + text : "Error: " + text;
    }));
    EXPECT_EQ(Word(ratio_.CT1Register), ratio_.CT1Served) << "the meter kept its ratios";
    // The General block read back: the window holds what the meter kept.
    const QString again = TestDir() + QStringLiteral("/Again.pmt");
    EXPECT_EQ(Base::Errors(this->Export(again)).join('\n').toStdString(), "");
    EXPECT_EQ(SettingsRoundTrip::FileBytes(again).toStdString(), exported.toStdString());
  }

  // The General write of Import and Update with the changed file gets no
  // reply, or an acknowledgement of another start register (the meter
  // stores it either way): its outcome is unknown (Why, %1 the register),
  // and no setpoint goes out after it.
  void RunUnacknowledged(const Fault &Spoiled, const QString &Why) {
    ASSERT_NO_FATAL_FAILURE(RunFailed(Spoiled, [&] {
      return QStringLiteral("Error: The device did not acknowledge the settings of %1: %2. Whether the device stored "
                            "it is unknown.")
          .arg(ratio_.GeneralSection, Why.arg("0x" + Hex(ratio_.GeneralWrite, 4)));
    }));
  }

  // Import and Update with the changed file, Spoiled spoiling the meter's
  // reply to the General write: the message shown starts with Reported()
  // and ends the write-all, nothing is written after that write, and the
  // setpoints stay as served.
  void RunFailed(const Fault &Spoiled, const std::function<QString()> &Reported) {
    ASSERT_NO_FATAL_FAILURE(StartAndExport());
    const uint8_t address = ratio_.Meter.Address;
    this->sim->bank().addFault(Fault(Spoiled).forSlave(address).forFunction(0x10).forStart(ratio_.GeneralWrite));
    this->sim->bank().clearRequests();

    const QStringList shown = this->ImportAndUpdate(Changed());
    ASSERT_TRUE(Base::Loaded(shown)) << shown.join('\n').toStdString();
    ASSERT_TRUE(this->Settled());

    const QString stopped =
        QStringLiteral("\nSending the settings of all pages stopped there. Not sent: %1.").arg(ratio_.NotSent);
    const QStringList reports = shown.filter(QStringLiteral("Sending the settings of all pages stopped there."));
    ASSERT_EQ(reports.size(), 1) << "the failure's report, once:\n" << shown.join('\n').toStdString();
    const QString message = reports.constFirst();
    EXPECT_TRUE(shown.filter(QStringLiteral("Sent the settings of")).isEmpty())
        << "nothing is said to be sent that the meter did not acknowledge:\n" << shown.join('\n').toStdString();
    // Then, on a line of its own, the sections the write-all left out unread.
    EXPECT_TRUE(message.startsWith(Reported()) && (message + '\n').contains(stopped + '\n'))
        << message.toStdString() << "\nexpected to start with\n"
        << Reported().toStdString() << "\nand to hold the line" << stopped.toStdString();

    QStringList writes;
    for (const QString &request : this->Received())
      if (request.mid(3, 2) == QStringLiteral("10")) writes << request;
    ASSERT_EQ(writes.size(), 1) << "nothing is written after the failed write:\n" << writes.join('\n').toStdString();
    EXPECT_TRUE(writes[0].startsWith(QStringLiteral("%1,10,%2,%3,")
                                         .arg(Hex(address, 2), Hex(ratio_.GeneralWrite >> 8, 2),
                                              Hex(ratio_.GeneralWrite & 0xFF, 2))))
        << writes[0].toStdString();
    EXPECT_EQ(Setpoints(), Expected(&TSetpointWord::Served)) << "no setpoint went for the unacknowledged ratios";
    EXPECT_EQ(this->window->ErrorCount, 1);
  }

  TRatioCase ratio_;
  // The export as served and the one with PT1 and CT1 changed.
  static QString Served() { return TestDir() + QStringLiteral("/Served.pmt"); }
  static QString Changed() { return TestDir() + QStringLiteral("/Changed.pmt"); }
  QByteArray exported;
};

struct FamilyName {
  template <class T> static std::string GetName(int) {
    if constexpr (std::is_same_v<T, KelvroPY>) return "KelvroPY";
    else if constexpr (std::is_same_v<T, KelvroPlus>) return "KelvroPlus";
    else if constexpr (std::is_same_v<T, KelvroSJ>) return "KelvroSJ";
    else if constexpr (std::is_same_v<T, KelvroVQ>) return "KelvroVQ";
    else return "KelvroHZ";
  }
};

using Families = ::testing::Types<KelvroPY, KelvroPlus, KelvroSJ, KelvroVQ, KelvroHZ>;
TYPED_TEST_SUITE(RatioChangeSetpoints, Families, FamilyName);

TYPED_TEST(RatioChangeSetpoints, SetpointsGoForTheRatiosSentWithThem) { this->Run(); }

TYPED_TEST(RatioChangeSetpoints, ARefusedRatioChangeEndsTheWriteAllAndIsReported) { this->RunRefused(); }

TYPED_TEST(RatioChangeSetpoints, ARatioChangeWithoutReplyEndsTheWriteAllAndIsReported) {
  this->RunUnacknowledged(Fault::noReply(), QStringLiteral("no reply came to the write to register %1"));
}

TYPED_TEST(RatioChangeSetpoints, ARatioChangeAcknowledgedAtAnotherStartEndsTheWriteAllAndIsReported) {
  this->RunUnacknowledged(Fault::wrongStart(),
                          QStringLiteral("the reply to the write to register %1 did not match it"));
}

} // namespace
} // namespace RatioChangeSetpointsE2ETest
