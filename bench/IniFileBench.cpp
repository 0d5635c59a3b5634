// Parameter files: loading one (read the file, then every key by name, as a
// device window's parameter keys do) and saving one (open the file, write
// every key, write the file), for a section of 650 and of 1,300 keys, the
// size of the largest families' files. The cost should grow with the number
// of keys, so the 1,300-key case takes about twice the 650-key one.
#include "platform/TMemIniFile.h"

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

} // namespace

BENCHMARK(BM_LoadParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveParameterFile)->Arg(650)->Arg(1300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
