#pragma once
// A log file kept open between records, so a record costs neither opening
// nor closing its file. All files kept open share one budget, half the
// process's open-file limit (at most kMostKeptOpen), so the connections and
// the rest of the program always find descriptors. When the budget is spent,
// the file used least recently gives up its descriptor if it has been idle
// for a while; otherwise the newcomer is opened for its record and closed
// after it, as a file is without the budget. Should the system still run out
// of descriptors, the kept files are closed and the opening is tried again.
// A kept file is used only while its name still leads to it: a file removed,
// replaced or renamed by another program is let go, and the name is opened
// again as if it had never been kept. Everything runs on the UI thread.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <list>
#include <memory>
#include <optional>

class TOpenLogFile {
public:
  explicit TOpenLogFile(const QString &FileName);
  ~TOpenLogFile();
  TOpenLogFile(const TOpenLogFile &) = delete;
  TOpenLogFile &operator=(const TOpenLogFile &) = delete;

  // The file kept open while FileName still names it, its size in Size;
  // null when nothing is kept or the name now leads elsewhere.
  QFile *Kept(qint64 &Size);
  // Opens the existing file for reading and writing, its size in Size.
  // Null with Error set (the system's reason) when it cannot be opened.
  QFile *Open(qint64 &Size, QString &Error);
  // Creates Temporary, empty, for reading and writing; Keep makes it this
  // object's file once it has been renamed to FileName. Null with Error set
  // when it cannot be created.
  std::unique_ptr<QFile> Create(const QString &Temporary, QString &Error);
  void Keep(std::unique_ptr<QFile> File);
  // A record is done with the file: it stays open when the budget allows.
  void Done();
  // Closes the file (after a failure, or before the file is replaced).
  void Close();

private:
  friend class TOpenLogFileBudget;
  std::unique_ptr<QFile> OpenFd(const QByteArray &Name, int Flags, QString &Error);
  void Remember();

  QString fileName_;
  QByteArray nativeName_;
  std::unique_ptr<QFile> file_;
  // Which file the open descriptor is, to tell whether the name still leads to it.
  quint64 device_ = 0;
  quint64 inode_ = 0;
  // In the budget's list of kept files, and when last used.
  bool kept_ = false;
  std::list<TOpenLogFile *>::iterator place_;
  qint64 lastUseMs_ = 0;
};

// The budget of kept files, for tests: Files descriptors at most, a file
// idle for IdleMs giving way to a newcomer. Nullopt: the process's own.
struct TOpenLogFileLimits {
  int Files = 0;
  qint64 IdleMs = 0;
};
void SetOpenLogFileLimits(std::optional<TOpenLogFileLimits> Limits);
// How many files are kept open now.
int OpenLogFileCount();
