/*
 * Exercises an INI store that loads its text on construction, answers reads and writes from
 * memory, and goes back to disk through UpdateFile, whose result says whether the file was
 * written. Tests either put raw bytes on disk and then construct the object, in that order, or
 * feed it lines through SetStrings and skip the disk. What was saved is checked from outside, by a
 * second object or by the bytes themselves. The objects of a test usually meet at one shared path
 * in the test directory, so scopes and the order of writes decide what a later load finds.
 */
#include "platform/TMemIniFile.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Gives the same path on each call within a test, so a second object built on it loads what the
// first one saved.
QString IniPath() { return QDir(TestDir()).filePath(QStringLiteral("Pelora.ini")); }

// Opening WriteOnly truncates, so the file holds exactly these bytes. The stream is flushed and
// closed by the destructor before the caller goes on. A failed ASSERT leaves only this helper, not
// the test that called it, which is also why it returns void.
void WriteBytes(const QString &Path, const QByteArray &Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

// A file that cannot be opened gives an empty array, just as an empty file does, so compare with
// content that is not empty.
QByteArray ReadBytes(const QString &Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the file's modification time well into the past, so a rewrite shows.
QDateTime AgeFile(const QString &Path) {
  const QDateTime old = QDateTime::currentDateTime().addDays(-3).addMSecs(-123);
  QFile file(Path);
  // The file must be open for setFileTime to work. ReadWrite keeps the content, where WriteOnly
  // would truncate it.
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
  EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  file.close();
  // Returns the time as the file system stored it, not the one asked for: a coarser clock may have
  // rounded it, and callers compare for exact equality.
  return QFileInfo(Path).lastModified();
}

} // namespace

TEST(TMemIniFileTest, ValuesRoundTripThroughTheFile) {
  {
    // The block ends the writer's life before the reader is built, so the values below can only
    // come from the file.
    TMemIniFile ini(IniPath());
    ini.WriteString(QStringLiteral("Meter_1"), QStringLiteral("DevMemo"), QStringLiteral("Pump east \u00B0C \u03A9"));
    ini.WriteInteger(QStringLiteral("Meter_1"), QStringLiteral("DevAddr"), -247);
    ini.WriteBool(QStringLiteral("Comm"), QStringLiteral("PasswordAlways"), true);
    ini.WriteBool(QStringLiteral("Comm"), QStringLiteral("MultiwindowRefresh"), false);
    EXPECT_TRUE(ini.UpdateFile());
  }
  const TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString(QStringLiteral("Meter_1"), QStringLiteral("DevMemo"), QString()),
            QStringLiteral("Pump east \u00B0C \u03A9"));
  // Each default differs from the stored value, here 0 against -247, so a reader that fell back to
  // its default would fail the check.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Meter_1"), QStringLiteral("DevAddr"), 0), -247);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Comm"), QStringLiteral("PasswordAlways"), false));
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Comm"), QStringLiteral("MultiwindowRefresh"), true));
}

TEST(TMemIniFileTest, ReadersFallBackToTheDefault) {
  TMemIniFile ini(IniPath());
  // The lines go straight into memory. One section holds each spelling of a number that the three
  // readers must accept or turn down.
  ini.SetStrings({QStringLiteral("[S]"), QStringLiteral("One=1"), QStringLiteral("Zero=0"), QStringLiteral("Two=2"),
                  QStringLiteral("Word=yes"), QStringLiteral("Empty="), QStringLiteral("Hex=0x1F"),
                  QStringLiteral("Real=12.5"), QStringLiteral("Comma=12,5"), QStringLiteral("Exp=1e-05"),
                  QStringLiteral("Big=99999999999"), QStringLiteral("Dollar=$1F"), QStringLiteral("DollarLower=$ff"),
                  QStringLiteral("DollarOnly=$"), QStringLiteral("DollarSigned=$+5"), QStringLiteral("DollarBad=$1G"),
                  QStringLiteral("HexUpper=0X10")});
  // One row runs the same key through all three readers. The default -1 marks a refused number,
  // which works because no accepted value in the table is -1.
  struct Case {
    const char *key;
    bool boolean;        // read with default false
    int integer;         // read with default -1
    double real;         // read with default -1
  };
  // A boolean is true for an integer other than 0, so Two reads true, while text that is no
  // integer gives the default. Both 0x1F and $1F are 1*16+15 = 31, but not a real. A comma serves
  // as decimal point for reals only. Big exceeds the int limit of 2147483647, so only the real
  // holds it. $1G is refused as a whole instead of being read as 1, and a sign after the dollar is
  // refused too.
  const Case cases[] = {
      {"One", true, 1, 1},      {"Zero", false, 0, 0},      {"Two", true, 2, 2},
      {"Word", false, -1, -1},  {"Empty", false, -1, -1},   {"Hex", true, 31, -1},
      {"Real", false, -1, 12.5}, {"Comma", false, -1, 12.5}, {"Exp", false, -1, 1e-5},
      {"Big", false, -1, 99999999999.0}, {"Missing", false, -1, -1},
      {"Dollar", true, 31, -1}, {"DollarLower", true, 255, -1}, {"DollarOnly", false, -1, -1},
      {"DollarSigned", false, -1, -1}, {"DollarBad", false, -1, -1}, {"HexUpper", true, 16, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), key, false), c.boolean);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), key, -1), c.integer);
    // RealOf works on text, not on a key, and yields no value for text it refuses. A missing key
    // arrives here as a null string and so ends as -1.
    EXPECT_DOUBLE_EQ(TMemIniFile::RealOf(ini.ReadString(QStringLiteral("S"), key, QString())).value_or(-1), c.real);
  }
  // A missing value reads true when that is the default.
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Word"), true));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("NoSection"), QStringLiteral("One"), true));
  EXPECT_EQ(ini.ReadString(QStringLiteral("NoSection"), QStringLiteral("One"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(TMemIniFileTest, SectionsAndKeysIgnoreCase) {
  TMemIniFile ini(IniPath());
  ini.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 1);
  ini.WriteInteger(QStringLiteral("COMM"), QStringLiteral("count"), 2);
  // The second write found the entry of the first. The section keeps its first spelling, but the
  // key takes that of the latest write. The empty string is the blank line that closes a section.
  EXPECT_EQ(ini.GetStrings(), (QStringList{QStringLiteral("[Comm]"), QStringLiteral("count=2"), QString()}));
  EXPECT_EQ(ini.ReadSection(QStringLiteral("comm")), QStringList{QStringLiteral("count")});
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("cOmM"), QStringLiteral("COUNT"), 0), 2);
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("COMM")));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("comm"), QStringLiteral("Count")));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("comm"), QStringLiteral("Other")));
  ini.DeleteKey(QStringLiteral("COMM"), QStringLiteral("COUNT"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("Comm"), QStringLiteral("Count")));
  // Deleting the last key leaves the section behind, now empty.
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("Comm")));
}

// The index finds the first of a key written twice, and follows deletes
// and keys added again.
TEST(TMemIniFileTest, TheKeyIndexFollowsEveryChange) {
  TMemIniFile ini(IniPath());
  // K stands twice in A, in two spellings, and the later [a] continues A, with B lying between the
  // two parts.
  ini.SetStrings({QStringLiteral("[A]"), QStringLiteral("K=first"), QStringLiteral("k=second"), QStringLiteral("L=1"),
                  QStringLiteral("[B]"), QStringLiteral("K=b"), QStringLiteral("[a]"), QStringLiteral("M=2")});
  EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("first"));
  // A key written twice is listed once, and M from the second part follows the keys of the first.
  EXPECT_EQ(ini.ReadSection(QStringLiteral("A")), (QStringList{QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("M")}));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("K"), QString()), QStringLiteral("new"));
  // The delete must take both lines of K. Were only the first removed, k=second would surface and
  // the next check would find the key again.
  ini.DeleteKey(QStringLiteral("A"), QStringLiteral("K"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("k")));
  // L and M moved up when the lines before them went, so positions remembered from before the
  // delete would now give wrong values.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("L"), 0), 1);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("M"), 0), 2);
  EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("k"), QString()), QStringLiteral("b"));
  ini.WriteInteger(QStringLiteral("A"), QStringLiteral("L"), 3);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("a"), QStringLiteral("l"), 0), 3);
  EXPECT_EQ(ini.GetStrings(), (QStringList{QStringLiteral("[A]"), QStringLiteral("L=3"), QStringLiteral("M=2"), QString(),
                                           QStringLiteral("[B]"), QStringLiteral("K=b"), QString()}));
}

// A file that may hold passwords ends readable and writable by its owner
// only, whether it was new, replaced, or already up to date; other files
// keep the mode they had.
TEST(TMemIniFileTest, OwnerOnlyFilesEndWithMode0600) {
  const auto mode = [](const QString &Path) { return QFile::permissions(Path); };
  // QFile::permissions reports the rights of the owner and of the current user in separate bits.
  // The test runs as the owner, so an exact comparison needs both.
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser;
  const QFileDevice::Permissions shared = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const QString existing = QDir(TestDir()).filePath(QStringLiteral("Existing.pmt"));
  const QString unchanged = QDir(TestDir()).filePath(QStringLiteral("Unchanged.pmt"));
  const QString plain = QDir(TestDir()).filePath(QStringLiteral("Plain.ini"));
  WriteBytes(existing, "[KelVro-L]\r\nPassword=1\r\n\r\n");
  WriteBytes(unchanged, "[KelVro-L]\r\nPassword=2\r\n\r\n");
  WriteBytes(plain, "[Comm]\r\nComCount=1\r\n\r\n");
  // Sets a known starting mode whatever the umask made of the new files, and confirms that it took
  // effect.
  for (const QString &path : {existing, unchanged, plain}) {
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_EQ(mode(path), shared);
  }
  struct Case {
    QString path;
    bool ownerOnly;
    bool written;
    QFileDevice::Permissions after;
  };
  // The third row is the subtle one: UpdateFile returns false because nothing changed, yet the
  // mode must still be tightened. The last row is rewritten without the owner-only setting and has
  // to come out with the shared mode it had.
  const Case cases[] = {
      {QDir(TestDir()).filePath(QStringLiteral("New.pmt")), true, true, ownerOnly},
      {existing, true, true, ownerOnly},
      {unchanged, true, false, ownerOnly},
      {plain, false, true, shared},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    TMemIniFile ini(c.path);
    ini.SetOwnerOnly(c.ownerOnly);
    // The unchanged file already holds 2, so writing 2 leaves nothing to save. The other files get
    // a value they did not have.
    ini.WriteString(QStringLiteral("KelVro-L"), QStringLiteral("Password"),
                    c.path == unchanged ? QStringLiteral("2") : QStringLiteral("9999"));
    EXPECT_EQ(ini.UpdateFile(), c.written);
    EXPECT_EQ(mode(c.path), c.after);
    EXPECT_EQ(TMemIniFile(c.path).ReadString(QStringLiteral("KelVro-L"), QStringLiteral("Password"), QString()),
              c.path == unchanged ? QStringLiteral("2") : QStringLiteral("9999"));
  }
}

TEST(TMemIniFileTest, OrderUnknownKeysAndCommentsSurviveAnUpdate) {
  // The input mixes what a save has to normalise: bare LF line ends, spaces around an equals sign,
  // a comment ahead of the first section, and a section that is taken up again later.
  WriteBytes(IniPath(), "; written by hand\n"
                        "[Port_1]\n"
                        "PortID = Line A\n"
                        "Future=kept\n"
                        "\n"
                        "[Comm]\n"
                        "# note\n"
                        "Count=1\n"
                        "[port_1]\n"
                        "Baud=9600\n");
  TMemIniFile ini(IniPath());
  ini.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 2);
  ini.WriteString(QStringLiteral("Meter_1"), QStringLiteral("DevAddr"), QStringLiteral("5"));
  // A section named twice continues the first: none of its keys is hidden.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Port_1"), QStringLiteral("Baud"), 0), 9600);
  EXPECT_TRUE(ini.UpdateFile());
  // Count changes in place below its note, Baud moves up to the first Port_1, and the new section
  // goes last. A blank line now closes the leading comment and each section.
  EXPECT_EQ(ReadBytes(IniPath()), QByteArray("; written by hand\r\n"
                                             "\r\n"
                                             "[Port_1]\r\n"
                                             "PortID=Line A\r\n"
                                             "Future=kept\r\n"
                                             "Baud=9600\r\n"
                                             "\r\n"
                                             "[Comm]\r\n"
                                             "# note\r\n"
                                             "Count=2\r\n"
                                             "\r\n"
                                             "[Meter_1]\r\n"
                                             "DevAddr=5\r\n"
                                             "\r\n"));
}

TEST(TMemIniFileTest, ReadsAnyLineEndAndEncoding) {
  // The literals are split before the C because a hex escape takes in every hex digit that
  // follows, and C is one. The third variant has a byte order mark and no final line end. In the
  // last one, E9 and B0 are not valid UTF-8 where they stand, so the text must be taken as
  // Latin-1.
  const QByteArray variants[] = {
      "[A]\nName=Caf\xC3\xA9\nUnit=\xC2\xB0" "C\n",
      "[A]\r\nName=Caf\xC3\xA9\r\nUnit=\xC2\xB0" "C\r\n",
      "\xEF\xBB\xBF[A]\r\nName=Caf\xC3\xA9\r\nUnit=\xC2\xB0" "C",
      "[A]\rName=Caf\xC3\xA9\rUnit=\xC2\xB0" "C\r",
      // Latin-1, as files from older installations are
      "[A]\r\nName=Caf\xE9\r\nUnit=\xB0" "C\r\n",
  };
  for (const QByteArray &bytes : variants) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    WriteBytes(IniPath(), bytes);
    const TMemIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Name"), QString()), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Unit"), QString()), QStringLiteral("\u00B0C"));
  }
}

TEST(TMemIniFileTest, WritesUtf8WithCrLfAndValuesStayOneLine) {
  TMemIniFile ini(IniPath());
  ini.WriteString(QStringLiteral("A"), QStringLiteral("Unit"), QStringLiteral("\u00B0C"));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("Memo"), QStringLiteral("two\r\nlines"));
  ini.UpdateFile();
  const QByteArray bytes = ReadBytes(IniPath());
  // CR and LF each turn into a space, hence the two spaces. Kept as they were, they would split
  // the value, and the rest would load as a line of its own.
  EXPECT_EQ(bytes, QByteArray("[A]\r\nUnit=\xC2\xB0" "C\r\nMemo=two  lines\r\n\r\n"));
  EXPECT_EQ(TMemIniFile(IniPath()).ReadSection(QStringLiteral("A")),
            (QStringList{QStringLiteral("Unit"), QStringLiteral("Memo")}));
}

TEST(TMemIniFileTest, UnchangedContentLeavesTheFileAlone) {
  // Each file holds the same content as the INI will; only its form differs.
  const QByteArray sameContent[] = {
      "[Comm]\r\nCount=1\r\n\r\n",
      "[Comm]\nCount=1\n",
      "\n[Comm]\n  Count = 1  \n\n\n",
  };
  for (const QByteArray &bytes : sameContent) {
    SCOPED_TRACE(bytes.toStdString());
    WriteBytes(IniPath(), bytes);
    // The file is aged before the object loads it, so any rewrite would move its time forward by
    // days.
    const QDateTime aged = AgeFile(IniPath());
    TMemIniFile ini(IniPath());
    ini.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 1);
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(QFileInfo(IniPath()).lastModified(), aged);
    EXPECT_EQ(ReadBytes(IniPath()), bytes);

    // The counterpart: a real change must be written and must move the time, which shows that the
    // checks above can notice a rewrite.
    ini.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 2);
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_NE(QFileInfo(IniPath()).lastModified(), aged);
    EXPECT_EQ(TMemIniFile(IniPath()).ReadInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 0), 2);
  }
}

TEST(TMemIniFileTest, StringsAreTheTextAsLoaded) {
  WriteBytes(IniPath(), "[B]\nx=1\n[A]\ny=2\n");
  TMemIniFile ini(IniPath());
  const QStringList loaded = ini.GetStrings();
  // The sections stay in file order, B before A, and a blank line closes each one although the
  // file had none.
  EXPECT_EQ(loaded, (QStringList{QStringLiteral("[B]"), QStringLiteral("x=1"), QString(), QStringLiteral("[A]"),
                                 QStringLiteral("y=2"), QString()}));
  // Writing the value already there leaves the lines equal to the snapshot, so comparing
  // GetStrings results tells whether anything changed.
  ini.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("1"));
  EXPECT_EQ(ini.GetStrings(), loaded);
  ini.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("3"));
  EXPECT_NE(ini.GetStrings(), loaded);
  // Setting an earlier snapshot replaces the whole content and so undoes the write of 3.
  ini.SetStrings(loaded);
  EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("x"), QString()), QStringLiteral("1"));
}

TEST(TMemIniFileTest, AFileThatCannotBeWrittenRaisesAndLeavesTheOldOneWhole) {
  // The parent folder does not exist, and UpdateFile raises an error instead of creating it.
  TMemIniFile nowhere(QDir(TestDir()).filePath(QStringLiteral("missing/Pelora.ini")));
  nowhere.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 1);
  EXPECT_THROW(nowhere.UpdateFile(), EIniFileError);

  // A folder where the file should be: the write fails, nothing is lost.
  const QString blocked = QDir(TestDir()).filePath(QStringLiteral("blocked.ini"));
  ASSERT_TRUE(QDir(TestDir()).mkdir(QStringLiteral("blocked.ini")));
  TMemIniFile ini(blocked);
  ini.WriteInteger(QStringLiteral("Comm"), QStringLiteral("Count"), 1);
  EXPECT_THROW(ini.UpdateFile(), EIniFileError);
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST(TMemIniFileTest, AMissingFileStartsEmptyAndIsCreated) {
  TMemIniFile ini(IniPath());
  EXPECT_TRUE(ini.GetStrings().isEmpty());
  ini.WriteString(QStringLiteral("Comm"), QStringLiteral("Count"), QStringLiteral("0"));
  EXPECT_TRUE(ini.UpdateFile());
  // After the first save, memory and file agree, so a second one has nothing to write.
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_TRUE(QFile::exists(IniPath()));
}

TEST(TMemIniFileTest, TheLoadSaysWhatKeptTheFileFromBeingRead) {
  // The section line and its LF take 7 bytes, so a filler of kMaxFileSize - 7 hits the limit
  // exactly and one of - 6 passes it by one byte. The array with the NUL is given its length, 7 +
  // 7 + 1 + 1 = 16, because a plain C string would end at the NUL.
  const struct {
    const char *Name;
    QByteArray Bytes;
    TMemIniFile::TLoadStatus Status;
    int Sections;
  } cases[] = {
      {"text", "[Comm]\r\nCount=1\tx\r\n", TMemIniFile::TLoadStatus::Loaded, 1},
      {"exactly the limit", "[Comm]\n" + QByteArray(TMemIniFile::kMaxFileSize - 7, ';'), TMemIniFile::TLoadStatus::Loaded, 1},
      {"one byte over", "[Comm]\n" + QByteArray(TMemIniFile::kMaxFileSize - 6, ';'), TMemIniFile::TLoadStatus::TooLarge, 0},
      {"zeroed by a crash", QByteArray(4096, '\0'), TMemIniFile::TLoadStatus::NotText, 0},
      {"a NUL in a value, read as far as it goes", QByteArray("[Comm]\nCount=1\0\n", 16),
       TMemIniFile::TLoadStatus::NotText, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(IniPath(), c.Bytes);
    const TMemIniFile ini(IniPath());
    EXPECT_EQ(ini.LoadStatus(), c.Status);
    // Sections serves as a flag: 1 means that Comm was loaded. A file with a NUL keeps what could
    // be read, while one that is too large loads nothing.
    EXPECT_EQ(ini.SectionExists(QStringLiteral("Comm")), c.Sections == 1);
  }
  QFile::remove(IniPath());
  EXPECT_EQ(TMemIniFile(IniPath()).LoadStatus(), TMemIniFile::TLoadStatus::Missing);
  const QString folder = QDir(TestDir()).filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir(TestDir()).mkdir(QStringLiteral("folder.ini")));
  // A folder exists but cannot be read as a file, so the status is Unreadable, not Missing.
  const TMemIniFile unreadable(folder);
  EXPECT_EQ(unreadable.LoadStatus(), TMemIniFile::TLoadStatus::Unreadable);
  EXPECT_FALSE(unreadable.LoadErrorText().isEmpty());
}

TEST(TMemIniFileTest, StrayLinesAreTheSectionsLinesThatAreNoKeys) {
  WriteBytes(IniPath(), "[A]\r\nKey=1\r\n; comment\r\n# comment\r\nPulseWi\r\n=x\r\n[B]\r\nKey=2\r\n");
  const TMemIniFile ini(IniPath());
  // PulseWi has no equals sign and =x has no name before it, so neither is a key. Comments of both
  // kinds are left out, and an unknown section gives an empty list.
  EXPECT_EQ(ini.StrayLines(QStringLiteral("A")), (QStringList{QStringLiteral("PulseWi"), QStringLiteral("=x")}));
  EXPECT_TRUE(ini.StrayLines(QStringLiteral("B")).isEmpty());
  EXPECT_TRUE(ini.StrayLines(QStringLiteral("C")).isEmpty());
}
