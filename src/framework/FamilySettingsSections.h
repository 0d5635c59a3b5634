#pragma once
// The write-all's sections (SettingsSections.h) of a family declaration's
// section rows, as a family driver (FamilyDriver.h) gives them: the same
// for both kinds of device window, which differ only in how a request
// goes on their queue.
#include "framework/SettingValues.h"
#include "framework/SettingsSections.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The sections of the window's model in the declaration's order, each
// named by its row's caption: held while Mirror holds some of its values
// (the driver's SectionHeld); converted by the driver's SectionWrites
// (every write, Password in place of the mirror's password; a refusal
// raises), then its device address checked without a message of its own;
// its step hands the requests to Queue and answers true.
template <class TDriver, class M, class F>
std::vector<TSettingsSection> FamilySettingsSections(const TDriver &Driver, const M &Mirror, const QString *Password,
                                                     F Queue) {
  // The driver and the mirror are the window's and outlive the write-all.
  const TDriver *driver = &Driver;
  const M *mirror = &Mirror;
  std::vector<TSettingsSection> sections;
  for (const auto *section : Driver.WriteAllSections()) {
    const auto held = [driver, mirror, section] { return driver->SectionHeld(*section, *mirror); };
    const auto convert = [driver, mirror, section, Password, Queue]() -> TQueueSection {
      const QStringList requests = driver->SectionWrites(*section, *mirror, Password);
      if (section->Address) CheckDeviceAddress(section->Address(*mirror));
      return [Queue, requests] {
        Queue(requests);
        return true;
      };
    };
    sections.push_back({section->Caption, held, convert});
  }
  return sections;
}
