/*
 * Describes the settings pages as tables of fields, each bound to a member of the window's
 * Modules. The column picks an entry of kPositions, whose member pointers and codes the field
 * builders turn into accessors and control names, so the same builders serve different module
 * types. Table builds both tables once; the constructor hands one to the base page and then
 * enables or disables the analog type boxes by firmware. The button uses the same column to choose
 * the section writer.
 */
#include "families/vq/frmYQ_IOModulesSettings.h"

#include "families/vq/frmKelvroVQForm.h"

#include <array>

namespace {

using W = TFormKelvroVQForm;
using TModules = TKelvroVQModules;
const QString kModuleAnalogFirmware = QStringLiteral("1.40");

const QStringList kDITypeItems{QStringLiteral("State"), QStringLiteral("Counter")};
// The order matters: the two current ranges come first, in line with the readings page, which
// shows types 0 and 1 in mA.
const QStringList kAnalogTypeItems{QStringLiteral("0 ~ 20mA"), QStringLiteral("4 ~ 20mA"), QStringLiteral("0 ~ 5V"),
                                   QStringLiteral("1 ~ 5V")};
// The quantities an analog output follows, by the meter's object number.
const QStringList kAOSources{
    QStringLiteral("Frequency"),    QStringLiteral("Volts AN"),     QStringLiteral("Volts BN"),
    QStringLiteral("Volts CN"),     QStringLiteral("Volts LN Average"), QStringLiteral("Volts AB"),
    QStringLiteral("Volts BC"),     QStringLiteral("Volts CA"),     QStringLiteral("Volts LL Average"),
    QStringLiteral("I A"),          QStringLiteral("I B"),          QStringLiteral("I C"),
    QStringLiteral("I Average"),    QStringLiteral("I N"),          QStringLiteral("Watt A"),
    QStringLiteral("Watt B"),       QStringLiteral("Watt C"),       QStringLiteral("Watt Total"),
    QStringLiteral("VAR A"),        QStringLiteral("VAR B"),        QStringLiteral("VAR C"),
    QStringLiteral("VAR Total"),    QStringLiteral("VA A"),         QStringLiteral("VA B"),
    QStringLiteral("VA C"),         QStringLiteral("VA Total"),     QStringLiteral("Pwr Factor A"),
    QStringLiteral("Pwr Factor B"), QStringLiteral("Pwr Factor C"), QStringLiteral("Pwr Factor Total")};

// The designators of a page: the modules of its position and their names.
struct TModulePosition {
  // Pointers to members, not to objects: the static tables hold no window, and the module is
  // looked up in whichever window an accessor is given.
  TKelvroVQRelayModule TModules::*Relay;
  TKelvroVQOutputModule TModules::*Output;
  TKelvroVQInputModule TModules::*Input;
  const char *RelayCode, *OutputCode, *InputCode; // "11", "21", "31"
  const char *RelayName, *OutputName, *InputName; // "ZEM-DQ1A", ...
};
// Indexed by the page's column, 0 or 1.
const std::array<TModulePosition, 2> kPositions{
    TModulePosition{&TModules::M11, &TModules::M21, &TModules::M31, "11", "21", "31", "ZEM-DQ1A", "ZEM-DQ2A",
                    "ZEM-DQ3A"},
    TModulePosition{&TModules::M12, &TModules::M22, &TModules::M32, "12", "22", "32", "ZEM-DQ1B", "ZEM-DQ2B",
                    "ZEM-DQ3B"}};

// The place of field Field of the module at Module of the window's modules.
template <class TModule, class T> auto ModuleField(TModule TModules::*Module, T TModule::*Field) {
  // Returns a reference, so one accessor serves for reading and writing the field. The two member
  // pointers are captured by value and remain usable after this call.
  return [Module, Field](W &w) -> T & { return (w.Modules.*Module).*Field; };
}

// Puts the module code in place of %1: "EditM%1_DIPulseConst" with "11" gives
// "EditM11_DIPulseConst".
QString Named(const char *Pattern, const char *Code) { return QString::fromLatin1(Pattern).arg(QLatin1String(Code)); }

// A module's DI type groups and pulse constant.
template <class TModule> std::vector<TPageField> InputFields(TModule TModules::*Module, const char *Code) {
  std::vector<TPageField> fields;
  // The number of groups comes from the size of the module type's DIType array, so types with
  // different input counts share this code. For module 11 the first group is named
  // "RadioGroupM11_DI1Type". The accessor captures n by value because it runs after the loop has
  // ended.
  for (int n = 0; n < int(std::tuple_size_v<decltype(TModule::DIType)>); ++n)
    fields.push_back(Radio<W>(QStringLiteral("DI %1 Type").arg(n + 1),
                              Named("RadioGroupM%1_DI", Code) + QStringLiteral("%1Type").arg(n + 1),
                              [Module, n](W &w) -> int & { return (w.Modules.*Module).DIType[size_t(n)]; },
                              kDITypeItems, 2));
  fields.push_back(Edit<W>(QStringLiteral("DI Pulse Const: Pulse = 1"), Named("EditM%1_DIPulseConst", Code),
                           ModuleField(Module, &TModule::DIPulseConst))
                       .Hint(QStringLiteral("Range: 1~65535")));
  return fields;
}

// A relay module's relay type, output mode and on time.
template <class TModule> std::vector<TPageField> RelayFields(TModule TModules::*Module, const char *Code) {
  // Serves both relay and input modules, which works as long as both types have members with these
  // names.
  return {Radio<W>(QStringLiteral("RO Type"), Named("RadioGroupM%1_ROWorkings", Code),
                   ModuleField(Module, &TModule::ROType), {QStringLiteral("Relay Control"), QStringLiteral("Alarm")},
                   2),
          Radio<W>(QStringLiteral("RO Relay Control Output Mode"), Named("RadioButtonM%1_ROOutput", Code),
                   ModuleField(Module, &TModule::ROOutput), {QStringLiteral("Latch"), QStringLiteral("Momentary")}, 2),
          Edit<W>(QStringLiteral("On Time"), Named("EditM%1_ROPulseWidth", Code),
                  ModuleField(Module, &TModule::ROMomentaryOnTime), QStringLiteral("ms"))
              .Hint(QStringLiteral("Range: 50~3000"))};
}

std::vector<TPageField> Joined(std::vector<TPageField> A, std::vector<TPageField> B) {
  // Both lists are taken by value, so B's fields can be moved out; they follow A's in the result.
  A.insert(A.end(), std::make_move_iterator(B.begin()), std::make_move_iterator(B.end()));
  return A;
}

TPageTable IOModulesTable(int Column) {
  using O = TKelvroVQOutputModule;
  const TModulePosition &at = kPositions[size_t(Column)];
  // Captures by reference are enough here, since the helper is used only while the table is being
  // built; the accessor it creates holds its own copies of the pointers.
  const auto combo = [&](const QString &Caption, const char *Pattern, int O::*Field, const QStringList &Items) {
    return ComboIndex<W>(Caption, Named(Pattern, at.OutputCode), ModuleField(at.Output, Field), Items);
  };
  const QStringList doItems{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                            QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
  const std::vector<TPageField> output{
      Radio<W>(QStringLiteral("DO Type"), Named("RadioGroupM%1_DOWorkings", at.OutputCode),
               ModuleField(at.Output, &O::DOType), {QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")}, 2),
      combo(QStringLiteral("DO 1 Output"), "ComboM%1_DO1Output", &O::DO1Output, doItems),
      combo(QStringLiteral("DO 2 Output"), "ComboM%1_DO2Output", &O::DO2Output, doItems),
      Edit<W>(QStringLiteral("Pulse Width"), Named("EditM%1_DOPulseWidth", at.OutputCode),
              ModuleField(at.Output, &O::DOPulseWidth), QStringLiteral("ms"))
          .Hint(QStringLiteral("Range: 20~1000")),
      combo(QStringLiteral("AO 1:"), "ComboM%1_AO1RawCh", &O::AO1Object, kAOSources),
      combo(QStringLiteral("AO 2:"), "ComboM%1_AO2RawCh", &O::AO2Object, kAOSources),
      combo(QStringLiteral("AO Type:"), "ComboM%1_AOType", &O::AOType, kAnalogTypeItems)};
  // Joined on last, so it closes the input module's group, after the DI and relay fields.
  const TPageField aiType =
      ComboIndex<W>(QStringLiteral("AI Type:"), Named("ComboM%1_AIType", at.InputCode),
                    ModuleField(at.Input, &TKelvroVQInputModule::AIType), kAnalogTypeItems);
  // Column counts from 0 and the name from 1: column 1 gives "ButtonSetIOModules2Settings".
  const QString button = QStringLiteral("ButtonSetIOModules%1Settings").arg(Column + 1);
  // All three groups start with the DI fields. The relay module adds the relay fields, the output
  // module its outputs, and the input module the relay fields and then the AI type.
  return {.Groups = {{QString::fromLatin1(at.RelayName), QStringLiteral("GroupBox") + at.RelayCode,
                      Joined(InputFields(at.Relay, at.RelayCode), RelayFields(at.Relay, at.RelayCode))},
                     {QString::fromLatin1(at.OutputName), QStringLiteral("GroupBox") + at.OutputCode,
                      Joined(InputFields(at.Output, at.OutputCode), output)},
                     {QString::fromLatin1(at.InputName), QStringLiteral("GroupBox") + at.InputCode,
                      Joined(Joined(InputFields(at.Input, at.InputCode), RelayFields(at.Input, at.InputCode)),
                             {aiType})}},
          .Buttons = {{button, QStringLiteral("Update Device"),
                       [Column](TTablePage &Page) {
                         // Column is captured by value because the table outlives this function.
                         // The permit the writers require is supplied by SendSettings, so the
                         // write has to happen inside this callback.
                         Page.SendSettings<W>([Column](W &w, const TWritePermit &Permit) {
                           if (Column == 0) w.WriteIOModule1Section(Permit);
                           else w.WriteIOModule2Section(Permit);
                         });
                       }}},
          .GroupColumns = 3};
}

} // namespace

TFrameYQ_IOModulesSettings::TFrameYQ_IOModulesSettings(TFormDeviceUI *AOwner, int Column)
    : TTablePage(AOwner, Table(Column)) {
  // The AO and AI types are set from firmware "1.40"; below it they are shown, not written.
  const bool analogTypes = KelvroVQFirmwareAtLeast(WindowAs<W>().FirmwareVersion, kModuleAnalogFirmware);
  // Table has already run in the base initializer, and its at() throws for any column but 0 and 1,
  // so this index is in range.
  const TModulePosition &at = kPositions[size_t(Column)];
  // The names must match those in IOModulesTable, because the lookup result is used directly. The
  // check is made once, when the page is constructed.
  for (const QString &name : {Named("ComboM%1_AOType", at.OutputCode), Named("ComboM%1_AIType", at.InputCode)})
    Control(name)->setEnabled(analogTypes);
}

const TPageTable &TFrameYQ_IOModulesSettings::Table(int Column) {
  // Both tables are built on the first call and live until the program ends, so the returned
  // reference stays valid.
  static const std::array<TPageTable, 2> tables{IOModulesTable(0), IOModulesTable(1)};
  return tables.at(size_t(Column));
}
