// The family registry: one row per device type, in the Add Device dialog's
// order, and device windows answering the port object and the logging from
// their row.
#include "families/FamilyRegistry.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"

#include <gtest/gtest.h>

namespace {

// A row added, removed or moved without renumbering its TypeIndex fails here, since each row must
// carry the index that finds it.
TEST(FamilyRegistry, EveryTypeHasOneRowAtItsIndex) {
  for (int type = 0; type < kDeviceTypeCount; ++type) {
    const TDeviceTypeRow *row = DeviceTypeRow(type);
    // Stops the test at a missing row, because the checks below dereference it.
    ASSERT_NE(row, nullptr) << type;
    EXPECT_EQ(row->TypeIndex, type);
    EXPECT_FALSE(row->Name.isEmpty()) << type;
  }
  // The indexes just outside the range, one below and one above, must give null rather than a
  // neighbouring row.
  EXPECT_EQ(DeviceTypeRow(-1), nullptr);
  EXPECT_EQ(DeviceTypeRow(kDeviceTypeCount), nullptr);
}

TEST(FamilyRegistry, RowsHoldTheFactsThePortObjectAndTheSummaryLogAskFor) {
  const struct {
    int Type;
    const char *Name;
    bool From254;
    int TotalEnergy;
    bool SumsDemand;
    bool Spectrum32;
  } cases[] = {
      {4, "Kelvro-PJ", false, -1, true, false},  {5, "Kelvro-PY", false, -1, true, false},
      {6, "Kelvro-SJ", false, -1, true, false},  {8, "Kelvro VQ", true, 5, true, false},
      {10, "Kelvro VQT", true, 5, true, true},   {12, "Kelvro", false, 4, true, false},
      {15, "Quvex 240", false, 2, false, false},
  };
  for (const auto &c : cases) {
    // Dereferenced unchecked, so each Type in the table must be a valid index.
    const TDeviceTypeRow &row = *DeviceTypeRow(c.Type);
    EXPECT_EQ(row.Name, c.Name);
    EXPECT_EQ(row.TakesReplyFrom254, c.From254) << c.Type;
    EXPECT_EQ(row.LogFacts.TotalEnergyIndex, c.TotalEnergy) << c.Type;
    EXPECT_EQ(row.LogFacts.SumsDemand, c.SumsDemand) << c.Type;
    EXPECT_EQ(row.LogFacts.Spectrum32FollowsSpectrum, c.Spectrum32) << c.Type;
  }
}

TEST(FamilyRegistry, AKelvroLWindowAnswersFromItsRow) {
  for (const int model : {int(kmKelvroPJ), int(kmKelvroPY)}) {
    TFormKelvroLForm window(nullptr, FamilyTypeRow<TFormKelvroLForm>(model), PageIndexUIClass());
    // Looked up again by the window's own index, so the checks below compare the window with the
    // registry.
    const TDeviceTypeRow &row = *DeviceTypeRow(window.DevTypeIndex);
    EXPECT_EQ(row.ModelIndex, model);
    EXPECT_EQ(window.DevTypeName, row.Name);
    // Compares addresses: the window must hold the registry's own row, not an equal copy.
    EXPECT_EQ(window.DeviceType, &row);
    EXPECT_FALSE(window.TakesReplyFrom254());
    EXPECT_EQ(window.LogFacts().ItemBoxes, row.LogFacts.ItemBoxes);
    // The same window given a VQ row takes the replies from address 254.
    window.SetDeviceType(*DeviceTypeRow(8));
    // The answer was false under the first row, so one kept from construction would fail here.
    EXPECT_TRUE(window.TakesReplyFrom254());
    // The PJ and PY rows hold -1, so 5 shows the log facts follow the new row too.
    EXPECT_EQ(window.LogFacts().TotalEnergyIndex, 5);
  }
}

} // namespace
