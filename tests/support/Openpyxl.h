#pragma once
// Runs Debian's python3-openpyxl, a reader that shares no code with ours, on
// a workbook and answers what it found, so tests check the .xlsx files we
// write against an independent reader. Debian's Python packages belong to
// /usr/bin/python3, called by its full path.
//   const OpenpyxlBook book = ReadWithOpenpyxl(file);
//   ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
//   EXPECT_EQ(book.Sheets[0].Cells.value({1, 1}).Value, "Time");
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

struct OpenpyxlCell {
  QString Type; // "text", "number", "bool" or "date" (ISO 8601 text)
  QVariant Value;
  QString Format;
};

struct OpenpyxlSheet {
  QString Name;
  QMap<QPair<int, int>, OpenpyxlCell> Cells; // by (row, column), from 1
  QMap<QString, double> Widths;              // by column letters
};

struct OpenpyxlBook {
  QString Error; // empty when openpyxl read the file
  QList<OpenpyxlSheet> Sheets;
};

inline OpenpyxlBook ReadWithOpenpyxl(const QString &FileName) {
  static const char *const script = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, bool):
                t = 'bool'
            elif isinstance(v, (int, float)):
                t, v = 'number', float(v)
            elif isinstance(v, datetime.datetime):
                t, v = 'date', v.isoformat()
            else:
                t, v = 'text', str(v)
            cells.append([c.row, c.column, t, v, c.number_format])
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.width}
    sheets.append({'name': ws.title, 'cells': cells, 'widths': widths})
print(json.dumps(sheets))
)";
  OpenpyxlBook book;
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), FileName});
  if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
    book.Error = QStringLiteral("openpyxl failed: ") + QString::fromUtf8(python.readAllStandardError());
    return book;
  }
  const QJsonArray sheets = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  for (const QJsonValue &sheetValue : sheets) {
    const QJsonObject object = sheetValue.toObject();
    OpenpyxlSheet sheet;
    sheet.Name = object.value(QStringLiteral("name")).toString();
    for (const QJsonValue &cellValue : object.value(QStringLiteral("cells")).toArray()) {
      const QJsonArray c = cellValue.toArray();
      sheet.Cells.insert({c[0].toInt(), c[1].toInt()}, {c[2].toString(), c[3].toVariant(), c[4].toString()});
    }
    const QJsonObject widths = object.value(QStringLiteral("widths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) sheet.Widths.insert(it.key(), it.value().toDouble());
    book.Sheets.append(sheet);
  }
  return book;
}

// The size of FileName's zip archive written again by Python's zipfile with
// every entry deflated at level 6 (what a spreadsheet program's save makes
// of it, near enough); -1 when Python cannot read it.
inline qint64 RezippedSize(const QString &FileName) {
  static const char *const script = R"(
import io, sys, zipfile
source = zipfile.ZipFile(sys.argv[1])
out = io.BytesIO()
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    for info in source.infolist():
        z.writestr(info.filename, source.read(info.filename))
print(len(out.getvalue()))
)";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), FileName});
  if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) return -1;
  return python.readAllStandardOutput().trimmed().toLongLong();
}
