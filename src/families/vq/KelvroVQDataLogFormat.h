#pragma once
// How the VQD, VQT and VQF on-board data logs show what they recorded: a
// logged value's words as the grid's text (the catalogue's register says
// which rule), a record's number and time stamp, the grid's text without
// its unit for the files, the window header and status blocks as values
// and the window status as text, the words a parameter takes, the numbers
// of the harmonics' names, and a parameter list as the set-up's text.
// Pure functions of the words and a small context of the device window.
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

// Window statuses (low byte of the window header's second word).
inline constexpr int kDataLogStatusFault = 0xFF, kDataLogStatusErasing = 0xAA, kDataLogStatusReady = 0xBB;

// The window status text: "Fault", "Memory is being erased", "Memory is
// ready" or "Normal".
QString DataLogWindowStatusText(int Status);
// A fault, an erasing or a ready memory stops a read.
bool DataLogStatusStopsRead(int Status);

// The header of a window reply: the log and the records per window in the
// high bytes of its first two words, the window status in the low byte of
// the second, then the first record (32 bits).
struct TDataLogWindowHeader {
  int Log = -1;       // 0 to 2; -1 for any other value
  int Records = 0;    // records per window
  int Status = 0;
  int64_t First = 0;
};
TDataLogWindowHeader DataLogWindowHeader(const QVector<uint16_t> &Words);

// A status block, as the page shows it: maximum and used records (32 bits
// each), the record size, then the first and last time stamps (packed, three
// words each, from the seventh word).
struct TDataLogStatus {
  int64_t MaxRecords = 0;
  int64_t UsedRecords = 0;
  int RecordSize = 0;
  QString FirstStamp;
  QString LastStamp;
};
TDataLogStatus DataLogStatus(const QVector<uint16_t> &Words);

// A record's number (32 bits) and packed time stamp (three words) as the
// grid's first two cells.
QStringList DataLogRecordCells(const uint16_t *Record);

// What the value formatters need of the window.
struct TDataLogFormatContext {
  int MeterEnergyReadingType = 0;
  // The analog types of AO 21, AI 31, AO 22, AI 32: 0 or 1 a current (mA).
  std::array<int32_t, 4> AnalogTypes{};
};
// One logged value as the grid shows it; Words holds the value's words (two
// for a 32-bit parameter, high word first). An empty text for a register
// the table does not know and for a float that is no finite number.
QString FormatDataLogValue(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context);

// The trimmed text without its trailing unit: "220.5 V" gives "220.5",
// "100 %" gives "100"; a text of one character stays.
QString StripUnit(const QString &Text);

namespace KelvroVQ {

// 2 for a 32-bit parameter (two registers, high word first), else 1.
int GetDataLogRegisterWidth(uint16_t Register);
// A harmonic's number as its parameter's name writes it: the suffix goes
// by the last digit alone ("2nd", "11st", "12nd").
QString HarmonicOrdinalText(int Harmonic);
// Every line followed by ";": "a;b;" for the lines a and b, "" for none.
QString StringsToSemicolonText(const QStringList &Lines);
// The pieces of Text that end with ";", in order; a piece after the last ";"
// is dropped, and an empty piece between two ";" is an empty line.
QStringList SemicolonTextToStrings(const QString &Text);

} // namespace KelvroVQ
