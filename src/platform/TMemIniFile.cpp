#include "platform/TMemIniFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Names are indexed by their case-folded text, so "Meter_0" finds "METER_0".
QString NameKey(const QString &Name) { return Name.toCaseFolded(); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool IsComment(const QString &Trimmed) {
  return Trimmed.startsWith(QLatin1Char(';')) || Trimmed.startsWith(QLatin1Char('#'));
}

// The lines of file data in UTF-8, or in Latin-1 when it is not valid UTF-8
// (files kept from older installations), with LF, CRLF or CR line ends.
QStringList LinesOf(const QByteArray &Data) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(Data);
  if (utf8.hasError()) text = QString::fromLatin1(Data);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
  return text.split(lineEnd);
}

// Text holds no NUL and no control character but tab and line ends.
bool IsText(const QByteArray &Data) {
  return std::none_of(Data.begin(), Data.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
  });
}

// A value is one line of the file: a line break inside it would cut it and
// make the rest a stray line.
QString OneLine(QString Value) {
  Value.replace(QLatin1Char('\r'), QLatin1Char(' '));
  Value.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return Value;
}

} // namespace

TMemIniFile::TMemIniFile(const QString &FileName) : fileName_(FileName) { Load(); }

void TMemIniFile::Load() {
  QFile file(fileName_);
  if (!file.exists()) return;
  if (file.size() > kMaxFileSize) {
    loadStatus_ = TLoadStatus::TooLarge;
    return;
  }
  // Read one byte past the limit, so a file that grew since its size was
  // asked is still not taken whole.
  QByteArray data;
  if (file.open(QIODevice::ReadOnly)) data = file.read(kMaxFileSize + 1);
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    loadStatus_ = TLoadStatus::Unreadable;
    loadError_ = file.errorString();
    return;
  }
  if (data.size() > kMaxFileSize) {
    loadStatus_ = TLoadStatus::TooLarge;
    return;
  }
  loadStatus_ = IsText(data) ? TLoadStatus::Loaded : TLoadStatus::NotText;
  SetStrings(LinesOf(data));
}

QString TMemIniFile::LineText(const TLine &Line) {
  return Line.Key.isEmpty() ? Line.Text : Line.Key + QLatin1Char('=') + Line.Text;
}

const TMemIniFile::TSection *TMemIniFile::FindSection(const QString &Name) const {
  const auto found = sectionIndex_.constFind(NameKey(Name));
  return found == sectionIndex_.cend() ? nullptr : &sections_[*found];
}

TMemIniFile::TSection *TMemIniFile::FindSection(const QString &Name) {
  return const_cast<TSection *>(std::as_const(*this).FindSection(Name));
}

TMemIniFile::TSection &TMemIniFile::AddSection(const QString &Name) {
  if (TSection *existing = FindSection(Name)) return *existing;
  sectionIndex_.insert(NameKey(Name), sections_.size());
  sections_.append({Name, {}, {}});
  return sections_.last();
}

qsizetype TMemIniFile::IndexOfKey(const TSection &Section, const QString &Ident) {
  return Section.KeyIndex.value(NameKey(Ident), -1);
}

void TMemIniFile::AppendLine(TSection &Section, const TLine &Line) {
  // A key written twice in a file reads as its first line, as before.
  if (!Line.Key.isEmpty()) {
    const QString key = NameKey(Line.Key);
    if (!Section.KeyIndex.contains(key)) Section.KeyIndex.insert(key, Section.Lines.size());
  }
  Section.Lines.append(Line);
}

void TMemIniFile::ReindexKeys(TSection &Section) {
  QList<TLine> lines;
  lines.swap(Section.Lines);
  Section.KeyIndex.clear();
  for (const TLine &line : lines) AppendLine(Section, line);
}

QString TMemIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const {
  const TSection *section = FindSection(Section);
  if (!section) return Default;
  const qsizetype index = IndexOfKey(*section, Ident);
  return index < 0 ? Default : section->Lines[index].Text;
}

std::optional<int> TMemIniFile::IntegerOf(const QString &Text) {
  const QString text = Text.trimmed();
  bool ok = false;
  // Hexadecimal as C writes it ("0x1F") or as Pascal does ("$1F").
  const qsizetype prefix = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? 2
                           : text.startsWith(QLatin1Char('$'))                        ? 1
                                                                                      : 0;
  const QString digits = text.mid(prefix);
  // toInt would take a sign after the prefix ("$-1").
  const bool hexDigits = prefix > 0 && !digits.isEmpty() &&
                         std::all_of(digits.begin(), digits.end(), [](QChar c) { return isxdigit(c.toLatin1()); });
  const int value = prefix > 0 ? (hexDigits ? digits.toInt(&ok, 16) : 0) : text.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

int TMemIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const {
  return IntegerOf(ReadString(Section, Ident, QString())).value_or(Default);
}

bool TMemIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

std::optional<double> TMemIniFile::RealOf(const QString &Text) {
  QString text = Text.trimmed();
  // Files written where "," is the decimal separator read the same.
  if (!text.contains(QLatin1Char('.'))) text.replace(QLatin1Char(','), QLatin1Char('.'));
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = c.toDouble(text, &ok);
  // "inf" and "nan" are no value a setting holds.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

void TMemIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value) {
  TSection &section = AddSection(Section);
  const qsizetype index = IndexOfKey(section, Ident);
  if (index < 0)
    AppendLine(section, {Ident, OneLine(Value)});
  else
    section.Lines[index] = {Ident, OneLine(Value)};
}

void TMemIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value) {
  WriteString(Section, Ident, QString::number(Value));
}

void TMemIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value) {
  WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString &Section) const { return FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(const QString &Section, const QString &Ident) const {
  const TSection *section = FindSection(Section);
  return section && IndexOfKey(*section, Ident) >= 0;
}

QStringList TMemIniFile::ReadSection(const QString &Section) const {
  QStringList keys;
  if (const TSection *section = FindSection(Section))
    for (qsizetype i = 0; i < section->Lines.size(); ++i)
      if (IndexOfKey(*section, section->Lines[i].Key) == i) keys.append(section->Lines[i].Key);
  return keys;
}

QStringList TMemIniFile::StrayLines(const QString &Section) const {
  QStringList lines;
  if (const TSection *section = FindSection(Section))
    for (const TLine &line : section->Lines)
      if (line.Key.isEmpty() && !IsComment(line.Text)) lines.append(line.Text);
  return lines;
}

void TMemIniFile::DeleteKey(const QString &Section, const QString &Ident) {
  TSection *section = FindSection(Section);
  if (!section || IndexOfKey(*section, Ident) < 0) return;
  const QString key = NameKey(Ident);
  section->Lines.removeIf([&](const TLine &line) { return !line.Key.isEmpty() && NameKey(line.Key) == key; });
  ReindexKeys(*section);
}

void TMemIniFile::Clear() {
  preamble_.clear();
  sections_.clear();
  sectionIndex_.clear();
}

QStringList TMemIniFile::GetStrings() const {
  QStringList lines;
  for (const TLine &line : preamble_) lines.append(line.Text);
  if (!preamble_.isEmpty()) lines.append(QString());
  for (const TSection &section : sections_) {
    lines.append(QLatin1Char('[') + section.Name + QLatin1Char(']'));
    for (const TLine &line : section.Lines) lines.append(LineText(line));
    lines.append(QString());
  }
  return lines;
}

void TMemIniFile::SetStrings(const QStringList &Lines) {
  Clear();
  TSection *current = nullptr;
  for (const QString &raw : Lines) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) continue;
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
      // A section named twice continues the first one, so no key is hidden.
      current = &AddSection(text.mid(1, text.size() - 2).trimmed());
      continue;
    }
    const qsizetype equals = IsComment(text) ? -1 : text.indexOf(QLatin1Char('='));
    const TLine line = equals > 0 ? TLine{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()}
                                  : TLine{QString(), text};
    if (current)
      AppendLine(*current, line);
    else
      preamble_.append(line);
  }
}

bool TMemIniFile::UpdateFile() const {
  const QStringList lines = GetStrings();
  // Compared by content, so a file that differs only in line ends or blanks
  // keeps its time stamp.
  if (QFile::exists(fileName_)) {
    TMemIniFile onDisk(fileName_);
    if (onDisk.GetStrings() == lines) {
      if (ownerOnly_) RestrictToOwner();
      return false;
    }
  }
  QByteArray data;
  for (const QString &line : lines) data += line.toUtf8() + "\r\n";
  QSaveFile file(fileName_);
  // The temporary file takes the mode before it holds a byte, and the rename
  // hands it to the file; QSaveFile alone keeps the old file's mode.
  const bool opened = file.open(QIODevice::WriteOnly) && (!ownerOnly_ || file.setPermissions(kOwnerOnly));
  if (!opened || file.write(data) != data.size() || !file.commit())
    throw EIniFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName_, file.errorString()).toStdString());
  return true;
}

void TMemIniFile::RestrictToOwner() const {
  QFile file(fileName_);
  if ((file.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0) return;
  if (!file.setPermissions(kOwnerOnly))
    throw EIniFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName_, file.errorString()).toStdString());
}
