// The settings round trip against pelora-sim: the meter serves the case's
// words (written from its register tables, never by our decoders), the user
// opens each settings page over a serial line on a pty pair, exports the
// settings, imports the file and sends it with "Import and Update Device";
// the meter's registers are then as they were, every block was written, and
// a second export equals the first.
#pragma once

#include "core/MeterBank.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/frmDeviceLogic.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <string>
#include <type_traits>
#include <vector>

namespace SettingsRoundTrip {

using RoundTripH = Table;

// Words put into the meter's registers before anything reads them.
struct TPoke {
  quint16 Start;
  QList<quint16> Words;
};
// Registers a section writes, compared before and after the round trip.
struct TRange {
  quint16 Start;
  quint16 Count;
};

struct TRoundTripCase {
  uint8_t Address;
  QString Profile;
  int DevTypeIndex;
  QString DevTypeName;
  int Model;
  QStringList Pages; // the Settings nodes the user opens
  std::vector<TPoke> Pokes;
  std::vector<TRange> Written;
  quint16 Marker; // a register read once the window's queue has been answered
};

inline QString Hex(int Value, int Digits) { return QStringLiteral("%1").arg(Value, Digits, 16, QLatin1Char('0')).toUpper(); }

// A read at the end of a window's queue: a framework window sends its
// requests as written, an -X window puts its address in place of "00".
template <class W> void Queue(W &Window, uint8_t Address, const QString &Read) {
  if constexpr (std::is_base_of_v<TFormDeviceLogic, W>) QueueRequests(Window, QStringList{Hex(Address, 2) + Read});
  else QueueRequests(Window, QStringList{"00" + Read});
}

// The registers from Start whose words differ, "0x029F: 8 -> 0", for a failure's message.
inline std::string ChangedWords(quint16 Start, const QList<quint16> &Before, const QList<quint16> &After) {
  QStringList changed;
  for (qsizetype i = 0; i < Before.size() && i < After.size(); ++i)
    if (Before[i] != After[i])
      changed << QStringLiteral("0x%1: %2 -> %3").arg(Hex(Start + int(i), 4)).arg(Before[i]).arg(After[i]);
  return changed.join(QStringLiteral(", ")).toStdString();
}

// Text with the value of Key (a line "Key=...") replaced by Value; empty
// when the text does not hold the key exactly once.
inline QByteArray WithValue(const QByteArray &Text, const QString &Key, const QString &Value) {
  const QRegularExpression line(QStringLiteral("^%1=[^\\r\\n]*").arg(Key), QRegularExpression::MultilineOption);
  QString text = QString::fromUtf8(Text);
  if (text.count(line) != 1) return {};
  return text.replace(line, Key + QLatin1Char('=') + Value).toUtf8();
}

inline QByteArray FileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <class TForm, class TFrame> class TSettingsRoundTrip : public TFamilyWindowFixture<TForm, TFrame> {
protected:
  using Base = TFamilyWindowFixture<TForm, TFrame>;

  // The meter serves the case's words; the main window polls it on a pty
  // (with Poll false it is left for the test to start).
  void Start(const TRoundTripCase &Case, bool Poll = true) {
    case_ = Case;
    this->StartSimulator({{Case.Address, Case.Profile, Case.DevTypeIndex, Case.DevTypeName, "Feeder"}},
                         TSimLine::Serial, [&Case](MeterBank &Bank) {
                           for (const TPoke &poke : Case.Pokes)
                             Bank.write(Case.Address, RoundTripH::HoldingRegisters, poke.Start, poke.Words);
                         });
    if (this->HasFatalFailure()) return;
    this->StartMainWindow("Line", {"Baudrate=9600"});
    if (this->HasFatalFailure()) return;
    window = this->Window(Case.Model);
    ASSERT_NE(window, nullptr);
    if (Poll) this->StartPolling();
    if (this->HasFatalFailure()) return;
    this->Activate(window);
    ASSERT_TRUE(this->WaitFor([&] { return this->main->ActiveDeviceWindow() == window; }));
    ASSERT_TRUE(this->WaitFor([&] { return Base::Ui(window) != nullptr; }));
    // The window's first show selects its first settings page: a page opened
    // before it would be replaced by that one.
    ASSERT_TRUE(this->WaitFor([&] { return !Base::Ui(window)->TimerOnShow->isActive(); }));
  }

  // Everything the window queued so far has been answered and handled.
  bool Settled() {
    const QString read = QStringLiteral(",03,%1,%2,00,01").arg(Hex(case_.Marker >> 8, 2), Hex(case_.Marker & 0xFF, 2));
    const QString marker = Hex(case_.Address, 2) + read;
    const qsizetype before = this->Received().count(marker);
    Queue(*window, case_.Address, read);
    return WhileAnswering([&] { return this->Received().count(marker) > before; }) &&
           this->WaitFor([&] { return QueuedRequests(*window).isEmpty(); });
  }
  // Waits for Done as long as the meter keeps receiving requests: a long
  // queue (a write-all of every section at 9600 bit/s) takes its time.
  bool WhileAnswering(const std::function<bool()> &Done) {
    for (qsizetype seen = -1; seen != this->Received().size();) {
      seen = this->Received().size();
      if (this->WaitFor(Done)) return true;
    }
    return false;
  }

  // Opens every settings page of the case, as the user does, and waits for its reads.
  void ReadSettingsPages() {
    for (const QString &page : case_.Pages) {
      TFrame *ui = Base::Ui(window);
      ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
      QTreeWidgetItem *node = Base::Node(ui->TreeViewSettings, page);
      ASSERT_NE(node, nullptr) << page.toStdString();
      ui->TreeViewSettings->setCurrentItem(nullptr);
      ui->TreeViewSettings->setCurrentItem(node);
      ASSERT_TRUE(Settled()) << page.toStdString() << "\n" << this->Received().mid(this->Received().size() - 8).join('\n').toStdString()
                             << "\nqueued: " << QueuedRequests(*window).size();
    }
  }

  QList<QList<quint16>> WrittenRegisters() const {
    QList<QList<quint16>> words;
    for (const TRange &range : case_.Written)
      words << this->sim->bank().read(case_.Address, RoundTripH::HoldingRegisters, range.Start, range.Count);
    return words;
  }

  // The ranges no write of function 16 (or 6A, the makers' write of the same layout) reached.
  QStringList Unwritten() const {
    QStringList missing;
    for (const TRange &range : case_.Written) {
      bool written = false;
      for (const QString &request : this->Received()) {
        const QStringList bytes = request.split(QLatin1Char(','));
        if (bytes.size() < 6 || (bytes[1] != "10" && bytes[1] != "6A")) continue;
        const int start = bytes[2].toInt(nullptr, 16) << 8 | bytes[3].toInt(nullptr, 16);
        const int count = bytes[4].toInt(nullptr, 16) << 8 | bytes[5].toInt(nullptr, 16);
        written = written || (start < range.Start + range.Count && start + count > range.Start);
      }
      if (!written) missing << Hex(range.Start, 4);
    }
    return missing;
  }

  static QStringList Errors(const QStringList &Messages) { return Messages.filter(QRegularExpression("^Error: ")); }

  QStringList Export(const QString &File) {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    dialogs.AnswerPath(File);
    this->main->ToolsExportDevicePara->trigger();
    return dialogs.Messages();
  }
  QStringList Import(const QString &File) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(File);
    this->main->ToolsImportDevicePara->trigger();
    return dialogs.Messages();
  }
  // The messages of Import and Update of File, with those shown once the
  // meter has answered what it sent (the summary, a failed write's report).
  QStringList ImportAndUpdate(const QString &File) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(File);
    dialogs.Answer(TMsgResult::Yes);
    for (const TMsgResult answer : SectionAnswers) dialogs.Answer(answer);
    this->main->UpdateActions();
    this->main->ToolsDeviceAllPara->trigger();
    EXPECT_TRUE(Settled()) << "the write-all was not answered";
    return dialogs.Messages();
  }

  // Read, export, import, and Import and Update: the meter's words stay as they were.
  void RoundTrip() {
    ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
    const QList<QList<quint16>> before = WrittenRegisters();
    const QString file = TestDir() + QStringLiteral("/RoundTrip.pmt");
    EXPECT_EQ(Errors(Export(file)).join('\n').toStdString(), "");
    const QByteArray exported = SettingsRoundTrip::FileBytes(file);
    const QStringList imported = Import(file);
    EXPECT_TRUE(Loaded(imported)) << imported.join('\n').toStdString();
    const QStringList sent = ImportAndUpdate(file);
    EXPECT_EQ(Errors(sent).join('\n').toStdString(), "");
    ASSERT_TRUE(Loaded(sent)) << sent.join('\n').toStdString();
    // A write-all with a time-of-use programme and its holidays is some 80 requests and read-backs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QueuedRequests(*window).isEmpty(); }, 6 * Base::kWindowWaitMs));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Unwritten().join(' ').toStdString(), "") << "every section is written";
    const QList<QList<quint16>> after = WrittenRegisters();
    for (qsizetype r = 0; r < before.size(); ++r)
      EXPECT_EQ(after[r], before[r]) << ChangedWords(case_.Written[size_t(r)].Start, before[r], after[r]);
    // What was sent exports again as it did before.
    const QString again = TestDir() + QStringLiteral("/RoundTrip-again.pmt");
    EXPECT_EQ(Errors(Export(again)).join('\n').toStdString(), "");
    EXPECT_EQ(SettingsRoundTrip::FileBytes(again).toStdString(), exported.toStdString()) << "the second export differs from the first";
  }

  // A file travels between systems: under a locale with "," as decimal
  // separator the window reads its meter and exports; under "." the file is
  // imported and sent, then exported; that file goes back the other way.
  // Reals are written with "." whatever the locale (the two exports are
  // equal, no value has a decimal comma) and the meter's words stay as they
  // were. Expected: lines the file holds ("PT1=400.0"). The window is to
  // be started under Comma (a locale pinned by LocaleScope).
  void LocaleRoundTrip(const QLocale &Comma, const QStringList &Expected) {
    ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
    const QList<QList<quint16>> before = WrittenRegisters();
    const QString commaFile = TestDir() + QStringLiteral("/Comma.pmt");
    const QString pointFile = TestDir() + QStringLiteral("/Point.pmt");
    EXPECT_EQ(Errors(Export(commaFile)).join('\n').toStdString(), "");
    const QByteArray exported = SettingsRoundTrip::FileBytes(commaFile);
    for (const QString &line : Expected)
      EXPECT_TRUE(exported.contains("\r\n" + line.toUtf8() + "\r\n")) << line.toStdString() << " in\n"
                                                                          << exported.toStdString();
    EXPECT_FALSE(QString::fromUtf8(exported).contains(QRegularExpression(QStringLiteral("=-?\\d+,\\d+\r\n"))))
        << "a real with a decimal comma:\n" << exported.toStdString();
    const auto sendUnder = [&](const QLocale &Locale, const QString &File) {
      QLocale::setDefault(Locale);
      const QStringList imported = Import(File);
      EXPECT_TRUE(Loaded(imported)) << Locale.name().toStdString() << ": " << imported.join('\n').toStdString();
      const QStringList sent = ImportAndUpdate(File);
      EXPECT_EQ(Errors(sent).join('\n').toStdString(), "") << Locale.name().toStdString();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QueuedRequests(*window).isEmpty(); }, 6 * Base::kWindowWaitMs));
      ASSERT_TRUE(Settled());
      const QList<QList<quint16>> after = WrittenRegisters();
      for (qsizetype r = 0; r < before.size(); ++r)
        EXPECT_EQ(after[r], before[r]) << Locale.name().toStdString() << ": registers from "
                                       << Hex(case_.Written[size_t(r)].Start, 4).toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(sendUnder(QLocale::c(), commaFile));
    EXPECT_EQ(Errors(Export(pointFile)).join('\n').toStdString(), "");
    EXPECT_EQ(SettingsRoundTrip::FileBytes(pointFile).toStdString(), exported.toStdString());
    ASSERT_NO_FATAL_FAILURE(sendUnder(Comma, pointFile));
    EXPECT_EQ(Errors(Export(commaFile)).join('\n').toStdString(), "");
    EXPECT_EQ(SettingsRoundTrip::FileBytes(commaFile).toStdString(), exported.toStdString());
  }

  // The answers to the questions the sections of Import and Update ask, in order.
  QList<TMsgResult> SectionAnswers;

  static inline const QString kLoaded = QStringLiteral("Prompt: Load the device settings successfully.");
  // Messages has the one of a file loaded: an export holds only the pages
  // the window read, so it may go on to say which settings the file lacked.
  static bool Loaded(const QStringList &Messages) {
    return Messages.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(kLoaded) +
                                              QStringLiteral("(\nThe file held no value for \\d+ of the \\d+ settings; "
                                                             "they keep the values the window had\\.)?$")))
               .size() == 1;
  }

  TRoundTripCase case_;
  TForm *window = nullptr;
};

// The locale pinned while a test runs (SystemLocale reads the default), then
// the test main's again.
class LocaleScope {
public:
  explicit LocaleScope(const QLocale &Locale) : previous_(QLocale()) { QLocale::setDefault(Locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }
  LocaleScope(const LocaleScope &) = delete;
  LocaleScope &operator=(const LocaleScope &) = delete;

private:
  QLocale previous_;
};

// A locale that writes reals with a decimal comma.
inline QLocale CommaLocale() { return QLocale(QLocale::German, QLocale::Germany); }

// All ones: a word the register holds that no list names.
constexpr quint16 kOnes = 0xFFFF;

// An erased time-of-use programme (all ones) of a meter whose
// daylight-saving block starts at DaylightSaving (0x0700 on the SJ, 0x7700
// on the VQT, each block at the same distance from it): daylight saving,
// the counts, switches, billing mode and billing time, then from the seasons
// on every day schedule, holiday and the ten-year span, and the ten holiday
// years. The fault word stays 0: a fault is reported in a message box.
inline std::vector<TPoke> ErasedTouProgramme(quint16 DaylightSaving) {
  constexpr int kParameters = 14, kSeasonsToSpan = 36 + 14 * 42 + 90 + 3, kYears = 10 * 92;
  return {{DaylightSaving, QList<quint16>(24, kOnes)},
          {quint16(DaylightSaving + 0x100), QList<quint16>(kParameters, kOnes)},
          {quint16(DaylightSaving + 0x120), QList<quint16>(kSeasonsToSpan, kOnes)},
          {quint16(DaylightSaving + 0x400), QList<quint16>(kYears, kOnes)}};
}

} // namespace SettingsRoundTrip
