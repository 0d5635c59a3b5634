/*
 * Describes the digital output and relay settings as one table of five groups, each control bound
 * to a member of the settings record. Lists are bound to int members and edits to QString members;
 * two helpers take their items and hints from the output block's setting table. A single button
 * covers all five groups through the DigitalIO section.
 */
#include "families/x/frmYX_OutputSettings.h"

#include "families/x/frmYX_SettingsPage.h"

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

// A list of the output block, its items from the block's table.
TPageField OutputChoice(TFieldKind Kind, const char *Caption, const char *Name, int R::*Member) {
  // Member selects both the record field and the table row its items come from, so the choices on
  // show belong to the value being stored.
  const QStringList items = SettingItems(KelVroXTable<XOutput>(), Member);
  // Only ComboIndex gives a combo box; any other Kind falls through to a radio group.
  return Kind == TFieldKind::ComboIndex
             ? ComboIndex<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), items)
             : Radio<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), items, 2);
}

// An edit of the output block with the range its row offers as its hint.
TPageField OutputEdit(const char *Caption, const char *Name, QString R::*Member, const char *Unit) {
  // The hint is looked up with the same Member as the field, so an edit can't show another
  // setting's range.
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), QString::fromLatin1(Unit))
      .Hint(SettingHint(KelVroXTable<XOutput>(), Member));
}

} // namespace

TFrameYX_OutputSettings::TFrameYX_OutputSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_OutputSettings"));
}

const TPageTable &TFrameYX_OutputSettings::Table() {
  // Built once, on the first call. The relay mode radios have an empty caption because their
  // group's title already names them. The four edits hold text, so RecordTextCheck on the output
  // block's table is listed as the check that goes with them.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelDOType"),
                  {OutputChoice(TFieldKind::Radio, "DO Type", "RadioGroupDOWorkings", &R::DOType)}},
                 {QStringLiteral("DO Energy Pulse Mode"),
                  QStringLiteral("GroupBoxDOEnergyPulseMode"),
                  {OutputChoice(TFieldKind::ComboIndex, "DO1 Output", "ComboDO1Output", &R::DO1Output),
                   OutputChoice(TFieldKind::ComboIndex, "DO2 Output", "ComboDO2Output", &R::DO2Output),
                   OutputEdit("Pulse Width", "EditDOPulseWidth", &R::DOPulseWidth, "ms"),
                   OutputEdit("1 Pulse =", "EditDOPulseConst", &R::DOPulseConst, "* 0.1kWh/kvarh")}},
                 {QString(),
                  QStringLiteral("PanelROType"),
                  {OutputChoice(TFieldKind::Radio, "RO Type", "RadioGroupROWorkings", &R::ROType)}},
                 {QStringLiteral("RO1 Output Mode"),
                  QStringLiteral("GroupBoxRO1OutputMode"),
                  {OutputChoice(TFieldKind::Radio, "", "RadioButtonRO1Output", &R::RO1Output),
                   OutputEdit("On Time", "EditRO1PulseWidth", &R::RO1MomentaryOnTime, "ms")}},
                 {QStringLiteral("RO2 Output Mode"),
                  QStringLiteral("GroupBoxRO2OutputMode"),
                  {OutputChoice(TFieldKind::Radio, "", "RadioButtonRO2Output", &R::RO2Output),
                   OutputEdit("On Time", "EditRO2PulseWidth", &R::RO2MomentaryOnTime, "ms")}}},
      .Buttons = {UpdateDeviceButton("ButtonSetOutputSettings", TKelVroXSection::DigitalIO)},
      .SettingChecks = {RecordTextCheck(KelVroXTable<XOutput>())}};
  return table;
}
