/*
 * Checks an imported parameter file, counts its keys and takes back a load that fails halfway.
 * Constructing TParameterImport refuses a file that could not be read, and each refusal is an
 * exception naming the file. ImportParameterFile hands the import to the loader; ReadParameterKeys
 * then checks a section and its values first, and registers a restorer with OnUndo before it
 * changes a field. When an exception leaves the loader, the restorers run before it goes on;
 * otherwise the counts and section names become the result.
 */
#include "framework/ParameterImport.h"

#include "framework/cstFramework.h"

#include <QDir>

#include <algorithm>

namespace {
bool IsControl(QChar C) { return C.unicode() < 0x20 || C.unicode() == 0x7F; }
} // namespace

EParameterFileError::EParameterFileError(const QString &Message) : std::runtime_error(Message.toStdString()) {}

TParameterImport::TParameterImport(const QString &FileName) : ini_(FileName) {
  // Refuse does not return, so the refusing cases need no break. ini_ is built before this body
  // runs, so Refuse can already ask it for the file name.
  switch (ini_.LoadStatus()) {
  case TMemIniFile::TLoadStatus::Missing:
    Refuse(SParameterFileUnreadable.arg(QStringLiteral("the file does not exist.")));
  case TMemIniFile::TLoadStatus::Unreadable: Refuse(SParameterFileUnreadable.arg(ini_.LoadErrorText()));
  case TMemIniFile::TLoadStatus::TooLarge: Refuse(SParameterFileTooLarge.arg(TMemIniFile::kMaxFileSize >> 20));
  default: break;
  }
}

void TParameterImport::Refuse(const QString &Reason) const {
  throw EParameterFileError(SParameterFileRefused.arg(QDir::toNativeSeparators(ini_.FileName()), Reason));
}

void TParameterImport::CheckSection(const QString &Section) const {
  if (!ini_.SectionExists(Section)) Refuse(SParameterSectionMissing.arg(Section));
  const QStringList stray = ini_.StrayLines(Section);
  if (!stray.isEmpty()) Refuse(SParameterStrayLine.arg(Section, EscapedValueText(stray.first())));
}

bool TParameterImport::CheckValue(const QString &Section, const QString &Key, const TParameterCheck &Check) {
  // Counted before the lookup, so KeyCount includes missing keys: ten keys checked with two absent
  // give 10 and 2.
  ++keyCount_;
  if (!ini_.ValueExists(Section, Key)) {
    ++missingKeys_;
    return false;
  }
  const QString text = ini_.ReadString(Section, Key, QString());
  QString reason;
  // Control characters are refused first, so Check never sees one; a key with an empty Check takes
  // any other text.
  if (std::any_of(text.begin(), text.end(), IsControl))
    reason = SParameterControlCharacter;
  else if (Check)
    reason = Check(text);
  if (!reason.isEmpty()) Refuse(SParameterValueRefused.arg(Section, Key, EscapedValueText(text), reason));
  return true;
}

void TParameterImport::TookFrom(const QString &Section) {
  // Names differing only in case count as one section, kept in the spelling that came first.
  if (!sectionsTaken_.contains(Section, Qt::CaseInsensitive)) sectionsTaken_ << Section;
}

void TParameterImport::Undo() {
  // Latest first, so a key read twice ends with the value it had at first.
  for (auto restore = undo_.rbegin(); restore != undo_.rend(); ++restore) (*restore)();
  undo_.clear();
}

TParameterImportResult ImportParameterFile(const QString &FileName,
                                           const std::function<bool(const TParameterReading &Import)> &Load) {
  TParameterImport import(FileName);
  TParameterImportResult result;
  try {
    // A load that answers false without throwing is not undone: what it changed stays.
    result.Loaded = Load(TParameterReading(import));
  } catch (...) {
    import.Undo();
    throw;
  }
  result.Keys = import.KeyCount();
  result.Missing = import.MissingKeys();
  result.Sections = import.SectionsTaken();
  return result;
}

void TParameterLoad::Unreadable(const QString &Section, const QString &Key, const QString &Text, const QString &Why) {
  problems_ << SParameterValueRefused.arg(Section, Key, EscapedValueText(Text), Why);
}

QString EscapedValueText(const QString &Text, int Limit) {
  QString shown;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // Limit counts characters of Text, not of the result, where an escape takes several. A text of
    // exactly Limit characters ends the loop first and gets no dots.
    if (i == Limit) return shown + QStringLiteral("...");
    const QChar c = Text.at(i);
    switch (c.unicode()) {
    case u'\t': shown += QStringLiteral("\\t"); break;
    case u'\r': shown += QStringLiteral("\\r"); break;
    case u'\n': shown += QStringLiteral("\\n"); break;
    case u'\\': shown += QStringLiteral("\\\\"); break;
    default:
      if (IsControl(c))
        shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
      else
        shown += c;
    }
  }
  return shown;
}
