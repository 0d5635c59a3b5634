/*
 * Splits a write-all into two passes joined by TSettingsPlanned. The first turns held sections
 * into deferred steps; the second runs them all, then calls the queue functions they returned.
 * Until then Sent is only a forecast.
 */
#include "framework/SettingsSections.h"

#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

TSettingsPlanned PlanSettingsSections(const std::vector<TSettingsSection> &Sections, QString &CurrentSection,
                                      const std::function<void(const QString &Name)> &OpenPage) {
  TSettingsPlanned planned;
  TSettingsSend &send = planned.Send;
  for (const TSettingsSection &section : Sections) {
    if (!section.Held()) {
      (section.WantsRead && section.WantsRead() ? send.Unread : send.LeftOut) << section.Name;
      continue;
    }
    // Not restored afterwards: following a refusal it still names the refused section.
    CurrentSection = section.Name;
    try {
      planned.Steps.push_back(section.Convert());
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
  return planned;
}

TSettingsSend QueuePlannedSections(const TSettingsPlanned &Planned) {
  TSettingsSend send = Planned.Send;
  // The steps line up with Sent: one per converted section, in order.
  std::vector<TQueueSection> queues;
  queues.reserve(Planned.Steps.size());
  for (const TAskSection &ask : Planned.Steps) queues.push_back(ask());
  QStringList sent;
  for (size_t i = 0; i < queues.size(); ++i) {
    // An empty function is tested first, because calling one throws std::bad_function_call. If the
    // second of three steps answers nothing, Sent keeps names 0 and 2.
    if (queues[i] && queues[i]()) sent << send.Sent[qsizetype(i)];
    else send.Skipped << send.Sent[qsizetype(i)];
  }
  // Replaced only now, since the loop looks up planned names by step index.
  send.Sent = sent;
  return send;
}
