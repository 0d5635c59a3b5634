/*
 * Lays out the real-time and the energy and harmonics pages as static tables of read-outs. Each
 * read-out holds a small function that asks the window for the text of one word, counter or THD
 * index, so the pages keep no readings of their own. The control names tie the parts together: the
 * tables create the controls, and the code for inputs, wiring and clicks finds them again by name.
 */
#include "families/small/kelvrol/frmYL_Base.h"

#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/PageControls.h"

#include <QLabel>

namespace {

using W = TFormKelvroLForm;

// A value of the real-time block, by its word.
TPageField RealTime(const char *Caption, const char *Name, int Word) {
  // The word number is captured by value because the field stays in a static table long after this
  // call has returned.
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Word](const W &w) { return w.RealTimeText(Word); });
}

// A digital input: its text and colour come with the input states, not with a block.
TPageField DigitalInput(int Input) {
  // The name has to follow the pattern that ShowDiscreteInputs fills in, so input 3 is "LabelDI3".
  return TPageField{TFieldKind::Readout, QStringLiteral("DI %1:").arg(Input), QStringLiteral("LabelDI%1").arg(Input)};
}

// An energy counter: clicking it presets the counter (the preset asks the password gate first).
TPageField Energy(const char *Caption, const char *Name, int Counter) {
  // One counter number selects both the text shown and the counter that a click presets, so the
  // two cannot drift apart.
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Counter](const W &w) { return w.EnergyText(Counter); })
      .Hint(SClickToModify)
      .OnClick([Counter](TTablePage &Page, const TPageField &Field) {
        // The text is taken from the label at the moment of the click. If no such label is found,
        // an empty text is passed on.
        const auto *label = Page.ControlAs<QLabel>(Field.Name);
        Page.WindowAs<W>().AskPresetEnergy(Counter, label ? label->text() : QString());
      });
}

TPageField Thd(const char *Caption, const char *Name, int Index) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Index](const W &w) { return w.ThdText(Index); });
}

} // namespace

// The base builds the controls from the table first; only then can the panel be found by its group
// name. The model is looked at just once, here, so the window must know its model before the page
// is created.
TFrameYL_Base::TFrameYL_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // Only a Kelvro-PY has digital inputs.
  if (QWidget *inputs = findChild<QWidget *>(QStringLiteral("Panel20")))
    inputs->setVisible(WindowAs<W>().ModelIndex == kmKelvroPY);
}

const TPageTable &TFrameYL_Base::Table() {
  // The numbers are word positions in the real-time block, and they do not follow the order on the
  // page: VA Total is word 19 while its phases are 27 to 29, and the demand group starts with word
  // 32, ahead of 31. Word 30 has no read-out. When a field is moved, its number has to move with
  // it.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Voltage"),
                  QStringLiteral("GroupVoltage"),
                  {RealTime("Volts AN", "LabelVa", 1), RealTime("Volts BN", "LabelVb", 2),
                   RealTime("Volts CN", "LabelVc", 3), RealTime("Volts AB", "LabelVab", 4),
                   RealTime("Volts BC", "LabelVbc", 5), RealTime("Volts CA", "LabelVca", 6)}},
                 {QStringLiteral("Current"),
                  QStringLiteral("GroupCurrent"),
                  {RealTime("I A", "LabelIa", 7), RealTime("I B", "LabelIb", 8), RealTime("I C", "LabelIc", 9),
                   RealTime("I N", "LabelIn", 10)}},
                 {QStringLiteral("System"),
                  QStringLiteral("GroupSystem"),
                  {RealTime("Frequency", "LabelF", 0), RealTime("Unbalance V", "LabelU_unbl", 24),
                   RealTime("Unbalance I", "LabelI_unbl", 25), RealTime("Load Type", "LabelRT", 26)}},
                 {QStringLiteral("Active Power"),
                  QStringLiteral("GroupActivePower"),
                  {RealTime("Watt A", "LabelPa", 11), RealTime("Watt B", "LabelPb", 12),
                   RealTime("Watt C", "LabelPc", 13), RealTime("Watt Total", "LabelPsum", 14)}},
                 {QStringLiteral("Reactive Power"),
                  QStringLiteral("GroupReactivePower"),
                  {RealTime("VAR A", "LabelQa", 15), RealTime("VAR B", "LabelQb", 16),
                   RealTime("VAR C", "LabelQc", 17), RealTime("VAR Total", "LabelQsum", 18)}},
                 {QStringLiteral("Apparent Power"),
                  QStringLiteral("GroupApparentPower"),
                  {RealTime("VA A", "LabelSa", 27), RealTime("VA B", "LabelSb", 28), RealTime("VA C", "LabelSc", 29),
                   RealTime("VA Total", "LabelSsum", 19)}},
                 {QStringLiteral("Power Factor"),
                  QStringLiteral("GroupPowerFactor"),
                  {RealTime("Pwr Factor A", "LabelPFa", 20), RealTime("Pwr Factor B", "LabelPFb", 21),
                   RealTime("Pwr Factor C", "LabelPFc", 22), RealTime("Pwr Factor Total", "LabelPFavg", 23)}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupDemand"),
                  {RealTime("Dmd Watt Total", "LabelDmd_Psum", 32), RealTime("Dmd VAR Total", "LabelDmd_Qsum", 33),
                   RealTime("Dmd VA Total", "LabelDmd_Ssum", 31), RealTime("Dmd I A", "LabelDmd_Ia", 34),
                   RealTime("Dmd I B", "LabelDmd_Ib", 35), RealTime("Dmd I C", "LabelDmd_Ic", 36)}},
                 {QStringLiteral("Digital Inputs"),
                  QStringLiteral("Panel20"),
                  {DigitalInput(1), DigitalInput(2), DigitalInput(3), DigitalInput(4)}}},
      .GroupColumns = 3};
  return table;
}

void TFrameYL_Base::ShowDiscreteInputs(const QVector<bool> &Values) {
  // The labels count from 1 and the values from 0, so Values[0] goes to LabelDI1.
  ShowOnOffLabels(this, QStringLiteral("LabelDI%1"), 4, Values);
}

// Works in both directions: a change back from line-to-line wiring enables the values again.
// Phase-to-phase voltages, phase currents, totals and demands are not touched.
void TFrameYL_Base::ShowWiring(bool LineLine) {
  // A name without a control is skipped silently, so a label renamed in Table() must be renamed in
  // PhaseToNeutralValues() as well, or it would no longer be greyed.
  for (const QString &name : PhaseToNeutralValues())
    if (QWidget *value = Control(name)) value->setEnabled(!LineLine);
}

const QStringList &TFrameYL_Base::PhaseToNeutralValues() {
  static const QStringList names{
      QStringLiteral("LabelVa"),  QStringLiteral("LabelVb"),  QStringLiteral("LabelVc"),  QStringLiteral("LabelPa"),
      QStringLiteral("LabelPb"),  QStringLiteral("LabelPc"),  QStringLiteral("LabelQa"),  QStringLiteral("LabelQb"),
      QStringLiteral("LabelQc"),  QStringLiteral("LabelSa"),  QStringLiteral("LabelSb"),  QStringLiteral("LabelSc"),
      QStringLiteral("LabelPFa"), QStringLiteral("LabelPFb"), QStringLiteral("LabelPFc"), QStringLiteral("LabelIn")};
  return names;
}

const TPageTable &TFrameYL_EnergyTHD::Table() {
  // The last argument is the counter number for the energies and the index in the THD block for
  // the others. The voltage captions name two quantities, phase-to-neutral and phase-to-phase,
  // because the same three words serve both; note that index 1 pairs BN with CA, and index 2 pairs
  // CN with BC.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Energy"),
                  QStringLiteral("GroupEnergy"),
                  {Energy("Ep_imp", "LabelEp_pos", 0), Energy("Ep_exp", "LabelEp_neg", 1),
                   Energy("Eq_imp", "LabelEq_L", 2), Energy("Eq_exp", "LabelEq_C", 3), Energy("Es", "LabelEs", 4)}},
                 {QStringLiteral("THD"),
                  QStringLiteral("GroupThd"),
                  {Thd("THD Volts AN/AB", "LabelTHD_Va", 0), Thd("THD Volts BN/CA", "LabelTHD_Vb", 1),
                   Thd("THD Volts CN/BC", "LabelTHD_Vc", 2), Thd("THD I A", "LabelTHD_Ia", 3),
                   Thd("THD I B", "LabelTHD_Ib", 4), Thd("THD I C", "LabelTHD_Ic", 5)}}},
      .Buttons = {{QStringLiteral("ButtonClearEnergy"), QStringLiteral("Reset Energy"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroLCommand::ResetEnergy);
                   }}},
      .GroupColumns = 2};
  return table;
}
