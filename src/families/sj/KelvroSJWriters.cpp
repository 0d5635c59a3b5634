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

QString SJAddressOf(const SJW &Window) { return Window.General.Address; }

} // namespace

std::vector<TSectionWrite<SJW, SJB>> KelvroSJSectionWrites() {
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
      TouProgrammeSection(int(SJS::Tou), SKelvroSJSectionTou, kSJWriterSJ, &SJW::Tou, kKelvroSJTou, SJB::Clock),
      TouHolidaySection(int(SJS::TouHoliday), SKelvroSJSectionTouHoliday, kSJWriterSJ, &SJW::Tou, kKelvroSJTou,
                        std::nullopt),
  };
}

void TFormKelvroSJForm::WriteTOUSection(const TWritePermit &Permit) { WriteSection(Permit, SJS::Tou); }

bool TFormKelvroSJForm::WriteTOUHolidaySection(const TWritePermit &Permit) {
  return TouHolidayWriteAccepted(Tou) && WriteSection(Permit, SJS::TouHoliday);
}
