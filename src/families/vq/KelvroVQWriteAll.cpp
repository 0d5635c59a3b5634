// The VQ family's write-all ("Import and Update Device"): the settings
// sections of the model and firmware in one all-or-nothing list, each named
// "Power Meter > <section>". Every section is converted before anything is
// queued or asked; a refused value stops the list and opens its page. The
// questions and the skip messages of the writers come as the sections are
// queued, in order: a section that shows its message ("Invalid device
// address", unread parities, the registers of a data log, the holiday span
// or a rule code) queues nothing, is answered as skipped rather than sent,
// and the rest go on. The on-board data logs are erased by a new set-up, so
// the user is asked once before the three data-log sections; No skips them.
#include "families/tou/TouTables.h"
#include "families/tou/TouWriters.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "framework/SettingValues.h"
#include "framework/cstFramework.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <memory>

namespace {

const QString kWriteAllFirmware201 = QStringLiteral("2.01");

// The step that queues Requests.
TQueueSection QueueAll(QStringList &Queue, const QStringList &Requests) {
  return [&Queue, Requests] {
    Queue << Requests;
    return true;
  };
}

// Whether Text is an address of 1 to 247; a text that is no number raises
// (a refused value, not the address message).
bool AddressFits(const QString &Text) {
  try {
    CheckDeviceAddress(Text);
    return true;
  } catch (const ERangeError &) {
    return false;
  }
}

} // namespace

std::vector<TSettingsSection> TFormKelvroVQForm::WriteAllSections() {
  std::vector<TSettingsSection> sections;
  // A section is held while some setting it keeps as text is not empty
  // (read from the meter or loaded from a file); one never read is left out.
  const auto add = [&](const QString &Name, std::function<bool()> Held, std::function<TQueueSection()> Convert) {
    sections.push_back({SKelvroVQNodePowerMeter + QStringLiteral(" > ") + Name, std::move(Held), std::move(Convert)});
  };
  const auto touHeld = [this](const QVector<TTouWrite> &Writes) {
    return [this, &Writes] {
      TSettingTexts texts;
      for (const TTouWrite &write : Writes) texts += SettingTexts(TouTable(write.Block), Tou);
      return texts.Held();
    };
  };

  add(SKelvroVQSectionGeneral, [this] { return SettingTexts(KelvroVQGeneralSettings(), General).Held(); }, [this]() -> TQueueSection {
    if (!AddressFits(General.Address))
      return [this] {
        DeviceAddressAccepted(General.Address);
        return false;
      };
    if (GeneralParitiesUnread())
      return [] {
        Dialogs().MessageBox(SKelvroVQParitiesUnread, SCaptionPrompt, TMsgButtons::OK, TMsgIcon::Information);
        return false;
      };
    const QStringList kept = GeneralSectionRequests(MeterEnergyReadingType);
    const QStringList reset = GeneralSectionRequests(General.EnergyReadingType);
    return [this, kept, reset] {
      QStringList requests = kept;
      if (General.EnergyReadingType != MeterEnergyReadingType &&
          ConfirmYesNo(SKelvroVQConfirmResetEnergy, SCaptionConfirm)) {
        MeterEnergyReadingType = General.EnergyReadingType;
        requests = reset;
      }
      NewAddress = uint8_t(TextToInt(General.Address));
      RequestQueue << requests;
      return true;
    };
  });
  add(SKelvroVQSectionIOModules1, [this] { return SettingTexts(KelvroVQModulePageSettings(0, true), Modules).Held(); }, [this] { return QueueAll(RequestQueue, IOModuleSectionRequests(0)); });
  add(SKelvroVQSectionIOModules2, [this] { return SettingTexts(KelvroVQModulePageSettings(1, true), Modules).Held(); }, [this] { return QueueAll(RequestQueue, IOModuleSectionRequests(1)); });
  add(SKelvroVQSectionAlarm, [this] { return SettingTexts(KelvroVQAlarmSettings(), Alarm).Held(); }, [this] { return QueueAll(RequestQueue, AlarmSectionRequests()); });
  add(SKelvroVQSectionNetModule, [this] { return SettingTexts(KelvroVQNetModuleSettings(), NetModule).Held(); }, [this]() -> TQueueSection {
    const QStringList requests = NetModuleSectionRequests();
    return [this, requests] {
      QueueWithNetModuleRestart(requests);
      return true;
    };
  });
  if (KelvroVQFirmwareAtLeast(FirmwareVersion, kWriteAllFirmware201))
    add(SKelvroVQSectionNetModule2, [this] {
          TSettingTexts texts = SettingTexts(KelvroVQNetDeviceSettings(), NetModule2);
          texts += SettingTexts(KelvroVQNetMailSettings(), NetModule2);
          return texts.Held();
        }, [this]() -> TQueueSection {
      const QStringList requests = NetModule2SectionRequests();
      return [this, requests] {
        QueueWithNetModuleRestart(requests);
        return true;
      };
    });

  if (ModelIndex == vqVQD || ModelIndex == vqVQT || ModelIndex == vqVQF) {
    // Asked once, when the first data-log section is queued.
    const auto erase = std::make_shared<bool>(false);
    for (int log = 0; log < kKelvroVQDataLogs; ++log)
      add(SKelvroVQSectionDataLog.arg(log + 1), [this, log] { return SettingTexts(KelvroVQDataLogHeaderSettings(log), DataLogs).Held(); }, [this, log, erase]() -> TQueueSection {
        const std::optional<QStringList> requests = DataLogSectionRequests(log);
        return [this, log, erase, requests] {
          if (log == 0)
            *erase = Dialogs().MessageBox(SKelvroVQDataLogsErased, SCaptionConfirm, TMsgButtons::YesNo,
                                          TMsgIcon::Warning, TMsgResult::No) == TMsgResult::Yes;
          if (!*erase) return false;
          if (!requests) {
            Dialogs().MessageBox(SKelvroVQDataLogRegistersWrong, SCaptionPrompt, TMsgButtons::OK,
                                 TMsgIcon::Information);
            return false;
          }
          RequestQueue << *requests;
          return true;
        };
      });
  }
  if (ModelIndex == vqVQT) {
    add(SKelvroVQSectionTou, touHeld(TouProgrammeWrites()), [this] { return QueueAll(RequestQueue, TouProgrammeRequests(kTouVQT, Tou)); });
    add(SKelvroVQSectionTenYearsHoliday, touHeld(TouHolidayWrites()), [this]() -> TQueueSection {
      if (!TouHolidaySpanFits(Tou) || !TouHolidayCodesFit(Tou))
        return [this] {
          TouHolidayWriteAccepted(Tou);
          return false;
        };
      return QueueAll(RequestQueue, TouHolidayRequests(kTouVQT, Tou));
    });
  }
  if (ModelIndex == vqVQF)
    add(SKelvroVQSectionWaveform, [this] { return SettingTexts(KelvroVQWaveformSettings(), Waveform).Held(); }, [this] { return QueueAll(RequestQueue, WaveformSectionRequests()); });
  return sections;
}

TSettingsSend TFormKelvroVQForm::CheckAllSettings() { return CheckSettingsSections(WriteAllSections()); }
TSettingsSend TFormKelvroVQForm::SendAllSettings() { return WriteSettingsSections(WriteAllSections()); }
