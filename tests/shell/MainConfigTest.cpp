// "Pelora.ini" through a whole run of the main window: what is read, what
// is limited on reading, what is written back at exit, and when the file is
// left alone.
#include "comm/frmPModbus.h"
#include "platform/TMemIniFile.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <sys/stat.h>

namespace {

// Runs the main window against an ini file that each test writes for itself. A typical test calls
// WritePeloraIni(), Start() and Quit(), checks the loaded values on the live objects in between,
// and checks the saved ones by parsing the file again afterwards. The order matters: the live
// checks need the window that Quit() ends, and the file holds the saved state only after the exit.
class MainConfigTest : public MainWindowFixture {
protected:
  // The file as written at exit.
  static TMemIniFile Written() { return TMemIniFile(PeloraIniPath()); }
  // Parses the file anew on each call, so it shows what is on disk at that moment. The default
  // "<missing>" keeps an absent key apart from an empty one: a comparison with "" passes only if
  // the key was really written.
  static QString Value(const QString &Section, const QString &Key) {
    return Written().ReadString(Section, Key, QStringLiteral("<missing>"));
  }
};

TEST_F(MainConfigTest, ConnectionSectionsWithGapsAreWrittenBackRenumbered) {
  // ComCount=3 covers the indexes 0 to 2, but there is no [Port_1]. The gap is skipped and does
  // not end the reading, so "Plant" from [Port_2] becomes the second connection.
  WritePeloraIni({"[Comm]", "ComCount=3", "[Port_0]", "Name=Line A", "Type=0", "PortNum=5", "Baudrate=9600",
                  "QueryInterval=300", "Parity=Even", "[Port_2]", "Name=Plant", "Type=1", "Host=127.0.0.1",
                  "Port=5020", "QueryInterval=800"});
  Start();
  ASSERT_EQ(main->PortManager->RowCount(), 2);
  // Has to stop the test on a wrong size, because the next lines index Ports[0] and Ports[1].
  ASSERT_EQ(Ports.size(), 2);
  EXPECT_EQ(Ports[1]->ConnectionName, QStringLiteral("Plant"));
  EXPECT_TRUE(Ports[1]->IsNetwork);
  EXPECT_EQ(Ports[1]->ModbusTcp.Port(), 5020);
  EXPECT_EQ(Ports[0]->ModbusRtu.Baudrate(), 9600);
  EXPECT_EQ(Ports[0]->ModbusRtu.Parity(), TParity::Even);
  Quit();

  // The count is that of the connections loaded, not the 3 that was read, and "Plant" moves from
  // [Port_2] to [Port_1] with its own values.
  EXPECT_EQ(Value("Comm", "ComCount"), "2");
  EXPECT_EQ(Value("Port_0", "Name"), "Line A");
  EXPECT_EQ(Value("Port_0", "Parity"), "Even");
  EXPECT_EQ(Value("Port_1", "Name"), "Plant");
  EXPECT_EQ(Value("Port_1", "Type"), "1");
  EXPECT_EQ(Value("Port_1", "Port"), "5020");
  EXPECT_EQ(Value("Port_1", "QueryInterval"), "800");
  // Beyond the new count the old section stays, unread.
  EXPECT_EQ(Value("Port_2", "Name"), "Plant");
}

TEST_F(MainConfigTest, OutOfRangeValuesAreLimitedWhenReadAndWrittenBackLimited) {
  // Numbers outside a range are treated in two ways. PortNum, QueryInterval and MaxMDIChildCount
  // go to the nearest limit (300 becomes 128, 70000 becomes 60000), while a bad Baudrate or
  // network Port is replaced by a fixed value, 19200 or 502, whichever side it is on.
  WritePeloraIni({"[Comm]", "ComCount=5", "MaxMDIChildCount=25",
                  "[Port_0]", "Name=Low", "Type=0", "PortNum=0", "Baudrate=0", "QueryInterval=-5",
                  "[Port_1]", "Name=High", "Type=0", "PortNum=300", "Baudrate=-1", "QueryInterval=70000",
                  "[Port_2]", "Name=Negative", "Type=1", "Port=-1",
                  "[Port_3]", "Name=Zero", "Type=7", "Port=0",
                  "[Port_4]", "Name=Huge", "Type=1", "Port=70000",
                  "[Monitoring]", "MonDataStartRow=0", "ExcelSheetMaxRow=1000"});
  Start();
  EXPECT_EQ(MaxMDIChildCount, 20);
  // These two are adjusted in memory only: the start row 0 works as 2 and the sheet limit 1000 as
  // 1003, yet the file gets back 0 and 1000, as the table below expects.
  EXPECT_EQ(main->MonDataStartRow, 2);
  EXPECT_EQ(MaxSheetRow, 1003);
  Quit();

  struct Case {
    const char *section, *key, *written;
  };
  // Type=7 is read as a network connection and saved as 1, so [Port_3] also has its Port corrected
  // from 0 to 502.
  const Case cases[] = {
      {"Comm", "MaxMDIChildCount", "20"},  {"Port_0", "PortNum", "1"},      {"Port_0", "Baudrate", "19200"},
      {"Port_0", "QueryInterval", "0"},    {"Port_1", "PortNum", "128"},    {"Port_1", "Baudrate", "19200"},
      {"Port_1", "QueryInterval", "60000"}, {"Port_2", "Port", "502"},      {"Port_3", "Port", "502"},
      {"Port_3", "Type", "1"},             {"Port_4", "Port", "502"},       {"Monitoring", "MonDataStartRow", "0"},
      {"Monitoring", "ExcelSheetMaxRow", "1000"},
  };
  for (const Case &c : cases) EXPECT_EQ(Value(c.section, c.key), c.written) << c.section << " " << c.key;
}

TEST_F(MainConfigTest, ReadLimitsOfTheWindowCountAndTheSheetRows) {
  struct Case {
    const char *maxMdiChildCount, *excelSheetMaxRow;
    int windows, sheetRows;
  };
  // The sheet limit in memory is three more than the value in the file: 65532 gives 65535 and
  // 65533 gives 65536. A negative value gives 65536 as well. Text that is no number, or an empty
  // value, selects the defaults, 12 windows and 64803 rows.
  const Case cases[] = {{"0", "65533", 1, 65536}, {"-3", "65532", 1, 65535}, {"7", "-5", 7, 65536}, {"x", "", 12, 64803}};
  for (const Case &c : cases) {
    WritePeloraIni({"[Comm]", QStringLiteral("MaxMDIChildCount=") + c.maxMdiChildCount, "[Monitoring]",
                    QStringLiteral("ExcelSheetMaxRow=") + c.excelSheetMaxRow});
    Start();
    EXPECT_EQ(MaxMDIChildCount, c.windows) << c.maxMdiChildCount;
    EXPECT_EQ(MaxSheetRow, c.sheetRows) << c.excelSheetMaxRow;
    // Destroys the window without going through Quit(), as only reading is tested here; the next
    // pass writes its own file and starts a new window.
    main.reset();
  }
}

TEST_F(MainConfigTest, QuittingWithoutChangesLeavesTheFileAloneAndUnknownKeysSurvive) {
  // The comment line, the unknown keys in known sections and the unknown section [Vendor] stand
  // for content the program has no use for but must carry through a save.
  WritePeloraIni({"; written by hand", "[Comm]", "ComCount=1", "FutureOption=on", "[Port_0]", "Name=Demo", "Type=1",
                  "Host=127.0.0.1", "Port=5020", "QueryInterval=500", "Colour=blue", "[SerialPorts]",
                  "COM5=/dev/ttyUSB0", "[Vendor]", "Key=kept"});
  // The first run completes the file with every option it keeps.
  Start();
  Quit();
  // Taken after the first exit, since that one may add keys. Only from this state on can a run
  // without changes be expected to write nothing.
  const QString completed = ReadPeloraIni();
  for (const char *kept : {"; written by hand", "FutureOption=on", "Colour=blue", "COM5=/dev/ttyUSB0", "[Vendor]", "Key=kept"})
    EXPECT_TRUE(completed.contains(QLatin1String(kept))) << kept;

  // A date far in the past makes a write visible even if it produced the same bytes, because it
  // would set the modification time to the present.
  const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
  {
    QFile file(PeloraIniPath());
    // ReadWrite opens the file without truncating it, which WriteOnly alone would do. The block
    // closes the file before the program reads it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
  }
  Start();
  Quit();
  EXPECT_EQ(QFileInfo(PeloraIniPath()).lastModified(), past);
  EXPECT_EQ(ReadPeloraIni(), completed);
}

TEST_F(MainConfigTest, AChangedFileIsReplacedWholeNotRewrittenInPlace) {
  WritePeloraIni({"[Comm]", "ComCount=0"});
  struct stat before {};
  ASSERT_EQ(stat(PeloraIniPath().toLocal8Bit().constData(), &before), 0);
  Start();
  // Changes a saved option, so that the exit has something to write and the new value can be found
  // in the file below.
  main->DeviceAllSaved = true;
  Quit();
  struct stat after {};
  ASSERT_EQ(stat(PeloraIniPath().toLocal8Bit().constData(), &after), 0);
  // A new file was renamed over the old one: a reader of the old one never sees half a file.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(Value("Comm", "DeviceAllSaved"), "1");
  // The exact list also proves that no temporary file is left next to the new one.
  EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files), QStringList{"Pelora.ini"});
}

TEST_F(MainConfigTest, AFileThatCannotBeWrittenIsReported) {
  // A folder with the name of the file can neither be read as a file nor be replaced by one, so
  // both the start and the exit run into an error.
  ASSERT_TRUE(QDir().mkpath(PeloraIniPath()));
  {
    // Lives in a block of its own, so the warning at start is not counted among the dialogs of the
    // exit.
    ScriptedDialogs start;
    Start();
    ASSERT_EQ(start.Shown.size(), 1) << "the folder cannot be read either";
    EXPECT_EQ(start.Shown[0].Caption, SCaptionWarning);
  }
  // The exit shows two dialogs: the question answered with Yes, then the error at index 1. The
  // count is checked after both close() and reset(), so a message from either step is included.
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(main->close());
  main.reset();
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[1].Caption, SCaptionError);
  EXPECT_TRUE(dialogs.Shown[1].Text.contains(QStringLiteral("Pelora.ini"))) << dialogs.Shown[1].Text.toStdString();
}

// A file that is no configuration (binary data, zeros a crash left, a file
// too large to be one) is reported at start; at exit it is kept under its
// name with ".bad-" and the time before the new one is written.
TEST_F(MainConfigTest, AnUnreadableFileIsReportedAtStartAndKeptAsideAtExit) {
  // Each case fails for one reason. The binary one has a well-formed [Comm] section behind its
  // first bytes, which must not rescue it. The large one is plain text, but its 20 bytes of header
  // lines in front of 1048576 semicolons put it just over the limit.
  const struct {
    const char *Name;
    QByteArray Bytes;
    const char *Why;
  } cases[] = {
      {"zeroed", QByteArray(8192, '\0'), "it is not a text file."},
      {"binary", QByteArray::fromHex("7f454c460201010000000000") + "[Comm]\nComCount=1\n", "it is not a text file."},
      {"over 1 MiB", "[Comm]\r\nComCount=0\r\n" + QByteArray(1024 * 1024, ';'), "it is larger than 1 MiB."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears what the previous case left, including its ".bad-" copy; otherwise the check for
    // exactly one kept file would fail from the second case on.
    for (const QString &name : QDir(TestDir()).entryList(QDir::Files)) QFile::remove(QDir(TestDir()).filePath(name));
    {
      QFile file(PeloraIniPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.Bytes);
    }
    {
      ScriptedDialogs start;
      Start();
      ASSERT_EQ(start.Shown.size(), 1);
      EXPECT_EQ(start.Shown[0].Caption, SCaptionWarning);
      const QString text = start.Shown[0].Text;
      EXPECT_TRUE(text.startsWith(QStringLiteral("The configuration file \"%1\" cannot be read: %2\nPelora starts without it.")
                                      .arg(QDir::toNativeSeparators(PeloraIniPath()), c.Why)))
          << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("Pelora.ini.bad-"))) << text.toStdString();
    }
    EXPECT_EQ(main->PortManager->RowCount(), 0) << "started without it";
    Quit();
    const QStringList kept = QDir(TestDir()).entryList({QStringLiteral("Pelora.ini.bad-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile old(QDir(TestDir()).filePath(kept.first()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a mismatch does not print up to a megabyte of bytes.
    EXPECT_TRUE(old.readAll() == c.Bytes) << "kept as it was";
    EXPECT_TRUE(Written().SectionExists("Comm")) << "a new file";
    EXPECT_EQ(Value("Comm", "ComCount"), "0");
  }
}

TEST_F(MainConfigTest, DeviceSectionsWithGapsAreRestoredAndWrittenBackRenumbered) {
  // Has to exist before Start(), which builds the device windows through it. Built records the
  // section each window was made from, in building order.
  TestDeviceFactory factory;
  WritePeloraIni({"[Comm]", "ComCount=1", "[Port_0]", "Name=Plant", "Type=1", "Host=127.0.0.1", "Port=5020",
                  "[Monitoring]", "MonCount=3",
                  "[Meter_0]", "PortID=Plant", "DevTypeIndex=4", "DevTypeName=Kelvro-PJ", "DevAddr=1", "DevMemo=Feeder",
                  "MonIntervalMin=0", "MonDays=50", "MonItems=1,0,0,0,1",
                  "[Meter_2]", "PortID=Plant", "DevTypeIndex=4", "DevTypeName=Kelvro-PJ", "DevAddr=2", "DevMemo=Pump",
                  "MonIntervalMin=5000", "LogFileName=pump.txt", "LogFilePath=/data/logs"});
  Start();
  ASSERT_EQ(factory.Built.size(), 2);
  // Built from the last section to the first, so [Meter_0]'s window is on top.
  EXPECT_EQ(factory.Built[0].DevMemo, "Pump");
  EXPECT_EQ(main->DeviceWindows().first()->Caption().left(6), "Feeder");
  // Index 1 is [Meter_0], because building runs backwards. Its values are limited on reading: the
  // interval 0 is raised to 1 and 50 days are cut to 46, while the other window's 5000 is cut to
  // 1440.
  const TDeviceSection &feeder = factory.Built[1];
  EXPECT_EQ(feeder.MonIntervalMin, 1);
  EXPECT_EQ(feeder.MonDays, 46);
  // [Meter_0] has no log file keys, so its name is put together from description, type, connection
  // and address, and its folder is the default one.
  EXPECT_EQ(feeder.DefaultLogFileName, "Feeder (Kelvro-PJ,Plant,1)");
  EXPECT_EQ(feeder.LogFileName, feeder.DefaultLogFileName);
  EXPECT_EQ(feeder.LogFilePath, AppDir() + "MonData");
  EXPECT_EQ(factory.Built[0].MonIntervalMin, 1440);
  Quit();

  EXPECT_EQ(Value("Monitoring", "MonCount"), "2");
  EXPECT_EQ(Value("Meter_0", "DevMemo"), "Feeder");
  // A name equal to the default is saved as an empty value, not spelled out; a name the user
  // chose, such as "pump.txt", is saved as it is.
  EXPECT_EQ(Value("Meter_0", "LogFileName"), "");
  EXPECT_EQ(Value("Meter_0", "MonItems"), "1,0,0,0,1");
  EXPECT_EQ(Value("Meter_1", "DevMemo"), "Pump");
  EXPECT_EQ(Value("Meter_1", "LogFileName"), "pump.txt");
  EXPECT_EQ(Value("Meter_1", "LogFilePath"), "/data/logs");
  EXPECT_EQ(Value("Meter_1", "MonIntervalMin"), "1440");
  ASSERT_EQ(factory.SavedParameterFiles.size(), 2);
  EXPECT_EQ(factory.SavedParameterFiles[0], AppDir() + "PMT/Feeder (Plant,1).pmt");
  EXPECT_TRUE(QFileInfo(AppDir() + "PMT").isDir());
}

TEST_F(MainConfigTest, InvalidDeviceSectionsAreDroppedAndUnbuildableOnesKeptAsTheyAre) {
  TestDeviceFactory factory;
  // Four sections are invalid: addresses 0 and 248 lie outside the Modbus device range 1 to 247,
  // type index 16 is not accepted, and "Nowhere" names no connection. [Meter_4] is valid but its
  // type 9 is not built, so its section must survive.
  WritePeloraIni({"[Comm]", "ComCount=1", "[Port_0]", "Name=Plant", "Type=1", "Port=5020", "[Monitoring]", "MonCount=6",
                  "[Meter_0]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=0", "DevMemo=Broadcast",
                  "[Meter_1]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=248", "DevMemo=Reserved", "Stale=gone",
                  "[Meter_2]", "PortID=Plant", "DevTypeIndex=16", "DevAddr=3", "DevMemo=NoSuchType",
                  "[Meter_3]", "PortID=Nowhere", "DevTypeIndex=4", "DevAddr=4", "DevMemo=NoSuchConnection",
                  "[Meter_4]", "PortID=Plant", "DevTypeIndex=9", "DevAddr=5", "DevMemo=Later", "Extra=keep",
                  "[Meter_5]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=6", "DevMemo=Now"});
  Start();
  ASSERT_EQ(factory.Built.size(), 1);
  EXPECT_EQ(factory.Built[0].DevMemo, "Now");
  Quit();

  // One window built plus one section kept. Built windows are numbered first, so "Now" moves from
  // 5 to 0 and "Later" from 4 to 1.
  EXPECT_EQ(Value("Monitoring", "MonCount"), "2");
  EXPECT_EQ(Value("Meter_0", "DevMemo"), "Now");
  const TMemIniFile written = Written();
  // The exact key list shows that nothing was added to the kept section and that "Stale" from the
  // former [Meter_1] did not leak into it.
  EXPECT_EQ(written.ReadSection("Meter_1"), (QStringList{"PortID", "DevTypeIndex", "DevAddr", "DevMemo", "Extra"}));
  EXPECT_EQ(written.ReadString("Meter_1", "DevMemo", ""), "Later");
  EXPECT_EQ(written.ReadString("Meter_1", "Extra", ""), "keep");
}

TEST_F(MainConfigTest, OnlyAttachedWindowsThatLogOrAllWindowsAreSaved) {
  struct Case {
    bool deviceAllSaved;
    QStringList saved;
  };
  // "Detached" is in neither list although it has MonEnabled=1: without a connection a window is
  // not saved, whatever DeviceAllSaved says.
  const Case cases[] = {{false, {"Logging"}}, {true, {"Logging", "Quiet"}}};
  for (const Case &c : cases) {
    TestDeviceFactory factory;
    WritePeloraIni({"[Comm]", "ComCount=1", QString(c.deviceAllSaved ? "DeviceAllSaved=1" : "DeviceAllSaved=0"), "[Port_0]",
                    "Name=Plant", "Type=1", "Port=5020", "[Monitoring]", "MonCount=3",
                    "[Meter_0]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=1", "DevMemo=Logging", "MonEnabled=1",
                    "[Meter_1]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=2", "DevMemo=Quiet", "MonEnabled=0",
                    "[Meter_2]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=3", "DevMemo=Detached", "MonEnabled=1"});
    Start();
    ASSERT_EQ(main->DeviceWindows().size(), 3);
    // The list starts with the window of the first section, so index 2 is "Detached".
    TDeviceWindow *detached = main->DeviceWindows()[2];
    detached->GetPort()->RemoveDevice(detached);
    Quit();
    QStringList saved;
    const TMemIniFile written = Written();
    // Goes by the saved MonCount, so old sections beyond the new count are not taken for saved
    // windows.
    for (int i = 0; i < written.ReadInteger("Monitoring", "MonCount", 0); ++i)
      saved << written.ReadString(QStringLiteral("Meter_%1").arg(i), "DevMemo", "");
    EXPECT_EQ(saved, c.saved) << "DeviceAllSaved " << c.deviceAllSaved;
    EXPECT_EQ(factory.SavedParameterFiles.size(), c.saved.size());
  }
}

TEST_F(MainConfigTest, ChannelNamesAreReadOrDefaultedAndWrittenBack) {
  // [AnalogInput] holds two keys, so the count of 1000000 is cut to 2. Neither has a Category
  // name, which leaves empty strings, not the default names.
  WritePeloraIni({"[PulseInput]", "CategoryCount=1", "UnitCount=2", "Category0=Steam", "Unit0=t", "Unit1=kg",
                  "[AnalogInput]", "CategoryCount=1000000", "UnitCount=0"});
  Start();
  EXPECT_EQ(main->PulseCategories, QStringList{"Steam"});
  EXPECT_EQ(main->PulseUnits, (QStringList{"t", "kg"}));
  // A count the section cannot hold is cut to what the section holds.
  EXPECT_EQ(main->AnalogCategories.size(), 2);
  EXPECT_TRUE(main->AnalogCategories.first().isEmpty());
  Quit();
  EXPECT_EQ(Value("PulseInput", "Unit1"), "kg");
  EXPECT_EQ(Value("AnalogInput", "CategoryCount"), "2");

  // With an empty file the default lists apply, and the exit writes them out with indexes from 0,
  // so the sixth analog unit is Unit5.
  WritePeloraIni({});
  Start();
  EXPECT_EQ(main->PulseCategories, (QStringList{"Energy", "Water", "Gas"}));
  EXPECT_EQ(main->PulseUnits.size(), 12);
  EXPECT_EQ(main->AnalogCategories, (QStringList{"Electricity", "Temperature"}));
  EXPECT_EQ(main->AnalogUnits, (QStringList{"", "V", "A", "W", CelsiusText(), FahrenheitText()}));
  Quit();
  EXPECT_EQ(Value("PulseInput", "Category2"), "Gas");
  EXPECT_EQ(Value("AnalogInput", "Unit5"), FahrenheitText());
}

TEST_F(MainConfigTest, SerialPortsSectionSaysWhichDeviceEachComNumberOpens) {
  WritePeloraIni({"[SerialPorts]", "COM5=/dev/ttyUSB0", "com7=/dev/ttyACM1", "Printer=/dev/lp0"});
  Start();
  EXPECT_EQ(SerialPortMap::DeviceFor(5), "/dev/ttyUSB0");
  EXPECT_EQ(SerialPortMap::DeviceFor(7), "/dev/ttyACM1");
  // COM6 has no entry and falls back to the standard serial device, whose numbers start at 0: COM6
  // is ttyS5. The prefix is matched in either case, as "com7" shows.
  EXPECT_EQ(SerialPortMap::DeviceFor(6), "/dev/ttyS5");
}

} // namespace
