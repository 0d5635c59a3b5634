#pragma once
// The write-all of a device window ("Import and Update Device"): the
// section writers in turn, each with the window's CurrentSection set to
// its name. A writer that raises stops the rest (what the earlier ones
// queued stays queued), the page of its section opens so the value can be
// mended, and the error goes on to the caller. Both kinds of device window
// send their sections through this one routine.
#include <QString>

#include <functional>
#include <vector>

// A settings section the write-all sends: its settings page's name and its writer.
struct TSettingsSection {
  QString Name;
  std::function<void()> Write;
};

// OpenPage selects the settings page of a name (nothing without a UI frame).
void WriteSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                           const std::function<void(const QString &Name)> &OpenPage);
