#pragma once
// What a queued request was queued for: the write a user asked for (a
// settings section, a command, an energy preset, the clock, the password, a
// relay) or a step of a log's retrieval, whose reads depend on the log's
// selection (LogSelection.h), so that when the meter refuses one of its
// writes the refusal is reported by name and nothing that depends on it
// goes out after it.
//
// Every request one writer queues at once shares one origin: a section's
// writes and read-backs, a command and its read-backs. The sections of one
// write-all ("Import and Update Device") share, besides, one record of the
// sections it queued, so a refusal ends the whole write-all: nothing of a
// later section was converted for values the meter kept.
#include "comm/DeviceWindow.h"
#include "framework/RequestText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TLogSelection;

enum class TWriteKind { Settings, Command, Preset, Clock, Password, Relay, Selection };

// The sections a write-all queued, in order (each added as it is queued),
// and how far the meter has answered its writes: the write-all is done when
// every section was queued and every write of it acknowledged, or ends at
// the first write refused or not acknowledged. Sequel is what the caller
// says then (comm/DeviceWindow.h).
struct TWriteAllSections {
  QStringList Names;
  // Writes queued and not yet acknowledged.
  int Unacknowledged = 0;
  // Every section has been queued.
  bool Queued = false;
  // Done or ended: nothing more is said of it.
  bool Over = false;
  std::shared_ptr<TWriteAllSequel> Sequel = std::make_shared<TWriteAllSequel>();
};

// The registers at which the meter acknowledged the writes of one origin
// (a section's, a command's), in order: what it stored before a write of it
// failed.
struct TWriteProgress {
  QStringList Stored;
};

struct TWriteOrigin {
  TWriteKind Kind = TWriteKind::Settings;
  // The settings section's name (its page), the relay's, or what a command
  // does ("the reset of Device Run-Time"); empty for the other kinds and
  // commands the page does not name, which the report names by the
  // register written.
  QString Name;
  // The write-all the section belongs to; null outside a write-all.
  std::shared_ptr<TWriteAllSections> WriteAll;
  std::shared_ptr<TWriteProgress> Progress = std::make_shared<TWriteProgress>();
  // The log a retrieval's step selects (kind Selection); the window that
  // queues the step holds it, as it holds the queue.
  TLogSelection *Selection = nullptr;
};

using TWriteOriginRef = std::shared_ptr<const TWriteOrigin>;

inline TWriteOriginRef NewWriteOrigin(TWriteKind Kind, const QString &Name = {},
                                      std::shared_ptr<TWriteAllSections> WriteAll = {}) {
  return std::make_shared<const TWriteOrigin>(TWriteOrigin{Kind, Name, std::move(WriteAll)});
}

// A step of Log's retrieval: its selection and the reads that depend on
// it, named as the log is named now.
TWriteOriginRef NewSelectionOrigin(TLogSelection &Log);

// Ends WriteAll as done when every section was queued and every write of it
// acknowledged: its sequel's WhenStored runs once the reply in hand has been
// handled (queued on Context; nothing when Context is gone by then).
void CompleteWriteAllIfStored(QObject *Context, TWriteAllSections &WriteAll);

// Whether Request (a request text) writes: function 05, 06, 0F, 10 or the
// makers' 6A and B0.
bool IsWriteRequest(const QString &Request);
// Whether FuncCode, the function of a request the meter answered with an
// exception, is a write.
bool IsWriteFunction(uint8_t FuncCode);

// What a failed write of Refused dropped from a window's queue: the
// registers of its own writes still waiting, and the sections of its
// write-all that are now not sent, in order.
struct TDroppedAfterRefusal {
  QStringList OwnWrites;
  QStringList NotSent;
};

// The register a write request text starts at, as "0x0100" (its bytes 2
// and 3): how the reports name a write.
QString WrittenRegister(const QString &Request);

// Drops from Queue what depends on a write of Refused that the meter
// refused or did not acknowledge: its own writes still waiting (its reads
// stay, so the page shows what the meter holds) and, within a write-all,
// every request of the sections after it. For a log's selection, every
// request queued for that log, reads too: what they would read is no
// selection anybody knows (nothing is named of them). Requests of no
// origin, or of another write, stay.
TDroppedAfterRefusal DropAfterRefusal(QList<TFamilyRequestText> &Queue, const TWriteOriginRef &Refused);

// A write that never went out, dropped from a window's queue with what
// depends on it: its origin, its first write still queued, and what
// DropAfterRefusal dropped after it (its own later writes; within a
// write-all, the later sections).
struct TUnsentWrite {
  TWriteOriginRef Origin;
  QString Request;
  TDroppedAfterRefusal Dropped;
};

// Drops every write still in Queue, one origin at a time in queue order,
// each with what depends on it; reads of no write-all stay, and so do the
// requests queued before the dropped write (an earlier section's read-backs).
QList<TUnsentWrite> DropUnsentWrites(QList<TFamilyRequestText> &Queue);
