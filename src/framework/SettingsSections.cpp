#include "framework/SettingsSections.h"

#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

namespace {

// Converts the held sections, in order, into the steps that queue them.
TSettingsSend ConvertSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                              const std::function<void(const QString &Name)> &OpenPage,
                              std::vector<TQueueSection> &Queue) {
  TSettingsSend send;
  for (const TSettingsSection &section : Sections) {
    if (!section.Held()) {
      (section.WantsRead && section.WantsRead() ? send.Unread : send.LeftOut) << section.Name;
      continue;
    }
    CurrentSection = section.Name;
    try {
      Queue.push_back(section.Convert());
    } catch (const EConvertError &e) {
      if (OpenPage) OpenPage(section.Name);
      throw EConvertError(SSettingsSectionRefused.arg(section.Name, e.Message()));
    } catch (const ERangeError &e) {
      if (OpenPage) OpenPage(section.Name);
      throw ERangeError(SSettingsSectionRefused.arg(section.Name, e.Message()));
    } catch (...) {
      if (OpenPage) OpenPage(section.Name);
      throw;
    }
    send.Sent << section.Name;
  }
  return send;
}

} // namespace

TSettingsSend CheckSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                                    const std::function<void(const QString &Name)> &OpenPage) {
  std::vector<TQueueSection> queue;
  return ConvertSections(Sections, CurrentSection, OpenPage, queue);
}

TSettingsSend WriteSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                                    const std::function<void(const QString &Name)> &OpenPage) {
  std::vector<TQueueSection> queue;
  TSettingsSend send = ConvertSections(Sections, CurrentSection, OpenPage, queue);
  // The steps line up with Sent: one per converted section, in order.
  QStringList sent;
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i]()) sent << send.Sent[qsizetype(i)];
    else send.Skipped << send.Sent[qsizetype(i)];
  }
  send.Sent = sent;
  return send;
}
