#pragma once
// The tariff-energy pages of the meters with tariffs (the VQT edition of the
// VQ family and the SJ family): what the two families differ in, as one
// adapter each family fills, and the request texts and labels both pages
// build from it. The pages themselves are TTariffEnergyPage
// (TariffEnergyPage.h).
//
// Tariffs, in column order: Sharp, Peak, Valley, Normal, Total. The energy
// block holds 25 unsigned 32-bit values, high word first; the value of
// tariff t and quantity q (Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es) lies at
// offset 10 t + 2 q, the Tag its label carries. A demand record is four
// words (value, then the packed stamp: year - 2000 and month, day and hour,
// minute and second) at the demand base + 4 N t + 4 r, N demand quantities.
#include "families/common/QuantityKind.h"
#include "framework/FamilyDescriptor.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TFormDeviceUI;
class TPageFrame;
class TUIFrameOwner;
struct TRegisterRead;

inline constexpr int kTariffCount = 5;
inline constexpr int kTariffEnergyQuantities = 5;
// 25 two-word values.
inline constexpr int kTariffEnergyWords = 2 * kTariffCount * kTariffEnergyQuantities;
inline constexpr int kTariffDemandRecordWords = 4;
// What the Clear buttons write into a tariff's reset register.
inline constexpr uint16_t kTariffDemandResetValue = 0x000A;

inline const QString STariffEnergyHint = QStringLiteral("Click and modify it!");
inline const QString STariffPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
inline const QString STariffPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
// The setting a refused entry's range message names.
inline const QString STariffPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");
inline const QString STariffCurrentMonth = QStringLiteral("Current Month TOU");
inline const QString STariffPriorMonth = QStringLiteral("Prior Month TOU");
inline const QString STariffDemand = QStringLiteral("Demand");
// %1: "sharp", "peak", "valley", "normal" or "total".
inline const QString STariffConfirmClear = QStringLiteral("Are you sure you want to reset the %1 demand?");

// One demand row: its caption, its quantity (a power or a current of the
// shared quantity table), and the names of its value
// labels per tariff with the suffix they share ("labelWattSharp" and "_imp":
// value "labelWattSharp_imp", date "labelWattSharpDate_imp", time
// "labelWattSharpTime_imp").
struct TTariffDemandRow {
  QString Caption;
  TQuantityKind Kind;
  std::array<QString, kTariffCount> Stems;
  QString Suffix;
};

// One read of the demand records: its block of the family's map (as a
// number), its word count and the first tariff it holds.
struct TTariffDemandBlock {
  int Block;
  int Count;
  int FirstTariff;
};

// The family's side: registers, layout, texts and scale.
struct TTariffEnergyFamily {
  // The blocks of the family's map (as numbers) of the months' 50 words.
  int EnergyBlock;
  int PriorEnergyBlock;
  std::vector<TTariffDemandRow> DemandRows;
  // In order; the first is read back after a Clear.
  std::vector<TTariffDemandBlock> DemandBlocks;
  // Sharp to Total (TariffClearRows).
  std::array<uint16_t, kTariffCount> ResetRegisters;
  // Quantity q's text of a value (High, Low), with its unit.
  std::function<QString(const TUIFrameOwner &Window, int Quantity, uint16_t High, uint16_t Low)> EnergyText;
  // A demand value's text, with its unit.
  std::function<QString(const TUIFrameOwner &Window, TQuantityKind Kind, uint16_t Raw)> DemandText;
  // What an entry is multiplied by to give the register value.
  std::function<double(const TUIFrameOwner &Window)> PresetFactor;
};

enum class TTariffMonth { Current, Prior };

const QStringList &TariffCaptions();                  // "Sharp" .. "Total"
const QStringList &TariffEnergyQuantityCaptions();    // "Ep_imp" .. "Es"
// Tariff t's stems "labelWattSharp" .. "labelWattTotal" from "labelWatt".
std::array<QString, kTariffCount> TariffStems(const QString &Prefix);

// The label of tariff t and quantity q: "LabelEp_pos_sharp", "Eq_C_even_last".
QString TariffEnergyLabelName(TTariffMonth Month, int Tariff, int Quantity);
// Its register offset: 10 t + 2 q.
constexpr int TariffEnergyTag(int Tariff, int Quantity) { return 10 * Tariff + 2 * Quantity; }
// The demand labels of a row and tariff: value, date, time.
QString TariffDemandLabelName(const TTariffDemandRow &Row, int Tariff, const QString &Part = QString());

// The month's energy block.
int TariffEnergyBlock(const TTariffEnergyFamily &Family, TTariffMonth Month);

// The range an entry must keep so that its register value, times Factor,
// fits the unsigned 32-bit pair: 0 to 4294967295 / Factor.
double TariffPresetMaximum(double Factor);
// The command of tariff t's Clear button: kTariffClearCommand + t, apart
// from the values of a family's own command enumeration.
inline constexpr int kTariffClearCommand = 0x7A00;
// The Clear buttons' command rows on Models: the question naming the
// tariff, then the reset value written to its register (ResetRegisters,
// Sharp to Total) and ReadBack (the block of the first demand read) read.
std::vector<TCommandRow> TariffClearRows(const std::array<uint16_t, kTariffCount> &ResetRegisters, int ReadBack,
                                         TModelSet Models);

// The records of a demand block: the first tariff and how many, or none
// when Block is no demand block of the family.
struct TTariffDemandSpan {
  int FirstTariff;
  int Tariffs;
};
std::optional<TTariffDemandSpan> TariffDemandSpan(const TTariffEnergyFamily &Family, int Block);

// The demand labels' stems the two families share, with their mixed case:
// "labelVarSharp", "labelVarPeak", "labelVARValley", "labelVARNormal",
// "labelVARTotal"; "labelVaSharp", then "labelVAPeak" ..; "labelIaSharp" ..
// "labelIaNormal", "labelIATotal".
std::array<QString, kTariffCount> TariffVarStems();
std::array<QString, kTariffCount> TariffVaStems();
std::array<QString, kTariffCount> TariffIaStems();

// The preset rows of a family's two tariff-energy pages on Models: the 25
// counters of each month's energy block (Current on page CurrentPage, Prior
// on PriorPage; counter Tag / 2), the block read back after each write. The
// page asks the value itself (its factor is the adapter's PresetFactor), a
// dialog the driver's preset writer asks after the password gate
// (TUIFrameOwner::AskPagePreset).
template <typename TBlock>
std::vector<TEnergyPreset<TBlock>> TariffPresetRows(int CurrentPage, TBlock Current, int PriorPage, TBlock Prior,
                                                    TModelSet Models) {
  const auto row = [Models](int Page, TBlock Block) {
    return TEnergyPreset<TBlock>{.Block = Block,
                                 .Counters = kTariffEnergyWords / 2,
                                 .Question = {},
                                 .Models = Models,
                                 .Page = Page,
                                 .ReadBacks = {Block}};
  };
  return {row(CurrentPage, Current), row(PriorPage, Prior)};
}

// ---- Helpers of a family's adapter and its page rows
// The demand block Block of a family, read by Read, its first tariff FirstTariff.
TTariffDemandBlock TariffDemandBlockOf(int Block, const TRegisterRead &Read, int FirstTariff);
// A page row's class: the tariff-energy page TPage over the adapter Family answers.
template <class TPage, const TTariffEnergyFamily &(*Family)()> TPageFrame *NewTariffEnergyPage(TFormDeviceUI *Frame) {
  return new TPage(Frame, Family());
}
