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
#include "families/vq/frmKelvroVQForm.h"
#include "platform/TMemIniFile.h"
#include "support/PageIndexUI.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

// The keys of the VQ window's sections, as the plain load and save read and write them.
QList<QPair<QString, QString>> VQKeys(const QString &Path) {
  const TMemIniFile ini(Path);
  QList<QPair<QString, QString>> keys;
  for (const QString &section : kVQSections)
    for (const QString &key : ini.ReadSection(section)) keys.append({section, key});
  return keys;
}

void BM_VQLoadThroughKeyTables(benchmark::State &State) {
  QTemporaryDir dir;
  const QString path = VQTFile(dir);
  TFormKelvroVQForm window(nullptr, vqVQT, PageIndexUIClass());
  for (auto _ : State) benchmark::DoNotOptimize(window.LoadParameterFile(path));
  State.counters["keys"] = double(VQKeys(path).size());
}

void BM_VQLoadPlain(benchmark::State &State) {
  QTemporaryDir dir;
  const QString path = VQTFile(dir);
  const QList<QPair<QString, QString>> keys = VQKeys(path);
  for (auto _ : State) {
    const TMemIniFile ini(path);
    qsizetype length = 0;
    for (const auto &[section, key] : keys) length += ini.ReadString(section, key, QString()).size();
    benchmark::DoNotOptimize(length);
  }
}

// Each save changes one value, so the file is really written each time.
void BM_VQSaveThroughKeyTables(benchmark::State &State) {
  QTemporaryDir dir;
  const QString path = VQTFile(dir);
  TFormKelvroVQForm window(nullptr, vqVQT, PageIndexUIClass());
  window.LoadParameterFile(path);
  int round = 0;
  for (auto _ : State) {
    window.General.Password = QString::number(++round % 10000);
    window.SaveParameterFile(path, false);
  }
}

void BM_VQSavePlain(benchmark::State &State) {
  QTemporaryDir dir;
  const QString path = VQTFile(dir);
  const QList<QPair<QString, QString>> keys = VQKeys(path);
  QStringList values;
  {
    const TMemIniFile ini(path);
    for (const auto &[section, key] : keys) values.append(ini.ReadString(section, key, QString()));
  }
  int round = 0;
  for (auto _ : State) {
    values[0] = QString::number(++round % 10000);
    TMemIniFile ini(path);
    ini.SetOwnerOnly(true);
    for (qsizetype i = 0; i < keys.size(); ++i) ini.WriteString(keys[i].first, keys[i].second, values[i]);
    benchmark::DoNotOptimize(ini.UpdateFile());
  }
}

} // namespace

BENCHMARK(BM_LoadParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VQLoadThroughKeyTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VQLoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VQSaveThroughKeyTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VQSavePlain)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  // The VQ window is a widget.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
