#pragma once
// What a queued request was queued for: the write a user asked for (a
// settings section, a command, an energy preset, the clock, the password, a
// relay), so that when the meter refuses one of its writes the refusal is
// reported by name and nothing that depends on it goes out after it.
//
// Every request one writer queues at once shares one origin: a section's
// writes and read-backs, a command and its read-backs. The sections of one
// write-all ("Import and Update Device") share, besides, one record of the
// sections it queued, so a refusal ends the whole write-all: nothing of a
// later section was converted for values the meter kept.
#include "framework/RequestText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

enum class TWriteKind { Settings, Command, Preset, Clock, Password, Relay };

// The sections a write-all queued, in order (each added as it is queued).
struct TWriteAllSections {
  QStringList Names;
};

struct TWriteOrigin {
  TWriteKind Kind = TWriteKind::Settings;
  // The settings section's name (its page), or the relay's; empty for the
  // other kinds, which the report names by the register written.
  QString Name;
  // The write-all the section belongs to; null outside a write-all.
  std::shared_ptr<TWriteAllSections> WriteAll;
};

using TWriteOriginRef = std::shared_ptr<const TWriteOrigin>;

inline TWriteOriginRef NewWriteOrigin(TWriteKind Kind, const QString &Name = {},
                                      std::shared_ptr<TWriteAllSections> WriteAll = {}) {
  return std::make_shared<const TWriteOrigin>(TWriteOrigin{Kind, Name, std::move(WriteAll)});
}

// Whether Request (a request text) writes: function 05, 06, 0F, 10 or the
// makers' 6A and B0.
bool IsWriteRequest(const QString &Request);
// Whether FuncCode, the function of a request the meter answered with an
// exception, is a write.
bool IsWriteFunction(uint8_t FuncCode);

// What a refusal of a write of Refused dropped from a window's queue: the
// sections of its write-all that are now not sent, in order.
struct TDroppedAfterRefusal {
  QStringList NotSent;
};

// Drops from Queue what depends on a refused write of Refused: its own
// writes still waiting (its reads stay, so the page shows what the meter
// kept) and, within a write-all, every request of the sections after it.
// Requests of no origin, or of another write, stay.
TDroppedAfterRefusal DropAfterRefusal(QList<TFamilyRequestText> &Queue, const TWriteOriginRef &Refused);
