#include "core/MeterProfiles.h"

#include "core/DemoProfile.h"
#include "core/ProfileKelvro.h"
#include "core/ProfileKelvroL.h"
#include "core/ProfileKelvroSJ.h"
#include "core/ProfileKelvroX.h"
#include "core/ProfileKelvroXWave.h"
#include "core/ProfileKelvroVQ.h"
#include "core/ProfileQuvex200.h"

#include <QMutex>

#include <algorithm>

namespace {

MeterProfile KelvroXRow(const QString &name, const QString &meter, KelvroXModel model) {
  return {name, meter + QStringLiteral(" panel meter (-X family), three-phase load through 4000/100 V PT and 100/5 A CT"),
          [model](RegisterStore &store, int slave) { LoadKelvroXProfile(store, model, slave); },
          kKelvroXAddressRegister, KelvroXCommandWrite};
}

QList<MeterProfile> &Profiles() {
  static QList<MeterProfile> profiles{
      {QStringLiteral("demo"), QStringLiteral("registers easy to recognise in a master's display (any slave)"),
       LoadDemoProfile},
      {QStringLiteral("kelvro-pj"), QStringLiteral("Kelvro-PJ panel meter (-L family), three-phase load through a 100/5 A CT"),
       [](RegisterStore &store, int slave) { LoadKelvroLProfile(store, KelvroLModel::PJ, slave); },
       kKelvroLAddressRegister},
      {QStringLiteral("kelvro-py"),
       QStringLiteral("Kelvro-PY panel meter (-L family) with clock, DO block, maxima and minima, DI1-DI4"),
       [](RegisterStore &store, int slave) { LoadKelvroLProfile(store, KelvroLModel::PY, slave); },
       kKelvroLAddressRegister},
      {QStringLiteral("kelvro-sj"),
       QStringLiteral("Kelvro-SJ panel meter (SJ family, code FE) with clock, tariffs, DO block, DI1-DI4"),
       [](RegisterStore &store, int slave) { LoadKelvroSJProfile(store, KelvroSJModel::SJ, slave); },
       kKelvroSJAddressRegister, KelvroSJWriteHook},
      {QStringLiteral("kelvro-sg"), QStringLiteral("Kelvro-SG panel meter (SJ family, code FL), readings and energy totals"),
       [](RegisterStore &store, int slave) { LoadKelvroSJProfile(store, KelvroSJModel::SG, slave); },
       kKelvroSJAddressRegister, KelvroSJWriteHook},
      {QStringLiteral("kelvro"), QStringLiteral("Kelvro panel meter (classic family, code AB), three-phase load through a 100/5 A CT"),
       [](RegisterStore &store, int slave) { LoadKelvroProfile(store, KelvroModel::Kelvro, slave); },
       kKelvroAddressRegister, KelvroWriteHook},
      {QStringLiteral("kelvro-plus"),
       QStringLiteral("Kelvro+ panel meter (classic family, code AA), the Kelvro's map and readings"),
       [](RegisterStore &store, int slave) { LoadKelvroProfile(store, KelvroModel::KelvroPlus, slave); },
       kKelvroAddressRegister, KelvroWriteHook},
      {QStringLiteral("kelvro-vq"), QStringLiteral("Kelvro VQ power meter (VQ family, code CA), firmware 2.21"),
       [](RegisterStore &store, int slave) { LoadKelvroVQProfile(store, KelvroVQModel::VQ, slave); },
       kKelvroVQAddressRegister, KelvroVQWriteHook, true},
      {QStringLiteral("kelvro-vqd"), QStringLiteral("Kelvro VQD power meter with data logs (VQ family, code CB)"),
       [](RegisterStore &store, int slave) { LoadKelvroVQProfile(store, KelvroVQModel::VQD, slave); },
       kKelvroVQAddressRegister, KelvroVQWriteHook, true},
      {QStringLiteral("kelvro-vqt"), QStringLiteral("Kelvro VQT power meter with time of use (VQ family, code CG)"),
       [](RegisterStore &store, int slave) { LoadKelvroVQProfile(store, KelvroVQModel::VQT, slave); },
       kKelvroVQAddressRegister, KelvroVQWriteHook, true},
      {QStringLiteral("kelvro-vqf"), QStringLiteral("Kelvro VQF power meter with waveforms (VQ family, code CM)"),
       [](RegisterStore &store, int slave) { LoadKelvroVQProfile(store, KelvroVQModel::VQF, slave); },
       kKelvroVQAddressRegister, KelvroVQWriteHook, true},
      {QStringLiteral("quvex-220"), QStringLiteral("Quvex 220 direct-current panel meter, 220 V 45 A load, DI1-DI4"),
       [](RegisterStore &store, int slave) { LoadQuvex200Profile(store, Quvex200Model::Quvex220, slave); },
       kQuvex200AddressRegister},
      {QStringLiteral("quvex-240"),
       QStringLiteral("Quvex 240 direct-current panel meter with four energy counters, run times, DI1-DI2"),
       [](RegisterStore &store, int slave) { LoadQuvex200Profile(store, Quvex200Model::Quvex240, slave); },
       kQuvex200AddressRegister, Quvex240WriteHook},
      KelvroXRow(QStringLiteral("kelvro-hu"), QStringLiteral("Kelvro-HU"), KelvroXModel::KelvroHU),
      KelvroXRow(QStringLiteral("kelvro-hv"), QStringLiteral("Kelvro-HV"), KelvroXModel::KelvroHV),
      KelvroXRow(QStringLiteral("kelvro-hw"), QStringLiteral("Kelvro-HW"), KelvroXModel::KelvroHW),
      KelvroXRow(QStringLiteral("kelvro-hz"), QStringLiteral("Kelvro-HZ"), KelvroXModel::KelvroHZ),
  };
  return profiles;
}

// Profiles are added by tests before a simulator starts and read from its thread.
QMutex &ProfilesLock() {
  static QMutex lock;
  return lock;
}

std::optional<MeterProfile> Find(const QString &name) {
  QMutexLocker lock(&ProfilesLock());
  for (const MeterProfile &profile : Profiles())
    if (profile.name == name)
      return profile;
  return std::nullopt;
}

} // namespace

QStringList MeterProfileNames() {
  QMutexLocker lock(&ProfilesLock());
  QStringList names;
  for (const MeterProfile &profile : Profiles())
    names.append(profile.name);
  return names;
}

bool IsMeterProfile(const QString &name) { return Find(name).has_value(); }

QString MeterProfileHelp() {
  QMutexLocker lock(&ProfilesLock());
  qsizetype width = 0;
  for (const MeterProfile &profile : Profiles())
    width = std::max(width, profile.name.size());
  QStringList lines;
  for (const MeterProfile &profile : Profiles())
    lines.append(QStringLiteral("  %1  %2").arg(profile.name.leftJustified(width), profile.description));
  return lines.join(QLatin1Char('\n'));
}

void AddMeterProfile(const MeterProfile &profile) {
  QMutexLocker lock(&ProfilesLock());
  QList<MeterProfile> &profiles = Profiles();
  profiles.removeIf([&](const MeterProfile &p) { return p.name == profile.name; });
  profiles.append(profile);
}

bool ApplyMeterProfile(MeterBank &bank, int slave, const QString &name) {
  const std::optional<MeterProfile> profile = Find(name);
  if (!profile || !bank.withStore(slave, [&](RegisterStore &store) { profile->load(store, slave); }))
    return false;
  if (profile->addressRegister)
    bank.setAddressRegister(slave, *profile->addressRegister);
  if (profile->onWrite)
    bank.setWriteHook(slave, profile->onWrite);
  if (profile->answersUnit254)
    bank.setAnswersUnit254(slave, true);
  return true;
}
