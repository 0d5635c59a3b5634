#pragma once
// A parameter file that the user imports into a device window (Import,
// Import and Update). Unlike the window's own file loaded at start, where a
// missing or unreadable value gives its default, an imported file is
// checked before it changes anything: a file that cannot be read or is over
// TMemIniFile::kMaxFileSize, a missing section, a line of the section that
// is not "key=value", or a value its key's check refuses (ParameterKeys.h)
// refuses the whole file with one EParameterFileError that names the file,
// the section, the key and the value. A key the file does not hold keeps the
// window's value (files of older meters lack some keys); the import counts
// them. The families need nothing of their own: their loaders read through
// ReadParameterKeys, which works by these rules when the reading it is
// handed (TParameterReading) is an import.
//
//   const TParameterImportResult result = ImportParameterFile(
//       fileName, [&](const TParameterReading &Import) { return window.LoadParameterFile(fileName, Import); });
#include "platform/TMemIniFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// Why Text is not a value of its key ("Not an integer."), or empty when it is.
using TParameterCheck = std::function<QString(const QString &Text)>;

// An imported file refused; the message is for the user as it stands.
class EParameterFileError : public std::runtime_error {
public:
  explicit EParameterFileError(const QString &Message);
  QString Message() const { return QString::fromUtf8(what()); }
};

class TParameterImport {
public:
  // Reads FileName; raises EParameterFileError when it cannot be read or is
  // too large.
  explicit TParameterImport(const QString &FileName);
  TParameterImport(const TParameterImport &) = delete;
  TParameterImport &operator=(const TParameterImport &) = delete;

  const TMemIniFile &Ini() const { return ini_; }

  // Raises when Section is missing or holds a line that is not "key=value".
  void CheckSection(const QString &Section) const;
  // Raises when Key's value holds a control character or Check refuses it;
  // answers whether the file holds Key (a missing key is counted).
  bool CheckValue(const QString &Section, const QString &Key, const TParameterCheck &Check);
  // Raises for values the file gave that the window's writer refuses
  // (Reason names the settings page and the setting).
  [[noreturn]] void RefuseValues(const QString &Reason) const { Refuse(Reason); }
  // Restore puts back a value the import changed, should a later section be refused.
  void OnUndo(std::function<void()> Restore) { undo_.push_back(std::move(Restore)); }
  void Undo();

  // Takes a key already checked back out of the counts: a setting of
  // sections the window's model lacks, which its file never holds.
  void Uncount(bool Missing) {
    --keyCount_;
    if (Missing) --missingKeys_;
  }
  int KeyCount() const { return keyCount_; }
  int MissingKeys() const { return missingKeys_; }
  // The file's sections a value was taken from, in the order first taken.
  void TookFrom(const QString &Section);
  const QStringList &SectionsTaken() const { return sectionsTaken_; }

private:
  [[noreturn]] void Refuse(const QString &Reason) const;

  TMemIniFile ini_;
  std::vector<std::function<void()>> undo_;
  int keyCount_ = 0;
  int missingKeys_ = 0;
  QStringList sectionsTaken_;
};

struct TParameterImportResult {
  bool Loaded = false; // what Load answered
  int Keys = 0;        // the keys the window's sections have
  int Missing = 0;     // of them, the keys the file did not hold
  // The file's sections the window took values from; a load that answered
  // false may still have taken some (a file of a family's other sections).
  QStringList Sections;
};

// A window's own file loaded at start (the shell's, as a window is
// restored): a value that does not read as its key's type gives the key's
// default, and is listed here so the user hears of it.
//
//   TParameterLoad load;
//   window.LoadParameterFile(fileName, load);
//   if (!load.Problems().isEmpty()) ShowWarning(...);
class TParameterLoad {
public:
  TParameterLoad() = default;
  TParameterLoad(const TParameterLoad &) = delete;
  TParameterLoad &operator=(const TParameterLoad &) = delete;

  // Key of Section held Text, which is no value of it (Why).
  void Unreadable(const QString &Section, const QString &Key, const QString &Text, const QString &Why);
  // One line per value given its default: [Section] Key="text": why.
  const QStringList &Problems() const { return problems_; }

private:
  QStringList problems_;
};

// What a parameter file is read for, handed by whoever reads it to the
// window's LoadParameterFile and on to the loaders (ReadParameterKeys): an
// import (its file already read, every value checked, undone on a
// refusal), the window's own file loaded at start (a value that does not
// read is listed), or neither (a plain read, default-constructed).
class TParameterReading {
public:
  TParameterReading() = default;
  TParameterReading(TParameterImport &Import) : import_(&Import) {}
  TParameterReading(TParameterLoad &Load) : load_(&Load) {}

  TParameterImport *Import() const { return import_; }
  TParameterLoad *Load() const { return load_; }

private:
  TParameterImport *import_ = nullptr;
  TParameterLoad *load_ = nullptr;
};

// Runs Load (the window's LoadParameterFile of FileName, handed the reading
// as the import) as an import. On a refusal or any other error every value
// the import changed is put back and the error goes on to the caller.
TParameterImportResult ImportParameterFile(const QString &FileName,
                                           const std::function<bool(const TParameterReading &Import)> &Load);

// Text for a message: control characters as C escapes ("\x00", "\t",
// "\x1B"), a backslash doubled, and at most Limit characters, "..." after.
QString EscapedValueText(const QString &Text, int Limit = 40);
