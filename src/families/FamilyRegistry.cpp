/*
 * Builds the table of device types and looks rows up in it by type index. The constants at the top
 * hold what the types of a family share: the logging items, the item boxes and the register with
 * the meter's address. VQRow and XRow fill in the rows of their families, while the other rows are
 * written out in the table. DeviceTypeRows creates the table on its first call, and DeviceTypeRow
 * checks an index before it reads from it. A row's position and its TypeIndex must agree, since
 * the lookup goes by position.
 */
#include "families/FamilyRegistry.h"

#include "families/small/kelvro/KelvroRegisters.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/small/quvex/Quvex200Registers.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/sj/KelvroSJRegisters.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

namespace {

// The logging items each family's MonItems lists, in its order.
const std::vector<int> kXItems{liRealTime, liDemand, liTHD, liSpectrum, liEnergy};
// Holds the same five items as kXItems and kClassicItems, but each family takes its own list, so a
// change here reaches the two -L types only.
const std::vector<int> kLItems{liRealTime, liDemand, liTHD, liSpectrum, liEnergy};
// Both SJ types take this list; their boxes differ, with six on for Kelvro-SJ and two for
// Kelvro-SG.
const std::vector<int> kSJItems{liRealTime, liDemand, liEnergy, liPulseInput, liCounter, liEnergyTou};
// Shared by the four VQ types, so it includes liEnergyTou although only the VQT among them has
// that box on.
const std::vector<int> kVQItems{liRealTime, liDemand,   liTHD,        liSpectrum,    liEnergy,
                                liPulseInput, liCounter, liPhaseAngle, liAnalogInput, liEnergyTou};
const std::vector<int> kClassicItems{liRealTime, liDemand, liTHD, liSpectrum, liEnergy};
const std::vector<int> kQuvexItems{liRealTime, liEnergy};

// The item boxes of Real-Time, Demand, Energy, Energy TOU, Pulse Input,
// DI Counter, Analog Input, THD, Spectrum and Phase Angle a type offers.
constexpr TRowItems kSJBoxes{true, true, true, true, true, true, false, false, false, false};
// Positions 0 and 2 are on, so Real-Time is offered as well as Energy. Kelvro-SG and both Quvex
// types use it, so a change for one of them changes all three.
constexpr TRowItems kEnergyOnlyBoxes{true, false, true, false, false, false, false, false, false, false};
// Position 3, Energy TOU, is the one box left off. Boxes go by position in their own order, not
// that of kVQItems, where position 3 is liSpectrum.
constexpr TRowItems kVQBoxes{true, true, true, false, true, true, true, true, true, true};
constexpr TRowItems kVQTBoxes{true, true, true, true, true, true, true, true, true, true};

// The VQ family: the Energy total is element 5; its meters answer the
// identification read from address 254.
TDeviceTypeRow VQRow(int TypeIndex, const QString &Name, int Model, const TRowItems &Boxes) {
  // Spectrum32FollowsSpectrum compares the model's number, so it holds for models numbered 1 and
  // up; renumbering the model constants would change which types get it. The designated
  // initializers must keep the order in which the struct declares its members, and a member left
  // out takes its default.
  return {.TypeIndex = TypeIndex,
          .Name = Name,
          .ModelIndex = Model,
          .WindowClass = FrameworkWindowClass<TFormKelvroVQForm, TFormKelvroVQ>(),
          .MonItemOrder = kVQItems,
          .LogFacts = {.ItemBoxes = Boxes, .Spectrum32FollowsSpectrum = Model >= 1, .TotalEnergyIndex = 5},
          .TakesReplyFrom254 = true,
          .AddressRegister = TAddressRegister{kKelvroVQGeneralStart, KelvroVQGeneralWord::Address}};
}

// The -X family: its window comes with its UI frame; the model is
// ModelVariant. The Energy total is element 5 (Ep_total); the summary's
// demand is delivered plus received watt total, Demand elements 12 and 13.
TDeviceTypeRow XRow(int TypeIndex, const QString &Name, int ModelVariant) {
  // No ItemBoxes are given, so the -X types keep the default boxes of LogFacts. First and Count
  // describe a run of elements: 12 with a count of 2 covers 12 and 13.
  return {.TypeIndex = TypeIndex,
          .Name = Name,
          .ModelIndex = ModelVariant,
          .WindowClass = FrameworkWindowClass<TFormKelVroXForm, TFormKelVroX>(),
          .MonItemOrder = kXItems,
          .LogFacts = {.TotalEnergyIndex = 5, .DemandElements = {.First = 12, .Count = 2}},
          .AddressRegister = KelVroXAddressRegister()};
}

// Where the meters keep their own address: a word of the settings block.
constexpr TAddressRegister kKelvroLAddress{kKelvroLSettingsStart, KelvroLSettingsWord::Address};
// Serves both Kelvro and Kelvro+. The two Quvex types have no such shared constant, because each
// names the Address word of its own General block.
constexpr TAddressRegister kKelvroAddress{kKelvroGeneralStart, KelvroGeneralWord::Address};
constexpr TAddressRegister kKelvroSJAddress{kKelvroSJGeneralStart, KelvroSJGeneralWord::Address};

} // namespace

// The local static is built once, on the first call, and then stays in place, so references and
// pointers to its rows hold until the program exits. That first call must come after the item
// lists above are constructed, so not from a static initializer in another file. Most TypeIndex
// values are a family's first index plus a model constant, and each must equal the row's position:
// Kelvro VQD stands tenth, so its sum must be 9. More rows than kDeviceTypeCount do not compile.
const std::array<TDeviceTypeRow, kDeviceTypeCount> &DeviceTypeRows() {
  // -X: TFormKelVroXForm (ModelVariant = type + 1); its logging items are its own.
  // -L: TFormKelvroLForm with TFormKelvroL. SJ: TFormKelvroSJForm with TFormKelvroSJ.
  // VQ: TFormKelvroVQForm with TFormKelvroVQ. Classic: TFormKelvroForm with
  // TFormKelvro. Quvex: TFormQuvex200Form with TFormQuvex200.
  static const std::array<TDeviceTypeRow, kDeviceTypeCount> rows{{
      XRow(0, QStringLiteral("Kelvro-HU"), kmKelvroHU),
      XRow(1, QStringLiteral("Kelvro-HV"), kmKelvroHV),
      XRow(2, QStringLiteral("Kelvro-HW"), kmKelvroHW),
      XRow(3, QStringLiteral("Kelvro-HZ"), kmKelvroHZ),
      {.TypeIndex = kKelvroLFirstTypeIndex + kmKelvroPJ,
       .Name = SKelvroPJ,
       .ModelIndex = kmKelvroPJ,
       .WindowClass = FrameworkWindowClass<TFormKelvroLForm, TFormKelvroL>(),
       .MonItemOrder = kLItems,
       .AddressRegister = kKelvroLAddress},
      {.TypeIndex = kKelvroLFirstTypeIndex + kmKelvroPY,
       .Name = SKelvroPY,
       .ModelIndex = kmKelvroPY,
       .WindowClass = FrameworkWindowClass<TFormKelvroLForm, TFormKelvroL>(),
       .MonItemOrder = kLItems,
       .AddressRegister = kKelvroLAddress},
      {.TypeIndex = kKelvroSJFirstTypeIndex + sjKelvroSJ,
       .Name = QStringLiteral("Kelvro-SJ"),
       .ModelIndex = sjKelvroSJ,
       .WindowClass = FrameworkWindowClass<TFormKelvroSJForm, TFormKelvroSJ>(),
       .MonItemOrder = kSJItems,
       .LogFacts = {.ItemBoxes = kSJBoxes},
       .AddressRegister = kKelvroSJAddress},
      {.TypeIndex = kKelvroSJFirstTypeIndex + sjKelvroSG,
       .Name = QStringLiteral("Kelvro-SG"),
       .ModelIndex = sjKelvroSG,
       .WindowClass = FrameworkWindowClass<TFormKelvroSJForm, TFormKelvroSJ>(),
       .MonItemOrder = kSJItems,
       .LogFacts = {.ItemBoxes = kEnergyOnlyBoxes},
       .AddressRegister = kKelvroSJAddress},
      VQRow(kKelvroVQFirstTypeIndex + vqVQ, QStringLiteral("Kelvro VQ"), vqVQ, kVQBoxes),
      VQRow(kKelvroVQFirstTypeIndex + vqVQD, QStringLiteral("Kelvro VQD"), vqVQD, kVQBoxes),
      VQRow(kKelvroVQFirstTypeIndex + vqVQT, QStringLiteral("Kelvro VQT"), vqVQT, kVQTBoxes),
      VQRow(kKelvroVQFirstTypeIndex + vqVQF, QStringLiteral("Kelvro VQF"), vqVQF, kVQBoxes),
      {.TypeIndex = kKelvroFirstTypeIndex + kmKelvro,
       .Name = QStringLiteral("Kelvro"),
       .ModelIndex = kmKelvro,
       .WindowClass = FrameworkWindowClass<TFormKelvroForm, TFormKelvro>(),
       .MonItemOrder = kClassicItems,
       .LogFacts = {.TotalEnergyIndex = 4},
       .AddressRegister = kKelvroAddress},
      {.TypeIndex = kKelvroFirstTypeIndex + kmKelvroPlus,
       .Name = QStringLiteral("Kelvro+"),
       .ModelIndex = kmKelvroPlus,
       .WindowClass = FrameworkWindowClass<TFormKelvroForm, TFormKelvro>(),
       .MonItemOrder = kClassicItems,
       .LogFacts = {.TotalEnergyIndex = 4},
       .AddressRegister = kKelvroAddress},
      {.TypeIndex = kQuvex200FirstTypeIndex + kmQuvex220,
       .Name = QStringLiteral("Quvex 220"),
       .ModelIndex = kmQuvex220,
       .WindowClass = FrameworkWindowClass<TFormQuvex200Form, TFormQuvex200>(),
       .MonItemOrder = kQuvexItems,
       .LogFacts = {.ItemBoxes = kEnergyOnlyBoxes, .TotalEnergyIndex = 2, .SumsDemand = false},
       .AddressRegister = TAddressRegister{kQuvex200GeneralStart, Quvex220GeneralWord::Address}},
      {.TypeIndex = kQuvex200FirstTypeIndex + kmQuvex240,
       .Name = QStringLiteral("Quvex 240"),
       .ModelIndex = kmQuvex240,
       .WindowClass = FrameworkWindowClass<TFormQuvex200Form, TFormQuvex200>(),
       .MonItemOrder = kQuvexItems,
       .LogFacts = {.ItemBoxes = kEnergyOnlyBoxes, .TotalEnergyIndex = 2, .SumsDemand = false},
       .AddressRegister = TAddressRegister{kQuvex200GeneralStart, Quvex240GeneralWord::Address}},
  }};
  return rows;
}

const TDeviceTypeRow *DeviceTypeRow(int TypeIndex) {
  // Tested before the cast to size_t, which would turn -1 into a huge index. With 16 types, 0 to
  // 15 pass, while -1 and 16 give nullptr.
  if (TypeIndex < 0 || TypeIndex >= kDeviceTypeCount) return nullptr;
  const TDeviceTypeRow &row = DeviceTypeRows()[size_t(TypeIndex)];
  // Catches a row placed out of order, but only in builds that keep Q_ASSERT; by default release
  // builds drop it.
  Q_ASSERT(row.TypeIndex == TypeIndex);
  // Points into the static table, so the caller must not delete it.
  return &row;
}
