#pragma once
// An INI file held in memory: "Pelora.ini", parameter files and rule files.
// Sections and keys are found without regard to case, through an index per
// section, and keep the order in which they were read or added; keys nobody
// asks for are kept and written back. Files are read as UTF-8 with LF or CRLF
// line ends and written as UTF-8 with CRLF, atomically and only when their
// content changed.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The file could not be written; the file on disk is left as it was.
class EIniFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TMemIniFile {
public:
  // No INI file the program keeps comes near this size; a larger file is not
  // read (it would hold the window for seconds and take hundreds of MB).
  static constexpr qint64 kMaxFileSize = 1024 * 1024;

  // How loading the file went. A file that is missing, cannot be read or is
  // too large gives an empty INI; a file that is not text (a NUL byte or
  // another control character than tab and line ends, as binary data or a
  // file zeroed by a crash holds) is read as far as it goes.
  enum class TLoadStatus { Loaded, Missing, Unreadable, TooLarge, NotText };

  // Loads FileName when it exists; a missing file gives an empty INI.
  explicit TMemIniFile(const QString &FileName);

  QString FileName() const { return fileName_; }
  TLoadStatus LoadStatus() const { return loadStatus_; }
  // Why the file could not be read (Unreadable), for a message.
  QString LoadErrorText() const { return loadError_; }
  // A decimal integer, or hexadecimal after "0x" or "$", as ReadInteger reads it.
  static std::optional<int> IntegerOf(const QString &Text);
  // A decimal number with "." or "," as its decimal separator, whatever the
  // locale.
  static std::optional<double> RealOf(const QString &Text);

  // A missing section or key, or a value that does not parse, gives Default.
  QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
  // Decimal, or hexadecimal after "0x" or "$".
  int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
  // An integer; any non-zero value reads true.
  bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;

  // Adds the section and key when missing; an existing key keeps its place.
  void WriteString(const QString &Section, const QString &Ident, const QString &Value);
  void WriteInteger(const QString &Section, const QString &Ident, int Value);
  // "1" or "0".
  void WriteBool(const QString &Section, const QString &Ident, bool Value);

  bool SectionExists(const QString &Section) const;
  bool ValueExists(const QString &Section, const QString &Ident) const;
  // The keys of Section in file order (empty for a missing section).
  QStringList ReadSection(const QString &Section) const;
  // The lines of Section that are neither "key=value" nor a comment (a line
  // cut short).
  QStringList StrayLines(const QString &Section) const;
  void DeleteKey(const QString &Section, const QString &Ident);
  void Clear();

  // The file text: each section as "[Name]", its "key=value" lines and a
  // blank line.
  QStringList GetStrings() const;
  // Replaces the whole content by parsing Lines.
  void SetStrings(const QStringList &Lines);

  // Writes the file when its content differs from what is on disk; false
  // when the file was already up to date. Throws EIniFileError when the file
  // cannot be written.
  bool UpdateFile() const;

  // Files that hold passwords are kept readable and writable by their owner
  // only: UpdateFile then gives a new or replaced file that mode, and takes
  // it from an up-to-date file that has more.
  void SetOwnerOnly(bool OwnerOnly) { ownerOnly_ = OwnerOnly; }

private:
  struct TLine {
    QString Key; // empty for a line that is not "key=value" (kept as Text)
    QString Text;
  };
  struct TSection {
    QString Name;
    QList<TLine> Lines;
    // Case-folded key -> index in Lines of its first line.
    QHash<QString, qsizetype> KeyIndex;
  };
  static QString LineText(const TLine &Line);

  const TSection *FindSection(const QString &Name) const;
  TSection *FindSection(const QString &Name);
  TSection &AddSection(const QString &Name);
  static qsizetype IndexOfKey(const TSection &Section, const QString &Ident);
  static void AppendLine(TSection &Section, const TLine &Line);
  static void ReindexKeys(TSection &Section);
  void RestrictToOwner() const;
  void Load();

  QString fileName_;
  QList<TLine> preamble_; // lines before the first section
  QList<TSection> sections_;
  QHash<QString, qsizetype> sectionIndex_; // case-folded name -> index in sections_
  bool ownerOnly_ = false;
  TLoadStatus loadStatus_ = TLoadStatus::Missing;
  QString loadError_;
};
