// What an -X window read from its meter it writes back word for word, and
// what it exported it imports, for each model (Kelvro-HU, -HV, -HW, -HZ):
// pelora-sim serves unusual words in every settings section the model has
// (zeros, codes past the pages' lists, all ones where the register holds
// them, a five-digit password, a demand mask of a bit past the methods or
// of no method at all, an eligibility limit whose text drops its tenths,
// times and dates that are none: an hour of 24, a date of 0);
// the round trip itself is SettingsRoundTrip.h.
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <ostream>
#include <vector>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelVroXRoundTripE2ETest {
namespace {

using namespace SettingsRoundTrip;

// The settings sections of the -X models, each with its page and the
// registers its writes reach.
enum TXSection : unsigned {
  xsGeneral = 1u << 0,
  xsDigitalIO = 1u << 1,
  xsDemand = 1u << 2,
  xsEnergy = 1u << 3,
  xsTou = 1u << 4,
  xsAlarm = 1u << 5,
  xsEligibility = 1u << 6,
  xsOther = 1u << 7,
};

struct TXSectionRanges {
  TXSection Section;
  const char *Page;
  std::vector<TRange> Written;
};

const std::vector<TXSectionRanges> &SectionRanges() {
  static const std::vector<TXSectionRanges> sections{
      {xsGeneral, "General", {{0x1000, 9}, {0x1012, 1}, {0x101A, 3}}},
      {xsDigitalIO, "Digital I/O", {{0x1009, 9}, {0x101E, 1}}},
      {xsDemand, "Demand", {{0x1013, 1}, {0x1018, 2}, {0x1040, 2}}},
      {xsEnergy, "Energy", {{0x1028, 1}, {0x102B, 6}, {0x1032, 4}, {0x1037, 5}, {0x103E, 2}}},
      {xsTou, "TOU Schedules", {{0x1086, 75}, {0x10D1, 75}, {0x111C, 75}, {0x1167, 75}}},
      {xsAlarm, "Alarm", {{0x103D, 1}, {0x1025, 1}, {0x14F0, 80}, {0x101D, 1}, {0x101F, 6}}},
      {xsEligibility, "Voltage Eligibility Ratio", {{0x32A8, 7}, {0x32B0, 7}, {0x32B8, 6}}},
      {xsOther, "Other", {{0x1015, 1}, {0x1027, 1}}}};
  return sections;
}

struct TXModelCase {
  const char *Name;
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
  int Model;
  unsigned Sections; // the settings pages its tree lists, and so the sections it writes
  quint16 DemandMask; // the demand method's word: a bit past the methods, no bit, two bits
};

void PrintTo(const TXModelCase &Case, std::ostream *Out) { *Out << Case.Name; }

constexpr unsigned kEverySection = xsGeneral | xsDigitalIO | xsDemand | xsEnergy | xsTou | xsAlarm | xsEligibility | xsOther;

const TXModelCase kXModelCases[] = {
    {"KelvroHU", "kelvro-hu", 0, "Kelvro-HU", kmKelvroHU, xsGeneral | xsDigitalIO | xsDemand | xsEnergy | xsTou, 32},
    {"KelvroHV", "kelvro-hv", 1, "Kelvro-HV", kmKelvroHV, kEverySection & ~unsigned(xsTou), 0},
    {"KelvroHW", "kelvro-hw", 2, "Kelvro-HW", kmKelvroHW, kEverySection & ~unsigned(xsTou | xsEligibility), 3},
    {"KelvroHZ", "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, kEverySection, 32},
};

// The words the meter serves, in every section whether the model writes it or not.
std::vector<TPoke> UnusualWords(quint16 DemandMask) {
  QList<quint16> rules(80, 0);
  // Rule 1 on item 247 (no item) with its raw setpoint, operator 0, delay all ones;
  // rule 2's operator 4; rules 3 to 16 all zero.
  rules[0] = 247;
  rules[2] = 4321;
  rules[3] = kOnes;
  rules[4] = 1;
  rules[6] = 4;
  // Rule 3's waveform capture all ones.
  rules[14] = kOnes;
  QList<quint16> season1(75, 0); // every word 0: month 0, no sector
  season1[3] = 24;               // but from 24:00:00
  QList<quint16> season2(75, 0);
  season2[1] = 13; // months past December, tariffs past the list
  season2[6] = kOnes;
  season2[18] = 7;
  season2[74] = kOnes;
  // Season 2 enabled by a word of 2, its first sector by all ones.
  season2[0] = 2;
  season2[11] = kOnes;
  return {// General: password 12345, address 5, baud 0, wirings past their lists, PT 0.
          {0x1000, {12345, 5, 0, 7, kOnes, 0, 0, 0, 0}},
          // Outputs: DO type 9, outputs all ones and 0, width all ones, constant 0, relays 3
          // and all ones with on times 0 and all ones; backlight all ones.
          {0x1009, {9, kOnes, 0, kOnes, 0, 3, 0, kOnes, kOnes, kOnes}},
          // Demand period 0, the method's mask, sub-interval all ones.
          {0x1013, {0}},
          {0x1015, {3}},
          {0x1018, {DemandMask, kOnes}},
          // Directions past their list; alarm on by a word of 2; RO type 2; every rule's flags set.
          {0x101A, {5, kOnes, 2}},
          {0x101D, {2, 2, kOnes, kOnes, kOnes, kOnes, kOnes, 0x00FF, 0x00FF}},
          // Trend interval 0.
          {0x1027, {0}},
          // Energy: TOU on by a word of 2, billing mode 3, day 0, 24:59:59, freeze all ones at 0:00:00,
          // reset mode 2, month 0, day 99, 0:00:00.
          {0x1028, {2, 0, 0, 3, 0, 24, 59, 59, kOnes, 0, 0, 0, 0, 2, 0, 0, 99, 0, 0, 0}},
          // Backlight flashing all ones.
          {0x103D, {kOnes, 4, kOnes}},
          // DI sync on DI 9, condition 0.
          {0x1040, {9, 0}},
          {0x1086, season1},
          {0x10D1, season2},
          {0x14F0, rules},
          // Eligibility: limits 6553.4 V (its text "6553" is 65530 parsed again), 230.5 V
          // and 0, modes 2 and all ones, reset on the last day of 2099, freeze on no date (0).
          {0x32A8, {65534, 2305, 0, 2305, 0, 2305, 2, 0, 2099, 12, 31, 23, 59, 59, kOnes, 0, 0, 0, 0, 0, 0, 0}}};
}

TRoundTripCase RoundTripCase(const TXModelCase &Model) {
  TRoundTripCase round{5, Model.Profile, Model.DevTypeIndex, Model.DevTypeName, Model.Model, {},
                       UnusualWords(Model.DemandMask), {}, 0x052D};
  for (const TXSectionRanges &section : SectionRanges()) {
    if (!(Model.Sections & section.Section)) continue;
    round.Pages << section.Page;
    round.Written.insert(round.Written.end(), section.Written.begin(), section.Written.end());
  }
  return round;
}

class KelVroXRoundTrip : public TSettingsRoundTrip<TFormKelVroXForm, TFormKelVroX>,
                         public ::testing::WithParamInterface<TXModelCase> {};

TEST_P(KelVroXRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(RoundTripCase(GetParam())));
  RoundTrip();
}

// Reals (PT1, alarm setpoints, eligibility limits of 230.5 V) travel between locales.
TEST_P(KelVroXRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  ASSERT_NO_FATAL_FAILURE(Start(RoundTripCase(GetParam())));
  LocaleRoundTrip(CommaLocale(), {"PT1=0.0"});
}

INSTANTIATE_TEST_SUITE_P(Models, KelVroXRoundTrip, ::testing::ValuesIn(kXModelCases),
                         [](const ::testing::TestParamInfo<TXModelCase> &Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace KelVroXRoundTripE2ETest
