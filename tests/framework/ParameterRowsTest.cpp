// A parameter section row that holds its keys itself, puts the texts the
// file holds trimmed back to their fixed width and runs what follows from
// the loaded values after a load and again after an import is undone, once
// every value is back; the key names a record array gives.
#include "framework/FamilyDriver.h"
#include "framework/ParameterImport.h"
#include "platform/TMemIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ParameterRowsTest {
namespace {

// Drives a family driver's parameter load, save and import against small files written to a
// temporary folder. One static descriptor binds section keys to fields of a record through member
// pointers, and each window pairs its own record with a driver built on that descriptor. A load
// moves texts from file to record, then derives the channel from the name. The tests compare the
// record afterwards, including when an import fails halfway and must leave the old values.
enum class TRowsBlock { Main };
using B = TRowsBlock;
using TRowsMap = TBlockMap<B, 1>;

const TRowsMap &RowsMap() {
  static const TRowsMap map{TRowsMap::Same(B::Main, kReadHoldingRegisters, 0x0100, 2)};
  return map;
}

// The defaults differ from what WriteFile stores ("first" against "second", "kept" against
// "taken"), so a check can tell a loaded value from an untouched one. Channel is bound to no key
// and changes only through Follow or a direct assignment.
struct TRowsRecord {
  QString Address = QStringLiteral("  1.  2");
  QString Gateway;
  QString Name = QStringLiteral("first");
  QString Other = QStringLiteral("kept");
  // What follows from Name: the log channel a name gives.
  QString Channel;
};
using R = TRowsRecord;

// Built once on the first call and kept until the program ends, so the reference each window's
// driver is given outlives the window.
const TFamilyDescriptor<R, B, 1> &RowsFamily() {
  static const TFamilyDescriptor<R, B, 1> family{
      .Map = RowsMap(),
      .Parameters = {{.Name = QStringLiteral("Meter"),
                      .Models = kAllModels,
                      .KeyRows = {{"Address", &R::Address}, {"Gateway", &R::Gateway}, {"Name", &R::Name}},
                      .FixedWidth = {{QStringLiteral("Address"), QStringLiteral("Gateway")}, 7},
                      .Follow = [](R &Record) { Record.Channel = Record.Name + QStringLiteral(" channel"); }},
                     {.Name = QStringLiteral("Second"), .Models = kAllModels, .KeyRows = {{"Other", &R::Other}}}},
  };
  return family;
}

class TRowsWindow : public TFamilyHost<> {
public:
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }

  TRowsRecord Record;
  TFamilyDriver<R, B, 1> Driver{RowsFamily(), *this};
};

// Without WithSecond the file lacks a section the family declares, which makes an import fail. The
// returned path is good only while Folder exists, since QTemporaryDir deletes its contents when
// destroyed.
QString WriteFile(const QTemporaryDir &Folder, bool WithSecond) {
  const QString file = Folder.filePath(QStringLiteral("meter.pmt"));
  TMemIniFile ini(file);
  ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Address"), QStringLiteral("  3.  4"));
  ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Gateway"), QString());
  ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Name"), QStringLiteral("second"));
  if (WithSecond) ini.WriteString(QStringLiteral("Second"), QStringLiteral("Other"), QStringLiteral("taken"));
  // Needed before the path is handed out: readers open the file afresh and see only what has been
  // written to disk.
  ini.UpdateFile();
  return file;
}

TEST(ParameterRows, ALoadPutsTextsBackToTheirWidthAndRunsWhatFollows) {
  QTemporaryDir folder;
  const QString file = WriteFile(folder, true);
  ASSERT_EQ(TMemIniFile(file).ReadString(QStringLiteral("Meter"), QStringLiteral("Address"), QString()), "3.  4")
      << "the reader trims the leading spaces";
  TRowsWindow window;
  EXPECT_TRUE(window.Driver.LoadParameters(file, window.Record));
  // The reader gives the 5 characters "3.  4"; two spaces in front bring them back to the width of
  // 7.
  EXPECT_EQ(window.Record.Address, "  3.  4");
  EXPECT_EQ(window.Record.Gateway, "") << "an empty text stays empty";
  EXPECT_EQ(window.Record.Other, "taken");
  EXPECT_EQ(window.Record.Channel, "second channel");

  // The row's own keys are saved as they are loaded.
  const QString saved = folder.filePath(QStringLiteral("saved.pmt"));
  window.Driver.SaveParameters(saved, window.Record);
  // A fresh record starts from "  1.  2" and "first", so the values checked below can only come
  // from the saved file.
  TRowsWindow again;
  EXPECT_TRUE(again.Driver.LoadParameters(saved, again.Record));
  EXPECT_EQ(again.Record.Address, "  3.  4");
  EXPECT_EQ(again.Record.Name, "second");
}

TEST(ParameterRows, AnImportUndoneFollowsTheValuesPutBack) {
  QTemporaryDir folder;
  const QString file = WriteFile(folder, false);
  TRowsWindow window;
  // A value neither name would produce: finding "first channel" afterwards proves the derivation
  // ran on the restored name.
  window.Record.Channel = QStringLiteral("stale");
  EXPECT_THROW(ImportParameterFile(
                   file, [&](const TParameterReading &Import) { return window.Driver.LoadParameters(file, window.Record, Import); }),
               EParameterFileError)
      << "the second section is missing";
  EXPECT_EQ(window.Record.Address, "  1.  2");
  EXPECT_EQ(window.Record.Name, "first");
  EXPECT_EQ(window.Record.Channel, "first channel") << "what follows is run again once the name is back";

  // Same path as before, now with the second section, so the import that failed can succeed on the
  // same window.
  const QString whole = WriteFile(folder, true);
  const TParameterImportResult result =
      ImportParameterFile(
          whole, [&](const TParameterReading &Import) { return window.Driver.LoadParameters(whole, window.Record, Import); });
  EXPECT_TRUE(result.Loaded);
  EXPECT_EQ(window.Record.Address, "  3.  4");
  EXPECT_EQ(window.Record.Channel, "second channel");
}

TEST(ParameterRows, RecordNamesArePrefixAndField) {
  struct TChannel {
    QString Code;
  };
  const std::array<TChannel, 2> channels{{{QStringLiteral("111")}, {QStringLiteral("112")}}};
  EXPECT_EQ(RecordNames(QStringLiteral("DI"), channels, &TChannel::Code), QStringList({"DI111", "DI112"}));
}

} // namespace
} // namespace ParameterRowsTest
