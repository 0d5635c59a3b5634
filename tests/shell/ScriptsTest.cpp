// The README's two commands on a copy of the scripts whose tools are stand-ins
// (cmake, ctest, the package check, the program and the simulator record what
// they are asked and return): every build they run takes its number of jobs
// from PELORA_JOBS, one job per CPU without it, and the README names that
// variable.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr int kScriptLimitMs = 60000;

class ScriptsTest : public testing::Test {
protected:
  void SetUp() override {
    root_ = TestDir() + "/root";
    tools_ = TestDir() + "/tools";
    ASSERT_TRUE(QDir().mkpath(root_ + "/scripts"));
    ASSERT_TRUE(QDir().mkpath(root_ + "/build/sim"));
    ASSERT_TRUE(QDir().mkpath(tools_));
    const QDir scripts(QStringLiteral(PELORA_SOURCE_DIR "/scripts"));
    for (const QString &name : scripts.entryList({"*.sh"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(scripts.filePath(name), root_ + "/scripts/" + name)) << name.toStdString();
    // Nothing is installed, built or started: each stand-in notes its arguments.
    const QString note = QStringLiteral("#!/bin/bash\necho \"%1 $*\" >> \"%2\"\n").arg(QStringLiteral("%1"), Log());
    WriteTool(root_ + "/scripts/deps.sh", note.arg("deps"));
    WriteTool(root_ + "/build/pelora", note.arg("pelora"));
    // The simulator runs until run.sh stops it, as the real one does.
    WriteTool(root_ + "/build/sim/pelora-sim", note.arg("pelora-sim") + "exec sleep 60\n");
    WriteTool(tools_ + "/ctest", note.arg("ctest"));
    // cmake also makes the folder it configures, as the scripts then enter it.
    WriteTool(tools_ + "/cmake", note.arg("cmake") + "prev=\nfor a in \"$@\"; do [ \"$prev\" = -B ] && mkdir -p "
                                                     "\"$a\"; prev=$a; done\nexit 0\n");
  }

  QString Log() const { return TestDir() + "/calls.log"; }

  static void WriteTool(const QString &Path, const QString &Text) {
    QFile::remove(Path);
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    file.write(Text.toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  }

  // Runs a copied script with Jobs as PELORA_JOBS (unset when empty); the
  // job counts of the builds it ran, in order.
  QStringList BuildJobs(const QString &Script, const QString &Jobs) {
    QFile::remove(Log());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", tools_ + ":" + env.value("PATH"));
    env.remove("PELORA_JOBS");
    if (!Jobs.isEmpty()) env.insert("PELORA_JOBS", Jobs);
    // run.sh starts the program only where it can show its window.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("bash", {root_ + "/scripts/" + Script});
    EXPECT_TRUE(process.waitForFinished(kScriptLimitMs));
    EXPECT_EQ(process.exitCode(), 0) << Script.toStdString() << ": " << process.readAll().toStdString();
    QFile log(Log());
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList jobs;
    const QRegularExpression build(QStringLiteral("^cmake --build .* -j (\\S+)"));
    for (const QString &line : QString::fromUtf8(log.readAll()).split('\n'))
      if (const QRegularExpressionMatch m = build.match(line); m.hasMatch()) jobs << m.captured(1);
    return jobs;
  }

  QString root_, tools_;
};

TEST_F(ScriptsTest, EveryBuildOfRunAndTestTakesItsJobsFromPeloraJobs) {
  QProcess nproc;
  nproc.start("nproc", {});
  ASSERT_TRUE(nproc.waitForFinished(kScriptLimitMs));
  const QString cpus = QString::fromLatin1(nproc.readAllStandardOutput()).trimmed();
  struct Case {
    const char *script;
    int builds; // the program's build; test.sh also the sanitizer build
  };
  for (const Case &c : {Case{"run.sh", 1}, Case{"test.sh", 2}}) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(BuildJobs(c.script, "3"), QStringList(c.builds, "3"));
    EXPECT_EQ(BuildJobs(c.script, QString()), QStringList(c.builds, cpus));
  }
}

// Without a display the program could only abort once the install and the
// build are done: run.sh says so before it installs or builds anything.
TEST_F(ScriptsTest, RunStopsBeforeInstallingWhenThereIsNoDisplay) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", tools_ + ":" + env.value("PATH"));
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  process.setProcessEnvironment(env);
  process.start("bash", {root_ + "/scripts/run.sh"});
  ASSERT_TRUE(process.waitForFinished(kScriptLimitMs));
  EXPECT_NE(process.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("no graphical display"));
  EXPECT_FALSE(QFile::exists(Log())) << "nothing was installed, built or started";
}

TEST_F(ScriptsTest, TheReadmeNamesTheJobsVariableAndNoPlatformItIsNotBuiltFor) {
  QFile readme(QStringLiteral(PELORA_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  EXPECT_TRUE(text.contains("`PELORA_JOBS`"));
  EXPECT_FALSE(text.contains("Windows"));
}

} // namespace
