// The round trip of SettingsRoundTrip.h for every model, with a meter whose
// every settings word the model writes is all ones (an erased memory), then
// 0: the user opens each settings page once, exports, imports and sends the
// file with "Import and Update Device"; nothing is refused, no register
// changes, and the second export equals the first.
// A word no meter that answers here can hold keeps its own value: the
// address word holds the address the meter answers at (all ones and 0 are
// no slave address, and a write-all refuses an address outside 1 to 247).
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "KelvroVQRoundTripModels.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace ErasedSettingsRoundTripE2ETest {
namespace {

using namespace SettingsRoundTrip;

enum TFamily { fmX, fmL, fmClassic, fmQuvex, fmSJ, fmVQ };

// Words of the written ranges the fill leaves as the simulator serves them:
// for the fill of all ones, of 0, or both, the registers and why.
struct TLeftWords {
  enum TFills { Ones = 1, Zeros = 2, Both = 3 } Fills;
  TRange Range;
  const char *Reason;
};

struct TErasedModel {
  const char *Name;
  TFamily Family;
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
  int Model;
  uint8_t Address; // the address the meter answers at, which its address word holds
  quint16 AddressRegister;
  QStringList Pages;           // every settings node of the model
  std::vector<TRange> Written; // every register its sections write
  quint16 Marker;
  // Words that hold no setting (command registers, which a write sends 0,
  // and a fault word the meter reports): left for good.
  std::vector<TLeftWords> NoSettings = {};
};

// ---- The registers each model writes ------------------------------------------------
std::vector<TRange> XWritten(bool Tou, bool Alarm, bool Eligibility) {
  std::vector<TRange> written{// General, Digital I/O, Demand, Energy.
                              {0x1000, 9}, {0x1012, 1}, {0x101A, 3}, {0x1009, 9}, {0x101E, 1}, {0x1013, 1},
                              {0x1018, 2}, {0x1040, 2}, {0x1028, 1}, {0x102B, 6}, {0x1032, 4}, {0x1037, 5},
                              {0x103E, 2}};
  if (Tou) written.insert(written.end(), {{0x1086, 75}, {0x10D1, 75}, {0x111C, 75}, {0x1167, 75}});
  // Alarm and Other.
  if (Alarm)
    written.insert(written.end(),
                   {{0x103D, 1}, {0x1025, 1}, {0x14F0, 80}, {0x101D, 1}, {0x101F, 6}, {0x1015, 1}, {0x1027, 1}});
  if (Eligibility) written.insert(written.end(), {{0x32A8, 7}, {0x32B0, 7}, {0x32B8, 6}});
  return written;
}

// The command registers inside the VQ's General block (a word of 1 resets
// the demands, the max and min, the run time, the energies, restarts the
// network module; 0x101C names the module whose counters are reset); the
// VQT's time-of-use fault word, which its TOU page reports.
std::vector<TLeftWords> VQNoSettings(int Model) {
  std::vector<TLeftWords> left{{TLeftWords::Both, {0x100F, 3}, "reset commands"},
                               {TLeftWords::Both, {0x1016, 1}, "energy reset command"},
                               {TLeftWords::Both, {0x101A, 1}, "network module restart command"},
                               {TLeftWords::Both, {0x101C, 1}, "DI counter reset command"}};
  if (Model == vqVQT) left.push_back({TLeftWords::Both, {0x780E, 1}, "time-of-use fault word"});
  return left;
}

const QStringList kXPages{"General", "Digital I/O", "Demand", "Energy"};

// The 16 models of the registry.
const std::vector<TErasedModel> &Models() {
  static const std::vector<TErasedModel> models{
      {"KelvroHU", fmX, "kelvro-hu", 0, "Kelvro-HU", kmKelvroHU, 5, 0x1001, kXPages + QStringList{"TOU Schedules"},
       XWritten(true, false, false), 0x052D},
      {"KelvroHV", fmX, "kelvro-hv", 1, "Kelvro-HV", kmKelvroHV, 5, 0x1001,
       kXPages + QStringList{"Alarm", "Voltage Eligibility Ratio", "Other"}, XWritten(false, true, true), 0x052D},
      {"KelvroHW", fmX, "kelvro-hw", 2, "Kelvro-HW", kmKelvroHW, 5, 0x1001, kXPages + QStringList{"Alarm", "Other"},
       XWritten(false, true, false), 0x052D},
      {"KelvroHZ", fmX, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, 5, 0x1001,
       kXPages + QStringList{"TOU Schedules", "Alarm", "Voltage Eligibility Ratio", "Other"},
       XWritten(true, true, true), 0x052D},
      {"KelvroPJ", fmL, "kelvro-pj", 4, "Kelvro-PJ", kmKelvroPJ, 1, 0x0101, {"General"}, {{0x0100, 13}}, 0x0100},
      {"KelvroPY", fmL, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, 1, 0x0101, {"General", "Digital I/O"},
       {{0x0100, 13}, {0x03C0, 14}}, 0x0100},
      {"KelvroSJ", fmSJ, "kelvro-sj", 6, "Kelvro-SJ", sjKelvroSJ, 1, 0x0101,
       {"General", "Digital I/O", "Pulse Input", "TOU", "TOU Holiday"},
       {{0x0100, 20}, {0x03C0, 13}, {0x03CD, 3}, {0x03D0, 2}, {0x0800, 14}, {0x0820, 36}, {0x0844, 14 * 42},
        {0x0A90, 90}, {0x0700, 24}, {0x0AEA, 3}, {0x0B00, 10 * 92}, {0xF600, 100}, {0xF664, 50}},
       0x0100, {{TLeftWords::Both, {0x010D, 5}, "reset commands (max/min, energy, run times)"}}},
      {"KelvroSG", fmSJ, "kelvro-sg", 7, "Kelvro-SG", sjKelvroSG, 2, 0x0101, {"General"}, {{0x0100, 12}, {0x0112, 1}},
       0x0100},
      {"KelvroVQ", fmVQ, "kelvro-vq", 8, "Kelvro VQ", vqVQ, 3, 0x1001, KelvroVQRoundTripModels::SettingsPages(vqVQ), KelvroVQRoundTripModels::WrittenRanges(vqVQ), 0x1000,
       VQNoSettings(vqVQ)},
      {"KelvroVQD", fmVQ, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, 3, 0x1001, KelvroVQRoundTripModels::SettingsPages(vqVQD), KelvroVQRoundTripModels::WrittenRanges(vqVQD), 0x1000,
       VQNoSettings(vqVQD)},
      {"KelvroVQT", fmVQ, "kelvro-vqt", 10, "Kelvro VQT", vqVQT, 3, 0x1001, KelvroVQRoundTripModels::SettingsPages(vqVQT), KelvroVQRoundTripModels::WrittenRanges(vqVQT), 0x1000,
       VQNoSettings(vqVQT)},
      {"KelvroVQF", fmVQ, "kelvro-vqf", 11, "Kelvro VQF", vqVQF, 3, 0x1001, KelvroVQRoundTripModels::SettingsPages(vqVQF), KelvroVQRoundTripModels::WrittenRanges(vqVQF), 0x1000,
       VQNoSettings(vqVQF)},
      {"Kelvro", fmClassic, "kelvro", 12, "Kelvro", kmKelvro, 1, 0x0101, {"General"}, {{0x0100, 19}}, 0x0100},
      {"KelvroPlus", fmClassic, "kelvro-plus", 13, "Kelvro+", kmKelvroPlus, 1, 0x0101, {"General", "Alarm"},
       {{0x0100, 19}, {0x0113, 1}, {0x0330, 31}}, 0x0100},
      {"Quvex220", fmQuvex, "quvex-220", 14, "Quvex 220", kmQuvex220, 1, 0x0101, {"General"},
       {{0x0100, 21}, {0x0117, 2}}, 0x0100},
      {"Quvex240", fmQuvex, "quvex-240", 15, "Quvex 240", kmQuvex240, 1, 0x0101, {"General"}, {{0x0100, 34}}, 0x0100},
  };
  return models;
}

struct TErasedCase {
  const TErasedModel *Model;
  quint16 Fill;
};

std::string CaseName(const TErasedCase &Case) {
  return std::string(Case.Model->Name) + (Case.Fill == kOnes ? "_AllOnes" : "_Zeros");
}
void PrintTo(const TErasedCase &Case, std::ostream *Out) { *Out << CaseName(Case); }

std::vector<TErasedCase> CasesOf(TFamily Family) {
  std::vector<TErasedCase> cases;
  for (const TErasedModel &model : Models())
    if (model.Family == Family)
      for (const quint16 fill : {kOnes, quint16(0)}) cases.push_back({&model, fill});
  return cases;
}

bool Left(const std::vector<TLeftWords> &Words, quint16 Fill, quint16 Register) {
  const int fill = Fill == kOnes ? TLeftWords::Ones : TLeftWords::Zeros;
  return std::any_of(Words.begin(), Words.end(), [&](const TLeftWords &Left) {
    return (Left.Fills & fill) && Register >= Left.Range.Start && Register < Left.Range.Start + Left.Range.Count;
  });
}

// Every written register holds Fill, but the address word and the words left.
TRoundTripCase RoundTripCase(const TErasedCase &Case) {
  const TErasedModel &model = *Case.Model;
  std::vector<TPoke> pokes;
  const auto poke = [&pokes](quint16 Register, quint16 Word) {
    if (!pokes.empty() && pokes.back().Start + pokes.back().Words.size() == Register) pokes.back().Words << Word;
    else pokes.push_back({Register, {Word}});
  };
  for (const TRange &range : model.Written)
    for (quint16 r = range.Start; r < range.Start + range.Count; ++r) {
      if (r == model.AddressRegister) poke(r, model.Address);
      else if (!Left(model.NoSettings, Case.Fill, r)) poke(r, Case.Fill);
    }
  return {model.Address, model.Profile, model.DevTypeIndex, model.DevTypeName, model.Model, model.Pages,
          pokes,         model.Written, model.Marker};
}

template <class TForm, class TFrame>
class TErasedRoundTrip : public TSettingsRoundTrip<TForm, TFrame>, public ::testing::WithParamInterface<TErasedCase> {
protected:
  void Run() {
    // Whatever the words, reading them brings no message.
    ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(this->Start(RoundTripCase(this->GetParam())));
    if constexpr (std::is_same_v<TForm, TFormKelvroVQForm>) {
      // The firmware decides the pages' nodes and reads.
      ASSERT_TRUE(this->WaitFor([&] { return !this->window->FirmwareVersion.isEmpty(); }));
      ASSERT_TRUE(this->Settled());
      // No restart of the network module after either of its pages; Yes to the data logs' notice.
      this->SectionAnswers = {TMsgResult::No, TMsgResult::No};
      if (this->GetParam().Model->Model != vqVQ) this->SectionAnswers << TMsgResult::Yes;
    }
    this->RoundTrip();
    EXPECT_EQ(dialogs.Messages().join('\n').toStdString(), "");
  }
};

using XErased = TErasedRoundTrip<TFormKelVroXForm, TFormKelVroX>;
using LErased = TErasedRoundTrip<TFormKelvroLForm, TFormKelvroL>;
using ClassicErased = TErasedRoundTrip<TFormKelvroForm, TFormKelvro>;
using QuvexErased = TErasedRoundTrip<TFormQuvex200Form, TFormQuvex200>;
using SJErased = TErasedRoundTrip<TFormKelvroSJForm, TFormKelvroSJ>;
using VQErased = TErasedRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>;

TEST_P(XErased, EveryWordGoesBackAsItCame) { Run(); }
TEST_P(LErased, EveryWordGoesBackAsItCame) { Run(); }
TEST_P(ClassicErased, EveryWordGoesBackAsItCame) { Run(); }
TEST_P(QuvexErased, EveryWordGoesBackAsItCame) { Run(); }
TEST_P(SJErased, EveryWordGoesBackAsItCame) { Run(); }
TEST_P(VQErased, EveryWordGoesBackAsItCame) { Run(); }

std::string NameOf(const ::testing::TestParamInfo<TErasedCase> &Info) { return CaseName(Info.param); }

INSTANTIATE_TEST_SUITE_P(Models, XErased, ::testing::ValuesIn(CasesOf(fmX)), NameOf);
INSTANTIATE_TEST_SUITE_P(Models, LErased, ::testing::ValuesIn(CasesOf(fmL)), NameOf);
INSTANTIATE_TEST_SUITE_P(Models, ClassicErased, ::testing::ValuesIn(CasesOf(fmClassic)), NameOf);
INSTANTIATE_TEST_SUITE_P(Models, QuvexErased, ::testing::ValuesIn(CasesOf(fmQuvex)), NameOf);
INSTANTIATE_TEST_SUITE_P(Models, SJErased, ::testing::ValuesIn(CasesOf(fmSJ)), NameOf);
INSTANTIATE_TEST_SUITE_P(Models, VQErased, ::testing::ValuesIn(CasesOf(fmVQ)), NameOf);

} // namespace
} // namespace ErasedSettingsRoundTripE2ETest
