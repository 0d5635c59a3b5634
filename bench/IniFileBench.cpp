// Parameter files: loading one (read the file, then every key by name, as a
// device window's parameter keys do) and saving one (open the file, write
// every key, write the file), for a section of 650 and of 1,300 keys, the
// size of the largest families' files. The cost should grow with the number
// of keys, so the 1,300-key case takes about twice the 650-key one.
//
// A full VQT file (the committed file of every section with the pulse- and
// analog-input sections added: 1,226 keys) loaded and saved by a VQ window
// through its key tables, beside a plain TMemIniFile load and save of the
// same keys of the same file: the tables should cost at most half again.
// The same for an SJ file (the committed file typed from its key tables:
// 797 keys in two sections) through an SJ window: at most twice the plain
// load and save.
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/frmKelvroVQForm.h"
#include "platform/TMemIniFile.h"
#include "support/PageIndexUI.h"
#include "WidgetBenchMain.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

const QString kSection = QStringLiteral("Parameters");

// Key names alike in their first letters, as a family's numbered records are.
QStringList KeyNames(int Count) {
  QStringList names;
  for (int i = 0; i < Count; ++i) names.append(QStringLiteral("AlarmRule%1Setpoint").arg(i));
  return names;
}

QString ParameterFile(const QTemporaryDir &Dir, const QStringList &Keys) {
  const QString path = QDir(Dir.path()).filePath(QStringLiteral("Bench.pmt"));
  TMemIniFile ini(path);
  for (int i = 0; i < Keys.size(); ++i) ini.WriteInteger(kSection, Keys[i], i);
  ini.UpdateFile();
  return path;
}

void BM_LoadParameterFile(benchmark::State &State) {
  QTemporaryDir dir;
  const QStringList keys = KeyNames(static_cast<int>(State.range(0)));
  const QString path = ParameterFile(dir, keys);
  for (auto _ : State) {
    const TMemIniFile ini(path);
    long sum = 0;
    for (const QString &key : keys) sum += ini.ReadInteger(kSection, key, 0);
    benchmark::DoNotOptimize(sum);
  }
}

// Each save changes every value, so the file is really written each time.
void BM_SaveParameterFile(benchmark::State &State) {
  QTemporaryDir dir;
  const QStringList keys = KeyNames(static_cast<int>(State.range(0)));
  const QString path = ParameterFile(dir, keys);
  int round = 0;
  for (auto _ : State) {
    ++round;
    TMemIniFile ini(path);
    for (int i = 0; i < keys.size(); ++i) ini.WriteInteger(kSection, keys[i], i + round);
    benchmark::DoNotOptimize(ini.UpdateFile());
  }
}

// ---- A full VQT file ------------------------------------------------------------

const QStringList kVQSections{QStringLiteral("KelvroVQD"), QStringLiteral("KelvroVQT"), QStringLiteral("KelVro-SJ"),
                              QStringLiteral("KelvroVQF")};

// The committed file of every section, with the 112 pulse-input and 20
// analog-input keys after it.
QString VQTFile(const QTemporaryDir &Dir) {
  const QString path = QDir(Dir.path()).filePath(QStringLiteral("VQT.pmt"));
  QFile::copy(QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/KelvroVQT-every-section.pmt"), path);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TMemIniFile ini(path);
  for (int i = 1; i <= 28; ++i)
    for (const char *field : {"_Name", "_Category", "_Unit", "_Ratio"})
      ini.WriteString(QStringLiteral("KelVroVQ_PulseInput"), QStringLiteral("PI%1").arg(i) + field, QStringLiteral("1"));
  for (int i = 1; i <= 4; ++i)
    for (const char *field : {"_Name", "_Category", "_Unit", "_Ratio", "_Offset"})
      ini.WriteString(QStringLiteral("KelVroVQ_AnalogInput"), QStringLiteral("AI%1").arg(i) + field, QStringLiteral("0"));
  ini.UpdateFile();
  return path;
}

// The keys of Sections, as the plain load and save read and write them.
QList<QPair<QString, QString>> PlainKeys(const QString &Path, const QStringList &Sections) {
  const TMemIniFile ini(Path);
  QList<QPair<QString, QString>> keys;
  for (const QString &section : Sections)
    for (const QString &key : ini.ReadSection(section)) keys.append({section, key});
  return keys;
}

// Reads every key of Sections by name.
void PlainLoad(benchmark::State &State, const QString &Path, const QStringList &Sections) {
  const QList<QPair<QString, QString>> keys = PlainKeys(Path, Sections);
  for (auto _ : State) {
    const TMemIniFile ini(Path);
    qsizetype length = 0;
    for (const auto &[section, key] : keys) length += ini.ReadString(section, key, QString()).size();
    benchmark::DoNotOptimize(length);
  }
  State.counters["keys"] = double(keys.size());
}

// Writes every key of Sections; each save changes one value, so the file is really written each time.
void PlainSave(benchmark::State &State, const QString &Path, const QStringList &Sections) {
  const QList<QPair<QString, QString>> keys = PlainKeys(Path, Sections);
  QStringList values;
  {
    const TMemIniFile ini(Path);
    for (const auto &[section, key] : keys) values.append(ini.ReadString(section, key, QString()));
  }
  int round = 0;
  for (auto _ : State) {
    values[0] = QString::number(++round % 10000);
    TMemIniFile ini(Path);
    ini.SetOwnerOnly(true);
    for (qsizetype i = 0; i < keys.size(); ++i) ini.WriteString(keys[i].first, keys[i].second, values[i]);
    benchmark::DoNotOptimize(ini.UpdateFile());
  }
}

// Loads Path into a window of W and Model through its key tables.
template <class W> void TablesLoad(benchmark::State &State, const QString &Path, int Model, const QStringList &Sections) {
  W window(nullptr, Model, PageIndexUIClass());
  for (auto _ : State) benchmark::DoNotOptimize(window.LoadParameterFile(Path));
  State.counters["keys"] = double(PlainKeys(Path, Sections).size());
}

// Saves the window's settings over Path; each save changes the password, so the file is really written each time.
template <class W> void TablesSave(benchmark::State &State, const QString &Path, int Model) {
  W window(nullptr, Model, PageIndexUIClass());
  window.LoadParameterFile(Path);
  int round = 0;
  for (auto _ : State) {
    window.General.Password = QString::number(++round % 10000);
    window.SaveParameterFile(Path, false);
  }
}

// ---- An SJ file ------------------------------------------------------------------

const QStringList kSJSections{QStringLiteral("KelVro-SJ"), QStringLiteral("KelVroSJ_PulseInput")};

QString SJFile(const QTemporaryDir &Dir) {
  const QString path = QDir(Dir.path()).filePath(QStringLiteral("SJ.pmt"));
  QFile::copy(QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/KelvroSJ-fixed.pmt"), path);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return path;
}

// The four benchmarks of a family's file, File's copy (keys in Sections)
// loaded and saved through the key tables of a W window of Model and plain:
// BM_<Family>LoadThroughKeyTables, BM_<Family>LoadPlain,
// BM_<Family>SaveThroughKeyTables, BM_<Family>SavePlain.
template <class W>
void RegisterFileBenchmarks(const std::string &Family, QString (*File)(const QTemporaryDir &), int Model,
                            const QStringList &Sections) {
  const auto add = [&](const char *What, std::function<void(benchmark::State &, const QString &)> Run) {
    benchmark::RegisterBenchmark(("BM_" + Family + What).c_str(),
                                 [File, Run](benchmark::State &State) {
                                   QTemporaryDir dir;
                                   Run(State, File(dir));
                                 })
        ->Unit(benchmark::kMillisecond);
  };
  add("LoadThroughKeyTables", [=](benchmark::State &State, const QString &Path) {
    TablesLoad<W>(State, Path, Model, Sections);
  });
  add("LoadPlain", [=](benchmark::State &State, const QString &Path) { PlainLoad(State, Path, Sections); });
  add("SaveThroughKeyTables", [=](benchmark::State &State, const QString &Path) { TablesSave<W>(State, Path, Model); });
  add("SavePlain", [=](benchmark::State &State, const QString &Path) { PlainSave(State, Path, Sections); });
}

void RegisterFamilyFileBenchmarks() {
  RegisterFileBenchmarks<TFormKelvroVQForm>("VQ", VQTFile, vqVQT, kVQSections);
  RegisterFileBenchmarks<TFormKelvroSJForm>("SJ", SJFile, sjKelvroSJ, kSJSections);
}

} // namespace

BENCHMARK(BM_LoadParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  // The VQ and SJ windows are widgets.
  return RunWidgetBenchmarks(argc, argv, TBenchPlatform::OffscreenUnlessSet, [] {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RegisterFamilyFileBenchmarks();
  });
}
