#include "core/MeterProfiles.h"

#include "core/DemoProfile.h"
#include "core/MeterBank.h"
#include "core/ProfileKelvroL.h"

#include <functional>
#include <optional>

namespace {

struct MeterProfile {
  QString name;
  std::function<void(RegisterStore &, int slave)> load;
  std::optional<quint16> addressRegister;
};

const QList<MeterProfile> &Profiles() {
  static const QList<MeterProfile> profiles{
      {QStringLiteral("demo"), LoadDemoProfile, std::nullopt},
      {QStringLiteral("kelvro-pj"),
       [](RegisterStore &store, int slave) { LoadKelvroLProfile(store, KelvroLModel::PJ, slave); },
       kKelvroLAddressRegister},
      {QStringLiteral("kelvro-py"),
       [](RegisterStore &store, int slave) { LoadKelvroLProfile(store, KelvroLModel::PY, slave); },
       kKelvroLAddressRegister},
  };
  return profiles;
}

const MeterProfile *Find(const QString &name) {
  for (const MeterProfile &profile : Profiles())
    if (profile.name == name)
      return &profile;
  return nullptr;
}

} // namespace

QStringList MeterProfileNames() {
  QStringList names;
  for (const MeterProfile &profile : Profiles())
    names.append(profile.name);
  return names;
}

bool IsMeterProfile(const QString &name) { return Find(name) != nullptr; }

bool ApplyMeterProfile(MeterBank &bank, int slave, const QString &name) {
  const MeterProfile *profile = Find(name);
  if (!profile || !bank.withStore(slave, [&](RegisterStore &store) { profile->load(store, slave); }))
    return false;
  if (profile->addressRegister)
    bank.setAddressRegister(slave, *profile->addressRegister);
  return true;
}
