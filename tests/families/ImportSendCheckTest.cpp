// What an import accepts, Import and Update sends: for every model of every
// family, a window reads its settings from the meter's words (the
// simulator's profile, written from the register tables) and exports them;
// then each key of that file in turn (of a run of like keys, the first two
// and the last) holds a bad value (empty, -1, out of range, too long, no
// number). A file the import refuses leaves the window as it was; a file it
// takes must leave values the write-all sends: its check (CheckAllSettings)
// refuses nothing and no section it holds fails the check that would skip
// it. Then the values a user met, each refused naming its key, and a list
// with no item chosen, taken where the write-all sends it.
#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/cstTou.h"
#include "families/vq/KelvroVQDataLogFormat.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ParameterImport.h"
#include "support/FamilyLogicFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace ImportSendCheckTest {
namespace {

constexpr int kAddress = 1;

QByteArray Bytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &Name, const QByteArray &Bytes) {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

// The meter of a simulator profile at address 1, answered in this process.
class TProfileMeter {
public:
  explicit TProfileMeter(const QString &Profile) {
    bank_.addSlave(kAddress);
    EXPECT_TRUE(ApplyMeterProfile(bank_, kAddress, Profile)) << Profile.toStdString();
  }
  // The reply to a read of holding registers, decoded by the window as from its port.
  void Answer(TDeviceWindow &Window, const TRegisterRead &Read) const {
    if (Read.Function != kReadHoldingRegisters) return;
    const QList<quint16> words = bank_.read(kAddress, Table::HoldingRegisters, Read.Start, Read.Count);
    Window.DecodeRegisters(Read.Start, QVector<uint16_t>(words.begin(), words.end()));
  }
  // A read request text as a window queues it ("01,03,01,30,00,25").
  void Answer(TDeviceWindow &Window, const QString &Request) const {
    const QStringList bytes = Request.split(QLatin1Char(','));
    if (bytes.size() != 6) return;
    const auto byte = [&bytes](int n) { return uint16_t(bytes[n].toUInt(nullptr, 16)); };
    if (byte(1) != kReadHoldingRegisters.Code()) return;
    Answer(Window, TRegisterRead{kReadHoldingRegisters, uint16_t(byte(2) << 8 | byte(3)), uint16_t(byte(4) << 8 | byte(5))});
  }

  // The meter's holding registers from Start.
  QList<quint16> Words(uint16_t Start, uint16_t Count) const {
    return bank_.read(kAddress, Table::HoldingRegisters, Start, Count);
  }
  // Words put into the meter's holding registers from Start.
  void Poke(uint16_t Start, const QList<quint16> &Words) { bank_.write(kAddress, Table::HoldingRegisters, Start, Words); }

private:
  MeterBank bank_;
};

// The window reads what connecting and opening every settings page of its
// model reads (twice: a reply that tells the firmware opens gated reads).
template <class TWindow> void ReadSettings(TWindow &Window, const TProfileMeter &Meter) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const QString &request : Window.Driver().ConnectRequests()) Meter.Answer(Window, request);
    for (const auto &page : Window.Driver().Family().Pages)
      if (page.Tree == TPageTree::Settings && HasModel(page.Models, Window.FamilyModel()))
        for (const auto block : page.OpenReads)
          if (const auto read = Window.Driver().Read(block)) Meter.Answer(Window, *read);
  }
}

// Why the write-all would not send what Window holds: its check's refusal,
// or a section it plans to send whose own check fails (it would be skipped
// with its message); empty when it would send every section it plans to.
template <class TWindow> QString WriteAllRefusal(TWindow &Window) {
  try {
    const TSettingsSend planned = Window.CheckAllSettings();
    for (const auto *section : Window.Driver().WriteAllSections()) {
      if (!planned.Sent.contains(section->Caption)) continue;
      for (const auto &check : section->Checks)
        if (!check.Passes(Window.Mirror())) return section->Caption + QStringLiteral(": its check fails");
    }
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// Text with Key's line in Section set to Value.
QByteArray WithValue(const QByteArray &Text, const QString &Section, const QString &Key, const QString &Value) {
  QStringList lines = QString::fromUtf8(Text).split(QStringLiteral("\r\n"));
  QString current;
  for (QString &line : lines) {
    if (line.startsWith(QLatin1Char('['))) current = line.mid(1, line.size() - 2);
    else if (current == Section && line.startsWith(Key + QLatin1Char('='))) line = Key + QLatin1Char('=') + Value;
  }
  return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// Every [section] and key of a parameter file's text, in file order.
std::vector<std::pair<QString, QString>> KeysOf(const QByteArray &Text) {
  std::vector<std::pair<QString, QString>> keys;
  QString section;
  for (const QString &line : QString::fromUtf8(Text).split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1Char('['))) section = line.mid(1, line.size() - 2);
    else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) keys.emplace_back(section, line.left(eq));
  }
  return keys;
}

// The keys of a parameter file's text that the table tries: every key, but
// of a run of keys that differ only in their numbers (one row placed for
// each record: a rule, a module, an input, a day schedule, a holiday) the
// first two and the last, which stand for the others.
std::vector<std::pair<QString, QString>> TriedKeys(const QByteArray &Text) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  const std::vector<std::pair<QString, QString>> keys = KeysOf(Text);
  std::map<QString, std::vector<size_t>> runs;
  for (size_t i = 0; i < keys.size(); ++i)
    runs[keys[i].first + QLatin1Char(']') + QString(keys[i].second).replace(digits, QStringLiteral("#"))].push_back(i);
  std::vector<bool> tried(keys.size(), false);
  for (const auto &[kind, run] : runs)
    for (size_t n = 0; n < run.size(); ++n) tried[run[n]] = n < 2 || n + 1 == run.size();
  std::vector<std::pair<QString, QString>> chosen;
  for (size_t i = 0; i < keys.size(); ++i)
    if (tried[i]) chosen.push_back(keys[i]);
  return chosen;
}

// The value of Key in Section of a parameter file's text.
QString ValueOf(const QByteArray &Text, const QString &Section, const QString &Key) {
  QString current;
  for (const QString &line : QString::fromUtf8(Text).split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1Char('['))) current = line.mid(1, line.size() - 2);
    else if (current == Section && line.startsWith(Key + QLatin1Char('='))) return line.mid(Key.size() + 1);
  }
  return {};
}

// A window of the model that read its meter's settings, exported them (to
// Valid) and imported that file.
template <class TWindow> QByteArray ReadAndExport(TWindow &Window, const TProfileMeter &Meter, const QString &Valid) {
  ReadSettings(Window, Meter);
  QFile::remove(Valid);
  Window.SaveParameterFile(Valid, false);
  EXPECT_NO_THROW(ImportParameterFile(Valid, [&](const TParameterReading &Import) { return Window.LoadParameterFile(Valid, Import); }));
  return Bytes(Valid);
}

// The refusal of an import of Text into Window; empty when it is taken.
template <class TWindow> QString ImportRefusal(TWindow &Window, const QByteArray &Text) {
  const QString file = TestDir() + QStringLiteral("/edited.pmt");
  [&] { ASSERT_NO_FATAL_FAILURE(Write(file, Text)); }();
  try {
    ImportParameterFile(file, [&](const TParameterReading &Import) { return Window.LoadParameterFile(file, Import); });
  } catch (const EParameterFileError &e) {
    return e.Message();
  }
  return {};
}

// The bad values each key is given in turn.
const QStringList &BadValues() {
  static const QStringList values{QString(),
                                  QStringLiteral("-1"),
                                  QStringLiteral("70000"),
                                  QStringLiteral("4294967296"),
                                  QStringLiteral("1.5"),
                                  QStringLiteral("abc"),
                                  QString(100, QLatin1Char('W'))};
  return values;
}

// A window of the model that read its meter, its export, and every bad
// value of every key imported into it: each refused, leaving the window's
// export as it was, or taken with nothing the write-all refuses (a text an
// export writes for words sent only as read goes back as the words the
// window read). The accepted values the write-all then refuses, one line
// each.
template <class TWindow> QStringList SlippedThrough(TWindow &Window, const QString &Profile) {
  const QString valid = TestDir() + QStringLiteral("/valid.pmt");
  const QByteArray exported = ReadAndExport(Window, TProfileMeter(Profile), valid);
  EXPECT_EQ(WriteAllRefusal(Window).toStdString(), "") << "the export of the meter as read";
  const TSettingsSend all = Window.CheckAllSettings();
  EXPECT_TRUE(all.LeftOut.isEmpty()) << all.LeftOut.join(", ").toStdString();

  QStringList slipped;
  // The window's export after a refusal, saved over the export it made
  // before: a window left as it was writes nothing (the file is replaced
  // only when its text changes).
  const QString after = TestDir() + QStringLiteral("/after.pmt");
  QFile::remove(after);
  QFile::copy(valid, after);
  for (const auto &[section, key] : TriedKeys(exported))
    for (const QString &value : BadValues()) {
      const QByteArray text = WithValue(exported, section, key, value);
      if (text == exported) continue;
      if (const QString refusal = ImportRefusal(Window, text); !refusal.isEmpty()) {
        Window.SaveParameterFile(after, false);
        if (Bytes(after) != exported) {
          ADD_FAILURE() << "a refused file changed the window: " << refusal.toStdString();
          QFile::remove(after);
          QFile::copy(valid, after);
        }
        continue;
      }
      if (const QString refusal = WriteAllRefusal(Window); !refusal.isEmpty())
        slipped << QStringLiteral("[%1] %2=\"%3\": %4").arg(section, key, value.left(12), refusal);
      ImportParameterFile(valid, [&](const TParameterReading &Import) { return Window.LoadParameterFile(valid, Import); });
    }
  return slipped;
}

template <class TWindow> void ExpectNoneSlipsThrough(int Model, const QString &Profile) {
  auto window = NewFamilyWindow<TWindow>(Model);
  const QStringList slipped = SlippedThrough(*window, Profile);
  EXPECT_TRUE(slipped.isEmpty()) << slipped.size() << " accepted:\n" << slipped.join('\n').toStdString();
}

TEST(ImportSendCheck, TheClassicFamily) {
  ExpectNoneSlipsThrough<TFormKelvroForm>(kmKelvro, QStringLiteral("kelvro"));
  ExpectNoneSlipsThrough<TFormKelvroForm>(kmKelvroPlus, QStringLiteral("kelvro-plus"));
}

TEST(ImportSendCheck, TheLFamily) {
  ExpectNoneSlipsThrough<TFormKelvroLForm>(kmKelvroPJ, QStringLiteral("kelvro-pj"));
  ExpectNoneSlipsThrough<TFormKelvroLForm>(kmKelvroPY, QStringLiteral("kelvro-py"));
}

// An empty setpoint or limit is the export of a single that is no number.
TEST(ImportSendCheck, TheQuvexFamily) {
  ExpectNoneSlipsThrough<TFormQuvex200Form>(kmQuvex220, QStringLiteral("quvex-220"));
  ExpectNoneSlipsThrough<TFormQuvex200Form>(kmQuvex240, QStringLiteral("quvex-240"));
}

TEST(ImportSendCheck, TheSJFamily) {
  ExpectNoneSlipsThrough<TFormKelvroSJForm>(sjKelvroSJ, QStringLiteral("kelvro-sj"));
  ExpectNoneSlipsThrough<TFormKelvroSJForm>(sjKelvroSG, QStringLiteral("kelvro-sg"));
}

TEST(ImportSendCheck, TheVQ) { ExpectNoneSlipsThrough<TFormKelvroVQForm>(vqVQ, QStringLiteral("kelvro-vq")); }
TEST(ImportSendCheck, TheVQD) { ExpectNoneSlipsThrough<TFormKelvroVQForm>(vqVQD, QStringLiteral("kelvro-vqd")); }
TEST(ImportSendCheck, TheVQT) { ExpectNoneSlipsThrough<TFormKelvroVQForm>(vqVQT, QStringLiteral("kelvro-vqt")); }
TEST(ImportSendCheck, TheVQF) { ExpectNoneSlipsThrough<TFormKelvroVQForm>(vqVQF, QStringLiteral("kelvro-vqf")); }

TEST(ImportSendCheck, TheXFamily) {
  for (const auto &[model, profile] : {std::pair{kmKelvroHU, "kelvro-hu"}, std::pair{kmKelvroHV, "kelvro-hv"},
                                       std::pair{kmKelvroHW, "kelvro-hw"}, std::pair{kmKelvroHZ, "kelvro-hz"}}) {
    TFormKelVroXForm window(nullptr, model);
    // No item chosen is the export of a demand method word of no single bit.
    const QStringList slipped = SlippedThrough(window, QString::fromLatin1(profile));
    EXPECT_TRUE(slipped.isEmpty()) << profile << ": " << slipped.size() << " accepted:\n"
                                   << slipped.join('\n').toStdString();
  }
}

// A file that holds values the write-all would refuse is refused at the
// import, naming the key, the value and why; the window keeps its values.
struct TRefusedEdit {
  QStringList Lines;    // "Key=Value" of the file edited
  QStringList Expected; // what the refusal says
};

// Text with each "Key=Value" of Lines set.
QByteArray Edited(const QByteArray &Text, const QStringList &Lines) {
  QByteArray edited = Text;
  for (const QString &line : Lines)
    for (const auto &[section, key] : KeysOf(Text))
      if (key == line.section(QLatin1Char('='), 0, 0))
        edited = WithValue(edited, section, key, line.section(QLatin1Char('='), 1));
  return edited;
}

template <class TWindow>
void ExpectRefused(TWindow &Window, const QString &Profile, const std::vector<TRefusedEdit> &Cases) {
  const QString valid = TestDir() + QStringLiteral("/valid.pmt");
  const QByteArray exported = ReadAndExport(Window, TProfileMeter(Profile), valid);
  for (const TRefusedEdit &edit : Cases) {
    const QString refusal = ImportRefusal(Window, Edited(exported, edit.Lines));
    for (const QString &expected : edit.Expected)
      EXPECT_TRUE(refusal.contains(expected)) << Profile.toStdString() << " " << edit.Lines.join(' ').toStdString()
                                              << ": " << refusal.toStdString();
    EXPECT_EQ(WriteAllRefusal(Window).toStdString(), "");
  }
  const QString after = TestDir() + QStringLiteral("/after.pmt");
  QFile::remove(after);
  Window.SaveParameterFile(after, false);
  EXPECT_TRUE(Bytes(after) == exported) << Profile.toStdString() << ": a refused file changed the window";
}

// The data log's list of Count registers of one word each, as a file holds it.
QString DataLogListOfOneWordRegisters(int Count) {
  QStringList entries;
  for (uint16_t reg = 0x4000; entries.size() < Count; ++reg)
    if (KelvroVQ::GetDataLogRegisterWidth(reg) == 1) entries << QStringLiteral("%1: R").arg(reg, 4, 16, QLatin1Char('0'));
  return entries.join(QLatin1Char(';')) + QLatin1Char(';');
}

TEST(ImportSendCheck, AValueTheWriteAllRefusesIsRefusedNamingItsKey) {
  auto py = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY);
  ExpectRefused(*py, QStringLiteral("kelvro-py"),
                {{{"VoltageWiring=-1"}, {"VoltageWiring=\"-1\"", "no item is chosen"}}});
  auto vq = NewFamilyWindow<TFormKelvroVQForm>(vqVQ);
  ExpectRefused(*vq, QStringLiteral("kelvro-vq"),
                {{{"AlarmRule1TargetValue="}, {"AlarmRule1TargetValue=\"\""}}, {{"MNet_IPAddr="}, {"MNet_IPAddr=\"\""}}});
  // A list of registers its count does not say (a list other than the one
  // read: that one goes back as read).
  auto vqd = NewFamilyWindow<TFormKelvroVQForm>(vqVQD);
  ExpectRefused(*vqd, QStringLiteral("kelvro-vqd"),
                {{{"Log1_DataLogSet=" + DataLogListOfOneWordRegisters(2), "Log1_Registers=1"},
                  {"Log1_Registers=\"1\"", SKelvroVQDataLogCountDisagrees.arg("Log1_DataLogSet")}}});
  // A count edited alone, beside the list as the meter answered it, on
  // every model with data logs: the count that goes out is the list's.
  for (const auto &[model, profile] :
       {std::pair{vqVQD, "kelvro-vqd"}, std::pair{vqVQT, "kelvro-vqt"}, std::pair{vqVQF, "kelvro-vqf"}}) {
    auto logs = NewFamilyWindow<TFormKelvroVQForm>(model);
    std::vector<TRefusedEdit> counts;
    for (const char *count : {"0", "2", "5", "114"})
      counts.push_back({{QStringLiteral("Log1_Registers=%1").arg(count)},
                        {QStringLiteral("Log1_Registers=\"%1\"").arg(count), SKelvroVQDataLogCountDisagrees.arg("Log1_DataLogSet")}});
    ExpectRefused(*logs, QString::fromLatin1(profile), counts);
  }
  auto sj = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  ExpectRefused(*sj, QStringLiteral("kelvro-sj"),
                {{{"HolidayCode1=-1"}, {"HolidayCode1=\"-1\"", STouHolidayCodeMissing}}});
}

// ---- Texts an export writes for words sent only as read --------------------
// Such a text edited into a window's file (Lines): Read, the window read
// every settings page of its meter on this connection, else none (the file
// is its first); Section, the write-all's section that holds the text;
// Skipped, its section's check fails (a data log's count the log cannot
// keep, whether or not its list has that length, as a count alone).
struct TAsReadEdit {
  QStringList Lines;
  QString Section;
  bool Read;
  bool Skipped = false;
};

// The writes among Requests (function 16) whose words are not the meter's: "start: words".
QStringList WritesOtherThan(const TProfileMeter &Meter, const QStringList &Requests) {
  QStringList differing;
  for (const QString &request : Requests) {
    const QStringList bytes = request.split(QLatin1Char(','));
    if (bytes.size() < 7 || bytes[1] != QLatin1String("10")) continue;
    const auto byte = [&bytes](qsizetype n) { return uint16_t(bytes[n].toUInt(nullptr, 16)); };
    const uint16_t start = uint16_t(byte(2) << 8 | byte(3)), count = uint16_t(byte(4) << 8 | byte(5));
    QList<quint16> words;
    for (qsizetype w = 0; w < count && 8 + 2 * w < bytes.size(); ++w) words << quint16(byte(7 + 2 * w) << 8 | byte(8 + 2 * w));
    if (words != Meter.Words(start, count)) differing << request;
  }
  return differing;
}

// The import takes each file, and the write-all agrees with it: nothing
// refuses the write-all; where the window read the words, the section goes
// with the words as the meter holds them (or, a check failing, is skipped
// with its message as any section whose check fails) and every other
// section goes too; where it did not, the section is left out as one to
// be read first.
template <class TWindow>
void ExpectImportAndSendAgree(const std::function<std::unique_ptr<TWindow>()> &NewWindow, const QString &Profile,
                              const std::vector<TAsReadEdit> &Edits) {
  const TProfileMeter meter(Profile);
  const QString valid = TestDir() + QStringLiteral("/valid.pmt");
  const QByteArray exported = ReadAndExport(*NewWindow(), meter, valid);
  for (const TAsReadEdit &edit : Edits) {
    SCOPED_TRACE((Profile + QLatin1Char(' ') + edit.Lines.join(' ').left(60) + (edit.Read ? " read" : " unread")).toStdString());
    const auto window = NewWindow();
    if (edit.Read) ReadSettings(*window, meter);
    EXPECT_EQ(ImportRefusal(*window, Edited(exported, edit.Lines)).toStdString(), "");
    TSettingsSend planned;
    try {
      planned = window->CheckAllSettings();
    } catch (const std::exception &e) {
      ADD_FAILURE() << "the write-all refused: " << e.what();
      continue;
    }
    if (!edit.Read) {
      EXPECT_TRUE(planned.Unread.contains(edit.Section)) << planned.Unread.join(", ").toStdString();
      EXPECT_FALSE(planned.Sent.contains(edit.Section));
      continue;
    }
    EXPECT_EQ(planned.LeftOut + planned.Unread, QStringList()) << "every section the window read goes";
    const auto &driver = window->Driver();
    const auto sections = driver.WriteAllSections();
    const auto section = std::find_if(sections.begin(), sections.end(), [&edit](const auto *Section) {
      return Section->Caption == edit.Section;
    });
    ASSERT_NE(section, sections.end()) << edit.Section.toStdString();
    const bool checked = std::all_of((*section)->Checks.begin(), (*section)->Checks.end(),
                                     [&window](const auto &Check) { return Check.Passes(window->Mirror()); });
    EXPECT_EQ(checked, !edit.Skipped);
    if (!checked) continue;
    const auto ratios = driver.WriteRatios(window->Mirror(), driver.WriteAllSendsScaling(window->Mirror()));
    const std::optional<QStringList> requests = driver.SectionWrites(**section, window->Mirror(), nullptr, ratios);
    ASSERT_TRUE(requests.has_value());
    EXPECT_EQ(WritesOtherThan(meter, *requests), QStringList()) << "the words go as read";
  }
}

// An empty single (a setpoint or limit that is no number), the -X's -1 of
// a demand method, a data log's count above what a log keeps (its header
// byte, 116 beside a list of 116 registers, or 117 beside the list as read).
TEST(ImportSendCheck, AnExportsTextOfWordsSentOnlyAsReadIsSentAsReadOrLeftOutToBeRead) {
  const auto quvex = [](int Model) {
    return std::function<std::unique_ptr<TFormQuvex200Form>()>([Model] { return NewFamilyWindow<TFormQuvex200Form>(Model); });
  };
  ExpectImportAndSendAgree(quvex(kmQuvex220), QStringLiteral("quvex-220"),
                           {{{"LowLimit="}, "General", true},
                            {{"HighLimit="}, "General", true},
                            {{"AlarmSetpoint="}, "General", true},
                            {{"LowLimit="}, "General", false},
                            {{"AlarmSetpoint="}, "General", false}});
  ExpectImportAndSendAgree(quvex(kmQuvex240), QStringLiteral("quvex-240"),
                           {{{"RO1AlarmSetpoint="}, "General", true},
                            {{"RO2AlarmSetpoint="}, "General", true},
                            {{"RO1AlarmSetpoint="}, "General", false},
                            {{"RO2AlarmSetpoint="}, "General", false}});
  for (const auto &[model, profile] : {std::pair{kmKelvroHU, "kelvro-hu"}, std::pair{kmKelvroHV, "kelvro-hv"},
                                       std::pair{kmKelvroHW, "kelvro-hw"}, std::pair{kmKelvroHZ, "kelvro-hz"}})
    ExpectImportAndSendAgree(
        std::function<std::unique_ptr<TFormKelVroXForm>()>(
            [model = model] { return std::make_unique<TFormKelVroXForm>(nullptr, model); }),
        QString::fromLatin1(profile),
        {{{"DemandCalculationMethod=-1"}, "Demand", true}, {{"DemandCalculationMethod=-1"}, "Demand", false}});
  const QString list = DataLogListOfOneWordRegisters(116);
  ExpectImportAndSendAgree(
      std::function<std::unique_ptr<TFormKelvroVQForm>()>([] { return NewFamilyWindow<TFormKelvroVQForm>(vqVQD); }),
      QStringLiteral("kelvro-vqd"),
      {{{"Log2_DataLogSet=" + list, "Log2_Registers=116"}, "Power Meter > Data Log 2", true, true},
       {{"Log1_Registers=117"}, "Power Meter > Data Log 1", true, true},
       {{"Log1_DataLogSet=" + list, "Log1_Registers=116"}, "Power Meter > Data Log 1", false},
       {{"Log1_Registers=255"}, "Power Meter > Data Log 1", false}});
}

// A list with no item chosen goes to the meter where its register has a
// word for none (the VQ's demand method counts from 1: -1 sends 0), and
// where the window holds the word it came from: the -X's demand method of
// a word of no single bit exports as -1 and goes back as that word, so the
// window that read it takes its file and sends it; another window, which
// read another word, takes the file too and sends the word it read.
TEST(ImportSendCheck, NoItemChosenIsTakenWhereTheWriteAllSendsIt) {
  auto vq = NewFamilyWindow<TFormKelvroVQForm>(vqVQ);
  const QString valid = TestDir() + QStringLiteral("/valid.pmt");
  const QByteArray exported = ReadAndExport(*vq, TProfileMeter(QStringLiteral("kelvro-vq")), valid);
  EXPECT_EQ(ImportRefusal(*vq, WithValue(exported, QStringLiteral("KelVroVQ"), QStringLiteral("DemandCalculationMethod"),
                                         QStringLiteral("-1")))
                .toStdString(),
            "");
  EXPECT_EQ(WriteAllRefusal(*vq).toStdString(), "");

  TFormKelVroXForm read(nullptr, kmKelvroHZ);
  TProfileMeter meter(QStringLiteral("kelvro-hz"));
  meter.Poke(read.Driver().Read(TKelVroXBlock::DemandSettings)->Start + 5, {0x0003});
  const QByteArray noMethod = ReadAndExport(read, meter, valid);
  ASSERT_EQ(ValueOf(noMethod, QStringLiteral("KelVro-X"), QStringLiteral("DemandCalculationMethod")), "-1");
  EXPECT_EQ(ImportRefusal(read, noMethod).toStdString(), "");
  EXPECT_EQ(WriteAllRefusal(read).toStdString(), "");

  TFormKelVroXForm other(nullptr, kmKelvroHZ);
  ReadAndExport(other, TProfileMeter(QStringLiteral("kelvro-hz")), TestDir() + QStringLiteral("/other.pmt"));
  EXPECT_EQ(ImportRefusal(other, noMethod).toStdString(), "");
  EXPECT_EQ(WriteAllRefusal(other).toStdString(), "");
}

// ---- A meter's own export in another window of its model ---------------------
// The window reads what connecting and opening its General settings page reads.
template <class TWindow> void ReadGeneral(TWindow &Window, const TProfileMeter &Meter) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const QString &request : Window.Driver().ConnectRequests()) Meter.Answer(Window, request);
    for (const auto &page : Window.Driver().Family().Pages)
      if (page.Tree == TPageTree::Settings && HasModel(page.Models, Window.FamilyModel()) &&
          page.Path.endsWith(QStringLiteral("General")))
        for (const auto block : page.OpenReads)
          if (const auto read = Window.Driver().Read(block)) Meter.Answer(Window, *read);
  }
}

// What the write-all says it does not send of what Window holds: its
// refusal (WriteAllRefusal), else the sections it leaves out unread.
template <class TWindow> QString NotSent(TWindow &Window) {
  if (const QString refusal = WriteAllRefusal(Window); !refusal.isEmpty()) return refusal;
  return QStringLiteral("unread: ") + Window.CheckAllSettings().Unread.join(QStringLiteral(", "));
}

// Words a meter holds that its export writes as a text which only the
// window that read them can send (as it read them).
struct TOwnWords {
  QString Profile;
  uint16_t Start; // the words put into the meter's registers from Start
  QList<quint16> Words;
  QString Section; // of the parameter file
  QString Key;
  QString Exported; // the key's text in the export
  QString Unread;   // the section another window leaves out to be read first; empty: it sends its own words
};

// The meter's export, imported by the window that wrote it, goes back as
// read; imported by a window of the model that read only General of a
// meter of the profile, it is taken, and the write-all there refuses
// nothing: it sends the words that window read, or leaves the section out
// as one to be read first.
template <class TWindow>
void ExpectOwnExportTakenByAnotherWindow(const std::function<std::unique_ptr<TWindow>()> &NewWindow,
                                         const TOwnWords &Own) {
  SCOPED_TRACE((Own.Profile + QLatin1Char(' ') + Own.Key).toStdString());
  const QString own = TestDir() + QStringLiteral("/own.pmt");
  TProfileMeter meter(Own.Profile);
  meter.Poke(Own.Start, Own.Words);
  const auto writer = NewWindow();
  const QByteArray exported = ReadAndExport(*writer, meter, own);
  ASSERT_EQ(ValueOf(exported, Own.Section, Own.Key).toStdString(), Own.Exported.toStdString());
  EXPECT_EQ(ImportRefusal(*writer, exported).toStdString(), "");
  EXPECT_EQ(NotSent(*writer).toStdString(), "unread: ") << "the writing window sends the words back as read";

  const auto other = NewWindow();
  ReadGeneral(*other, TProfileMeter(Own.Profile));
  EXPECT_EQ(ImportRefusal(*other, exported).toStdString(), "");
  const QString notSent = NotSent(*other);
  if (Own.Unread.isEmpty()) EXPECT_EQ(notSent.toStdString(), "unread: ");
  else EXPECT_TRUE(notSent.startsWith("unread: ") && notSent.contains(Own.Unread)) << notSent.toStdString();
}

TEST(ImportSendCheck, AMetersOwnExportIsTakenByAnotherWindowOfItsModel) {
  // A data log's count byte above what a log keeps, beside its list of three registers.
  ExpectOwnExportTakenByAnotherWindow<TFormKelvroVQForm>(
      [] { return NewFamilyWindow<TFormKelvroVQForm>(vqVQD); },
      {"kelvro-vqd", 0x1100, {0x8001}, "KelvroVQD", "Log1_Registers", "128", "Power Meter > Data Log 1"});
  // A low limit that is no number (a NaN single).
  ExpectOwnExportTakenByAnotherWindow<TFormQuvex200Form>(
      [] { return NewFamilyWindow<TFormQuvex200Form>(kmQuvex220); },
      {"quvex-220", 0x0111, {0xFFFE, 0x0000}, "Ortan", "LowLimit", "", ""});
  // A CT1 word of 0: the setpoints convert at no ratio (the -X's below).
  ExpectOwnExportTakenByAnotherWindow<TFormKelvroForm>(
      [] { return NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus); },
      {"kelvro-plus", 0x0108, {0x0000}, "KelVro", "AlarmRule2TargetValue", "0.000", "Alarm"});
  ExpectOwnExportTakenByAnotherWindow<TFormKelvroLForm>(
      [] { return NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY); },
      {"kelvro-py", 0x0108, {0x0000}, "KelVro-L", "DO2AlarmSetpoint", "0.000", "Digital I/O"});
  ExpectOwnExportTakenByAnotherWindow<TFormKelvroSJForm>(
      [] { return NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ); },
      {"kelvro-sj", 0x0108, {0x0000}, "KelVro-SJ", "DO1AlarmSetpoint", "0.000", "Digital I/O"});
  for (const int model : {kmKelvroHU, kmKelvroHW, kmKelvroHZ}) {
    const auto x = [model] { return std::make_unique<TFormKelVroXForm>(nullptr, model); };
    const QString profile = QStringLiteral("kelvro-h") + QLatin1Char(model == kmKelvroHU   ? 'u'
                                                                      : model == kmKelvroHW ? 'w'
                                                                                            : 'z');
    // A demand method word of no single bit.
    ExpectOwnExportTakenByAnotherWindow<TFormKelVroXForm>(
        x, {profile, uint16_t(x()->Driver().Read(TKelVroXBlock::DemandSettings)->Start + 5), {0x0003}, "KelVro-X",
            "DemandCalculationMethod", "-1", "Demand"});
    // A CT1 word of 0: the setpoints convert at no ratio.
    if (model != kmKelvroHU)
      ExpectOwnExportTakenByAnotherWindow<TFormKelVroXForm>(
          x, {profile, 0x1008, {0x0000}, "KelVro-X", "AlarmRule2TargetValue", "-0.000", "Alarm"});
  }
}


} // namespace
} // namespace ImportSendCheckTest
