#pragma once
// The eight instance slots: which program folders have a running copy. The
// slot values live in the user's settings (organisation "Tessaronix",
// application "Veltrix", group "Instance", values "1" to "8"), each holding a
// running copy's AppDir or the empty text. A running copy also holds the lock
// file of its slot, so the slot of a copy that ended without releasing it
// (a crash) counts as free again at the next start, whatever else runs.
#include <QLockFile>
#include <QSettings>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// Where the slots are kept.
struct TInstanceStore {
  // Opens the settings that hold the slot values.
  std::function<std::unique_ptr<QSettings>()> OpenSettings;
  // The folder of the slots' lock files.
  QString LockFolder;

  // The user's settings in the native format (the registry on Windows, a
  // file under the user's configuration folder elsewhere) and a lock folder
  // beside them.
  static TInstanceStore UserStore();
};

class TInstanceSlots {
public:
  explicit TInstanceSlots(TInstanceStore Store);
  ~TInstanceSlots();
  TInstanceSlots(const TInstanceSlots &) = delete;
  TInstanceSlots &operator=(const TInstanceSlots &) = delete;

  // The start check: reads the slots into InstanceList, freeing those whose
  // copy no longer runs. False when the settings cannot be opened, when a
  // slot already holds Dir (exact comparison), or when no slot is free.
  // While it answers true, copies starting at the same moment wait until
  // Claim has taken the slot, so two of them never take one slot or run
  // from one folder.
  bool MayRun(const QString &Dir);
  // Takes the first free slot for Dir; false when none could be taken (the
  // copy then runs without a slot).
  bool Claim(const QString &Dir);
  // Frees the slot Claim took.
  void Release();

  // The lock file of slot 1 to 8.
  QString SlotLockPath(int Slot) const;

  // How long a start waits for a copy that is between its check and its claim.
  static constexpr int kStartGuardWaitMs = 10000;

private:
  bool SlotInUse(int Slot) const;
  void EndStartGuard();

  TInstanceStore store_;
  QLockFile startGuard_;
  std::unique_ptr<QLockFile> slotLock_;
  int claimed_ = 0;
};
