/*
 * Describes a settings page as a table of fields, each bound to a place in the window's Waveform
 * settings. Small builders turn a caption, a widget name and a member pointer into a field whose
 * accessor finds the value in whichever window it is given. The table itself therefore holds no
 * settings and serves every instance of the page. The button goes the other way: SendSettings
 * supplies the window and a write permit, and both are passed to the waveform writer.
 */
#include "families/vq/frmYQF_WaveSettings.h"

#include "families/vq/frmKelvroVQForm.h"

namespace {

using W = TFormKelvroVQForm;
using WF = TKelvroVQWaveform;

// The combo works with the position in this list, so the order is part of the setting: "Any
// Change" is 3. Reordering the texts would change what a stored number means.
const QStringList kWaveTriggerItems{QStringLiteral("Disabled"), QStringLiteral("From OFF to ON"),
                                    QStringLiteral("From ON to OFF"), QStringLiteral("Any Change")};

// The trigger list of input Input ("113") at Index of the window's triggers:
// a value outside the list shows none, so the page saves -1 for it.
TPageField TriggerCombo(const QString &Input, int Index) {
  // The number in Input only makes the caption and the widget name; the value is found through
  // Index, so the two must be kept in step by the caller.
  TPageField field = ComboIndex<W>(QStringLiteral("DI %1:").arg(Input), QStringLiteral("ComboDI") + Input,
                                   [Index](W &w) -> int & { return w.Waveform.DIWave[size_t(Index)]; },
                                   kWaveTriggerItems);
  // The accessor is copied before it is replaced, because the new one calls it; capturing the
  // field itself would make it call itself.
  const auto get = field.Access.Get;
  field.Access.Get = [get](const TUIFrameOwner &Window) {
    const int value = get(Window).toInt();
    // With four items, a stored 3 passes through as "3", while 4 or -2 becomes "-1", which selects
    // no item.
    return QString::number(value >= 0 && value < kWaveTriggerItems.size() ? value : -1);
  };
  return field;
}

std::vector<TPageField> TriggerCombos() {
  std::vector<TPageField> fields;
  int index = 0;
  // The pairs are a module and its number of inputs. The index runs on across modules: 111 to 116
  // take 0 to 5, 211 to 214 take 6 to 9, and 311 to 314 take 10 to 13. Inserting a module or input
  // in the middle would shift the entries of DIWave behind it.
  for (const auto &[module, inputs] : {std::pair{11, 6}, std::pair{21, 4}, std::pair{31, 4}})
    for (int n = 1; n <= inputs; ++n) fields.push_back(TriggerCombo(QStringLiteral("%1%2").arg(module).arg(n), index++));
  return fields;
}

// Field is a pointer to member, so &WF::VSagLevel resolves to w.Waveform.VSagLevel of the window
// at hand.
TPageField WaveEdit(const char *Caption, const char *Name, QString WF::*Field, const char *Unit, const char *Hint) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                 [Field](W &w) -> QString & { return w.Waveform.*Field; }, QString::fromLatin1(Unit))
      .Hint(QString::fromLatin1(Hint));
}

// These flags are ints in the waveform settings, hence the int reference rather than a bool one.
TPageField WaveCheck(const char *Caption, const char *Name, int WF::*Field) {
  return Check<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                  [Field](W &w) -> int & { return w.Waveform.*Field; });
}

} // namespace

TFrameYQF_WaveSettings::TFrameYQF_WaveSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The note is the page's one read-out.
  ShowReadouts();
}

const TPageTable &TFrameYQF_WaveSettings::Table() {
  // Built on the first call and then shared, so nothing belonging to one window may be captured in
  // its fields or buttons.
  static const TPageTable table{
      .Groups = {{QStringLiteral("DI Triggering Waveform Capture"), QStringLiteral("GroupBox8"), TriggerCombos(), 2},
                 {QString(),
                  QStringLiteral("PanelRated"),
                  {WaveEdit("Rated Voltage:", "EditRatedU", &WF::RatedUWave, "V", "Range: 50~400 or 50~690(3LL)"),
                   WaveEdit("Rated Current:", "EditRatedI", &WF::RatedIWave, "A", "Range: 0.5~5")},
                  2},
                 {QStringLiteral("Voltage Swell"),
                  QStringLiteral("GroupBox2"),
                  {WaveCheck("Triggering Waveform Capture", "CheckVSwell", &WF::VSwellEnabled),
                   WaveEdit("Threshold:", "EditVSwell", &WF::VSwellValue, "%", "Range: 50~140")}},
                 {QStringLiteral("Over-Current"),
                  QStringLiteral("GroupBox3"),
                  {WaveCheck("Over-Current Triggering Waveform Capture", "CheckOverCurrent", &WF::OverCurrentEnabled),
                   WaveEdit("Threshold:", "EditOverCurrent", &WF::OverCurrentValue, "%", "Range: 50~150")}},
                 {QStringLiteral("Voltage Sag"),
                  QStringLiteral("GroupBox1"),
                  {WaveEdit("Level Threshold:", "EditSAGLevel", &WF::VSagLevel, "%", "Range: 20~100"),
                   WaveEdit("Half-cycle Threshold:", "EditSAGHalfcycle", &WF::VSagHalfcycle, "Half-cycle",
                            "Range: 4~200"),
                   WaveCheck("Triggering Waveform Capture", "CheckVSag", &WF::VSagEnabled)}},
                 {QStringLiteral("Note: "),
                  QStringLiteral("PanelNote"),
                  {ReadoutText<W>(QString(), QStringLiteral("LabelNote"), [](const W &) {
                    return QStringLiteral("Voltage swells and voltage sags will trigger the event log.");
                  })}}},
      .Buttons = {{QStringLiteral("ButtonUpdate"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &Permit) { w.WriteWaveformSection(Permit); }); }}},
      .GroupColumns = 2};
  return table;
}
