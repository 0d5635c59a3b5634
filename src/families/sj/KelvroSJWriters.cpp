// The SJ family's section writers as rows of its declaration, in the
// write-all's order: the General block (the Kelvro-SJ's 20 words; the
// SG's words 0 to 11 and its parity word 18 in two writes, 19 read back),
// the Digital I/O blocks of the Kelvro-SJ (outputs, module port, inputs,
// then four read-backs, the General block last), and the time-of-use
// programme and ten-year holidays through the shared time-of-use writers
// with the SJ's blocks (the clock read between the holiday and the
// daylight-saving read-backs, no holiday switch). The General sections
// carry the meter's address (1 to 247, else "Invalid device address");
// an acknowledged General write moves the window to it, the Digital I/O
// writes carry none and move nothing.
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/cstKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouWriters.h"

namespace {

using SJW = TFormKelvroSJForm;
using SJB = TKelvroSJBlock;
using SJS = TKelvroSJSection;
constexpr TModelSet kSJWriterSJ = OnlyModel(sjKelvroSJ);
constexpr TModelSet kSJWriterSG = OnlyModel(sjKelvroSG);

// The SJ block of a time-of-use block.
SJB SJTouBlock(TTouBlock Block) {
  using K = TTouBlockKind;
  switch (Block.Kind) {
  case K::DaylightSaving: return SJB::DaylightSaving;
  case K::Parameters: return SJB::TouParameters;
  case K::Seasons: return SJB::Seasons;
  case K::DaySchedule: return SJB(int(SJB::DaySchedule1) + Block.Index);
  case K::Holidays1: return SJB::Holidays1;
  case K::Holidays2: return SJB::Holidays2;
  case K::TenYearHolidays: return SJB::TenYearHolidays;
  case K::HolidayYear: return SJB(int(SJB::HolidayYear1) + Block.Index);
  case K::RuleDates: return SJB::HolidayRuleDates;
  case K::RuleSchedules: break;
  }
  return SJB::HolidayRuleSchedules;
}

QString SJAddressOf(const SJW &Window) { return Window.General.Address; }

} // namespace

std::vector<TSectionWrite<SJW, SJB>> KelvroSJSectionWrites() {
  const TTouSectionBlocks<SJB> tou{.Of = SJTouBlock, .ReadBeforeDaylightSaving = SJB::Clock, .HolidayEnable = {}};
  const auto generalWords = [](const TKelvroSJTable &(*Table)()) {
    return TableWords(Table, KelvroSJField::General(&TKelvroSJGeneral::Password));
  };
  namespace G = KelvroSJGeneralWord;
  return {
      {int(SJS::General), SKelvroSJSectionGeneral, kSJWriterSJ,
       {{SJB::General, generalWords(KelvroSJGeneralSettings)}}, SJAddressOf},
      // The SG writes neither the demand window, words 13 to 17 nor the VAR/PF convention.
      {int(SJS::General), SKelvroSJSectionGeneral, kSJWriterSG,
       {{.Block = SJB::General,
         .Words = generalWords(KelvroSGGeneralSettings),
         .Runs = {{0, G::DemandWndInterval}, {G::Parity, 1}}}},
       SJAddressOf},
      {int(SJS::DigitalIO), SKelvroSJSectionDigitalIO, kSJWriterSJ,
       {{SJB::DigitalOutputs, TableWords(KelvroSJOutputSettings)},
        {SJB::ModuleCommunication, TableWords(KelvroSJModuleSettings)},
        {SJB::DigitalInputConfig, TableWords(KelvroSJInputSettings)}},
       {},
       {SJB::DigitalInputConfig, SJB::DigitalOutputs, SJB::ModuleCommunication, SJB::General}},
      TouProgrammeSection(int(SJS::Tou), SKelvroSJSectionTou, kSJWriterSJ, &SJW::Tou, tou),
      TouHolidaySection(int(SJS::TouHoliday), SKelvroSJSectionTouHoliday, kSJWriterSJ, &SJW::Tou, tou),
  };
}

void TFormKelvroSJForm::WriteTOUSection() { WriteSection(SJS::Tou); }

bool TFormKelvroSJForm::WriteTOUHolidaySection() {
  return TouHolidayWriteAccepted(Tou) && WriteSection(SJS::TouHoliday);
}
