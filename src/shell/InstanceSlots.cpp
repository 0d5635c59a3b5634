/*
 * Limits how many copies of the program run at once, and allows one per folder. The settings hold
 * a folder per numbered slot, and a lock file per slot shows whether its copy is still alive.
 * MayRun takes the start guard, refreshes InstanceList and, on success, keeps the guard so that no
 * other copy can start in between; Claim then takes a free slot and ends the guard. Release gives
 * the slot back, at the latest in the destructor.
 */
#include "shell/InstanceSlots.h"

#include "shell/glbMain.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kOrganisation = QStringLiteral("Tessaronix");
const QString kApplication = QStringLiteral("Veltrix");
const QString kGroup = QStringLiteral("Instance");

QString SlotName(int Slot) { return QString::number(Slot); }

// The settings are usable when they can be read and written.
bool Usable(const QSettings &Settings) { return Settings.status() == QSettings::NoError && Settings.isWritable(); }
} // namespace

TInstanceStore TInstanceStore::UserStore() {
  TInstanceStore store;
  store.OpenSettings = [] {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
  };
  store.LockFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                     kOrganisation;
  return store;
}

// startGuard_ builds its path from store_, so store_ must be declared before it in the class.
TInstanceSlots::TInstanceSlots(TInstanceStore Store)
    : store_(std::move(Store)), startGuard_(store_.LockFolder + QStringLiteral("/") + kApplication +
                                            QStringLiteral("-Instance.lock")) {
  // A running copy holds its locks for as long as it runs, so age never makes them stale.
  startGuard_.setStaleLockTime(0);
}

TInstanceSlots::~TInstanceSlots() {
  Release();
  EndStartGuard();
}

QString TInstanceSlots::SlotLockPath(int Slot) const {
  return store_.LockFolder + QStringLiteral("/%1-Instance-%2.lock").arg(kApplication).arg(Slot);
}

// Tests the slot by trying to lock it without waiting. Any failure to lock counts as in use. A
// lock file left by a process that has died does not block the probe, as QLockFile checks the
// recorded process.
bool TInstanceSlots::SlotInUse(int Slot) const {
  QLockFile probe(SlotLockPath(Slot));
  probe.setStaleLockTime(0);
  if (!probe.tryLock(0)) return true;
  probe.unlock();
  return false;
}

void TInstanceSlots::EndStartGuard() {
  if (startGuard_.isLocked()) startGuard_.unlock();
}

bool TInstanceSlots::MayRun(const QString &Dir) {
  if (!QDir().mkpath(store_.LockFolder)) return false;
  if (!startGuard_.isLocked() && !startGuard_.tryLock(kStartGuardWaitMs)) return false;
  const std::unique_ptr<QSettings> settings = store_.OpenSettings();
  settings->beginGroup(kGroup);
  bool anyFree = false;
  bool mayRun = Usable(*settings);
  for (int slot = 1; slot <= MaxInstance && mayRun; ++slot) {
    QString value = settings->value(SlotName(slot)).toString();
    // A slot never written is created empty. A folder whose lock is free was left by a copy that
    // ended without Release, so the slot is emptied for reuse.
    if (!settings->contains(SlotName(slot)) || (!value.isEmpty() && !SlotInUse(slot))) {
      value.clear();
      settings->setValue(SlotName(slot), value);
    }
    InstanceList[slot - 1] = value;
    if (value == Dir) mayRun = false;
    if (value.isEmpty()) anyFree = true;
  }
  settings->sync();
  mayRun = mayRun && anyFree && Usable(*settings);
  if (!mayRun) EndStartGuard();
  return mayRun;
}

bool TInstanceSlots::Claim(const QString &Dir) {
  const std::unique_ptr<QSettings> settings = store_.OpenSettings();
  settings->beginGroup(kGroup);
  if (Usable(*settings) && QDir().mkpath(store_.LockFolder)) {
    for (int slot = 1; slot <= MaxInstance && !claimed_; ++slot) {
      if (!InstanceList[slot - 1].isEmpty()) continue;
      auto lock = std::make_unique<QLockFile>(SlotLockPath(slot));
      lock->setStaleLockTime(0);
      // A slot written empty whose lock is still held belongs to a copy that is just ending.
      if (!lock->tryLock(0)) continue;
      InstanceList[slot - 1] = Dir;
      settings->setValue(SlotName(slot), Dir);
      settings->sync();
      slotLock_ = std::move(lock);
      claimed_ = slot;
    }
  }
  // The guard ends only after the slot is written and synced, so a copy waiting in MayRun sees the
  // new entry. It ends on failure too.
  EndStartGuard();
  return claimed_ != 0;
}

void TInstanceSlots::Release() {
  if (!claimed_) return;
  const std::unique_ptr<QSettings> settings = store_.OpenSettings();
  settings->beginGroup(kGroup);
  InstanceList[claimed_ - 1].clear();
  // The entry is emptied while the lock is still held. The other way round, a new copy could claim
  // the slot and then have its entry erased here.
  settings->setValue(SlotName(claimed_), QString());
  settings->sync();
  slotLock_.reset();
  claimed_ = 0;
}
