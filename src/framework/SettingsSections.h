#pragma once
// The write-all of a device window ("Import and Update Device"): all of the
// window's settings sections or nothing. Every section that holds values is
// converted and checked, each with the window's CurrentSection set to its
// name, before the first request is queued; a refusal raises again naming
// the section, opens its page so the value can be mended, and nothing is
// queued. A section whose values were never read from the meter nor loaded
// from a file is left out, not sent as empty texts and zeros; so is one
// of which a file held values while the meter has yet to give the rest on
// the present connection: settings the file lacks, or words no file holds
// (TSettingsSend::Unread). Both kinds of
// device window send their sections through these routines.
#include "comm/DeviceWindow.h"

#include <QString>

#include <functional>
#include <vector>

// Appends the requests a section's conversion made to the window's queue,
// asking nothing; answers false when it queued nothing.
using TQueueSection = std::function<bool()>;
// Asks a converted section's questions (its notice, its costly change, the
// question of the command after it) and shows a failed check's message;
// answers how the section is queued then, or nothing when it goes unsent
// after its own message or answer (the write-all names it as skipped).
using TAskSection = std::function<TQueueSection()>;

// A settings section the write-all sends: its settings page's name, whether
// the window holds its values, and its conversion, which raises on a refused
// value and otherwise answers the step that asks the section's questions.
// WantsRead, where given, says of a section not held that a file held some
// of its values but the meter has yet to give the rest on the present
// connection (settings the file lacks, bits of a word no page shows).
struct TSettingsSection {
  QString Name;
  std::function<bool()> Held;
  std::function<TAskSection()> Convert;
  std::function<bool()> WantsRead;
};

// A write-all converted: the sections it would send and leave out, and the
// steps that ask the questions of the sections it sends, one per name of
// Send.Sent.
struct TSettingsPlanned {
  TSettingsSend Send;
  std::vector<TAskSection> Steps;
};

// OpenPage selects the settings page of a name (nothing without a UI frame).
// Converts every held section in order, queuing nothing.
TSettingsPlanned PlanSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                                      const std::function<void(const QString &Name)> &OpenPage);
// Asks the questions of every step of Planned in order, then queues the
// sections the answers let go: no write of the write-all goes out while one
// of its questions is open, so none can fail and end it with questions
// still to come. A section whose step answered nothing, or that queued
// nothing, moves from Sent to Skipped.
TSettingsSend QueuePlannedSections(const TSettingsPlanned &Planned);
