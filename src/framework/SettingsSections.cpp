#include "framework/SettingsSections.h"

void WriteSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                           const std::function<void(const QString &Name)> &OpenPage) {
  try {
    for (const TSettingsSection &section : Sections) {
      CurrentSection = section.Name;
      section.Write();
    }
  } catch (...) {
    if (!CurrentSection.isEmpty() && OpenPage) OpenPage(CurrentSection);
    throw;
  }
}
