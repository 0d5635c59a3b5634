#pragma once
// How the VQD, VQT and VQF on-board data logs show what they recorded: a
// logged value's words as the grid's text (the catalogue's register says
// which rule), the grid's text without its unit for the files, and the
// window status as text. Pure functions of the words and a small context of
// the device window.
#include <QString>

#include <array>
#include <cstdint>

// Window statuses (low byte of the window header's second word).
inline constexpr int kDataLogStatusFault = 0xFF, kDataLogStatusErasing = 0xAA, kDataLogStatusReady = 0xBB;

// The window status text: "Fault", "Memory is being erased", "Memory is
// ready" or "Normal".
QString DataLogWindowStatusText(int Status);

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
