/*
 * Reads a text file line by line and writes each line's run of values into the bank. Each line is
 * parsed completely before it touches the bank, but the lines before a faulty one stay loaded when
 * the load fails.
 */
#include "core/RegisterFile.h"

#include "core/MeterBank.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

// Empty text, a sign before a nonzero number, trailing characters or a value above max give
// nullopt, so the caller can tell a failure from a valid 0.
std::optional<uint> ParseNumber(const QString &text, uint max) {
  bool ok = false;
  const uint value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                 : text.toUInt(&ok, 10);
  if (!ok || value > max)
    return std::nullopt;
  return value;
}

std::optional<Table> ParseTable(const QString &name) {
  if (name == QLatin1String("coil")) return Table::Coils;
  if (name == QLatin1String("discrete")) return Table::DiscreteInputs;
  if (name == QLatin1String("holding")) return Table::HoldingRegisters;
  if (name == QLatin1String("input")) return Table::InputRegisters;
  return std::nullopt;
}

} // namespace

// The error pointer must be valid, since both failure paths write through it unchecked; success
// leaves the string untouched.
bool LoadRegisterFile(const QString &path, MeterBank &bank, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  QTextStream in(&file);
  static const QRegularExpression space(QStringLiteral("\\s+"));
  for (int lineNo = 1; !in.atEnd(); ++lineNo) {
    const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
    if (line.isEmpty())
      continue;
    const QStringList fields = line.split(space);
    // "Modbus over serial line" V1.02, 2.2: slave addresses 1..247; TCP unit ids reach 255.
    const bool complete = fields.size() >= 4;
    // Short lines skip the field lookups, as indexing past the end of the list is not allowed.
    const std::optional<uint> slave = complete ? ParseNumber(fields[0], 255) : std::optional<uint>();
    const auto table = complete ? ParseTable(fields[1].toLower()) : std::nullopt;
    const std::optional<uint> start = complete ? ParseNumber(fields[2], 0xFFFF) : std::optional<uint>();
    QList<quint16> values;
    for (qsizetype i = 3; i < fields.size(); ++i) {
      const auto value = ParseNumber(fields[i], 0xFFFF);
      if (!value) {
        // Emptying the list makes one bad value fail the whole line in the check below, instead of
        // loading the values before it.
        values.clear();
        break;
      }
      values.append(static_cast<quint16>(*value));
    }
    // The run must end within the table: one value at 0xFFFF sums to 0x10000 and passes, two are
    // refused rather than cut off by the store.
    if (!slave || !table || !start || values.isEmpty() || *start + values.size() > 0x10000) {
      *error = QStringLiteral("%1:%2: expected <slave> <coil|discrete|holding|input> <address> <value>...")
                   .arg(path)
                   .arg(lineNo);
      return false;
    }
    bank.addSlave(static_cast<int>(*slave));
    bank.write(static_cast<int>(*slave), *table, static_cast<quint16>(*start), values);
  }
  return true;
}
