#pragma once
// The VQ family's two "I/O Modules" Readings pages (all four models):
//   TFrameYQ_IOModules1  modules ZEM-DQ1A, ZEM-DQ2A, ZEM-DQ3A (11, 21, 31)
//   TFrameYQ_IOModules2  modules ZEM-DQ1B, ZEM-DQ2B, ZEM-DQ3B (12, 22, 32)
// Each module's group shows its relays with a "Control" button each, its
// digital inputs, and its analog outputs or inputs. Relay and input states
// come with the coil and discrete-input reads (the UI frame's ShowCoils and
// ShowDiscreteInputs); an input that counts pulses shows its counter in
// blue instead; analog outputs show in mA or V by the module's output
// type, analog inputs as raw counts. A module that is not fitted has its
// controls disabled, and a "Control" button is enabled only while the
// connection polls and its module is fitted.
#include "families/vq/KelvroVQRegisters.h"
#include "framework/PageFrame.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

// One module of a page, by the meter's numbering of coils, inputs and words.
struct TKelvroVQIOModule {
  enum TAnalog { NoAnalog, AnalogOutputs, AnalogInputs };
  int Code;            // kind and position: 11 is the first ZEM-DQ1x
  TKelvroVQSlot Slot;  // its flag in ModulePresent
  int MaskIndex;       // its entry in DiTypeMasks
  int FirstInput;      // discrete input and pulse counter of its DI 1
  int Inputs;          // 6 or 4
  int FirstCoil;       // coil of its relay 1 in the Relays block; -1 without relays
  TAnalog Analog;
  // Outputs: the first word of the two singles in 0x4381; inputs: the first raw word.
  int FirstAnalogWord;
  int AnalogTypeIndex; // outputs: their type in ModuleAnalogTypes
  const char *GroupName;
  const char *Caption;
};
using TKelvroVQIOModules = std::array<TKelvroVQIOModule, 3>;

class TFrameYQ_IOModules : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kRelaysPerModule = 2;
  static constexpr int kAnalogsPerModule = 2;

  // The controls of a module by the meter's names ("LabelM11_RO1", "SpeedM11_RO1", ...).
  static QString RelayLabel(int Module, int Relay);
  static QString RelayButton(int Module, int Relay);
  static QString InputLabel(int Module, int Input);
  static QString AnalogLabel(const TKelvroVQIOModule &Module, int Channel);

  // Coils from 0: each relay of the page shows its coil as ON/OFF.
  void ShowCoils(const QVector<bool> &Values);
  // Discrete inputs from 0: each input of the page that does not count
  // pulses shows its bit as ON/OFF; a counting input keeps its counter.
  void ShowDiscreteInputs(const QVector<bool> &Values);
  // Each module's labels enabled as it is fitted; then the write controls.
  void EnableModuleGroups();
  // The analog block (0x4381) and the pulse counters (0x4349).
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // A "Control" button is enabled while polling and its module is fitted.
  void UpdatePageControls(bool Polling) override;

protected:
  TFrameYQ_IOModules(TFormDeviceUI *AOwner, const TKelvroVQIOModules &Modules);

private:
  QLabel *Label(const QString &Name) const;
  bool Fitted(const TKelvroVQIOModule &Module) const;
  // The module's group: its rows of relays, analog outputs, digital inputs and analog inputs.
  QWidget *BuildModule(const TKelvroVQIOModule &Module);
  void ShowAnalogs(const QVector<uint16_t> &Values);
  void ShowCounters(const QVector<uint16_t> &Values);
  // Relay Relay's "Control": the UI frame's switch service for its label, module and coil.
  void ControlRelay(const TKelvroVQIOModule &Module, int Relay);

  const TKelvroVQIOModules &modules_;
};

class TFrameYQ_IOModules1 : public TFrameYQ_IOModules {
  Q_OBJECT
public:
  explicit TFrameYQ_IOModules1(TFormDeviceUI *AOwner);
  static const TKelvroVQIOModules &PageModules();
};

class TFrameYQ_IOModules2 : public TFrameYQ_IOModules {
  Q_OBJECT
public:
  explicit TFrameYQ_IOModules2(TFormDeviceUI *AOwner);
  static const TKelvroVQIOModules &PageModules();
};
