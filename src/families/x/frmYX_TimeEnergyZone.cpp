#include "families/x/frmYX_TimeEnergyZone.h"

#include "families/x/frmYX_SettingsPage.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

constexpr int kTouSeasons = 4, kTouSections = 8;
// Season 1's list row Key (the months, the tariffs).
const TSettingRow<R> &TouListRow(const char *Key) {
  const auto &rows = KelVroXTable<XSeason1>().Rows;
  const auto row = std::find_if(rows.begin(), rows.end(), [Key](const TSettingRow<R> &Row) { return Row.Key == QLatin1String(Key); });
  Q_ASSERT(row != rows.end());
  return *row;
}

// A list of the row's items. A code past them (a month 13 the meter
// holds) shows as the register's number, as the day and time boxes show
// what they cannot, and goes back as it came.
template <class P> TPageField TouList(QString Caption, QString Name, P Place, const TSettingRow<R> &Row) {
  return ComboIndex<W>(std::move(Caption), std::move(Name), Place, Row.Items).ShowingCodes(Row.FirstItem);
}

QString TouSeasonBox(int Season) { return QStringLiteral("GroupBoxTimeEnergyZone%1").arg(Season + 1); }
QString TouSectionsPanel(int Season) { return QStringLiteral("PanelTimeEnergyZone%1Sections").arg(Season + 1); }

// The season's enable, start and end: three fields to a row.
TPageGroup TouSeasonGroup(int s, const TSettingRow<R> &Months) {
  const auto season = [s](W &w) -> TKelVroXSeason & { return w.Settings.Seasons[size_t(s)]; };
  const QString n = QString::number(s + 1);
  const auto day = [&](const char *Name, QString TKelVroXSeason::*Field) {
    return Spin<W>(QStringLiteral("Day"), QString::fromLatin1(Name).arg(n),
                   [season, Field](W &w) -> QString & { return season(w).*Field; }, 1, 31);
  };
  const auto month = [&](const char *Caption, const char *Name, int TKelVroXSeason::*Field) {
    return TouList(QString::fromLatin1(Caption), QString::fromLatin1(Name).arg(n),
                   [season, Field](W &w) -> int & { return season(w).*Field; }, Months);
  };
  const auto time = [&](const char *Name, QString TKelVroXSeason::*Field) {
    return TimeField<W>(QString(), QString::fromLatin1(Name).arg(n),
                        [season, Field](W &w) -> QString & { return season(w).*Field; });
  };
  return {QStringLiteral("TOU Schedule #%1").arg(n),
          TouSeasonBox(s),
          {Check<W>(QStringLiteral("Enable"), QStringLiteral("CheckEnabledTimeEnergyZone%1").arg(n),
                    [season](W &w) -> int & { return season(w).Enabled; }),
           month("Start Time", "ComboTimeEnergyZone%1Begin_M", &TKelVroXSeason::FromMonth),
           day("EditTimeEnergyZone%1Begin_D", &TKelVroXSeason::FromDay),
           time("TimePickerTimeEnergyZone%1Begin", &TKelVroXSeason::FromTime),
           month("End Time", "ComboTimeEnergyZone%1End_M", &TKelVroXSeason::ToMonth),
           day("EditTimeEnergyZone%1End_D", &TKelVroXSeason::ToDay),
           time("TimePickerTimeEnergyZone%1End", &TKelVroXSeason::ToTime)},
          3};
}

// The season's eight sections as a row grid "#1" to "#8".
TPageGroup TouSectionsGroup(int s, const TSettingRow<R> &Tariffs) {
  const auto sector = [s](W &w, int Row) -> TKelVroXSector & {
    return w.Settings.Seasons[size_t(s)].Sectors[size_t(Row)];
  };
  // "%1" stands for the section's number in each row.
  const QString prefix = QStringLiteral("TimeEnergyZone") + QString::number(s + 1) + QStringLiteral("Per%1");
  return {QString(),
          TouSectionsPanel(s),
          {Check<W>(QStringLiteral("Enable"), QStringLiteral("CheckEnabled") + prefix,
                    [sector](W &w, int Row) -> int & { return sector(w, Row).Enabled; }),
           TimeField<W>(QStringLiteral("Start Time"), QStringLiteral("TimePicker") + prefix + QStringLiteral("Begin"),
                        [sector](W &w, int Row) -> QString & { return sector(w, Row).FromTime; }),
           TimeField<W>(QStringLiteral("End Time"), QStringLiteral("TimePicker") + prefix + QStringLiteral("End"),
                        [sector](W &w, int Row) -> QString & { return sector(w, Row).ToTime; }),
           TouList(QStringLiteral("Tariff"), QStringLiteral("Combo") + prefix + QStringLiteral("Charge"),
                   [sector](W &w, int Row) -> int & { return sector(w, Row).Tariff; }, Tariffs)},
          1,
          kTouSections,
          QStringLiteral("#%1")};
}

} // namespace

TFrameYX_TimeEnergyZone::TFrameYX_TimeEnergyZone(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_TimeEnergyZone"));
  for (int s = 0; s < kTouSeasons; ++s) {
    // The sections' table stands in its season's box, under the heading "Section".
    auto *sections = findChild<QWidget *>(TouSectionsPanel(s));
    auto *heading = new QLabel(QStringLiteral("Section"), sections);
    heading->setObjectName(QStringLiteral("LabelTimeEnergyZone%1Section").arg(s + 1));
    static_cast<QGridLayout *>(sections->layout())->addWidget(heading, 0, 0);
    MoveIntoBox(*this, TouSectionsPanel(s), TouSeasonBox(s));
  }
}

const TPageTable &TFrameYX_TimeEnergyZone::Table() {
  static const TPageTable table = [] {
    const TSettingRow<R> &months = TouListRow("TOUSeason1FromMonth");
    const TSettingRow<R> &tariffs = TouListRow("TOUSeason1Sector1Tariff");
    TPageTable t;
    // The seasons' boxes two by two; each sections' table goes into its box when the page is built.
    for (int s = 0; s < kTouSeasons; ++s) t.Groups.push_back(TouSeasonGroup(s, months));
    for (int s = 0; s < kTouSeasons; ++s) t.Groups.push_back(TouSectionsGroup(s, tariffs));
    t.Buttons = {UpdateDeviceButton("ButtonSetTimeEnergyZone", TKelVroXSection::TOU)};
    t.GroupColumns = 2;
    for (int s = 0; s < kTouSeasons; ++s)
      t.SettingChecks.push_back(RecordTextCheck(KelVroXSettingsTables().at(XSeason1 + size_t(s))));
    return t;
  }();
  return table;
}
