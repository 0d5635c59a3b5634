#pragma once
// The device-window factory and the Add Device / Device Properties dialog
//. The factory turns a device description (a [Meter_<i>]
// section, or what the dialog collected) into a window of the type's family,
// attached to its connection and shown in the main window. The device types
// are the rows of the family registry (families/FamilyRegistry.h); a family
// that is not built yet has no window class, and its types are refused
// until it lands.
#include "families/FamilyRegistry.h"
#include "shell/DeviceWindowFactory.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QToolButton;
class TDeviceWindow;
class TFormPModbus;

// ---- Device types ------------------------------------------------------
// The type the dialog proposes when no device window is active: "Kelvro VQ".
inline constexpr int kDefaultDeviceType = 8;

// The types' names as the dialog lists them and DevTypeName stores them.
QStringList DeviceTypeNames();
// The family of the type is built (or stood in for by a test).
bool DeviceTypeSupported(int DevTypeIndex);

// MonItems of a device window: its logging flags as "1" and "0" joined
// by ",", in its family's order.
QString MonItemsText(TDeviceWindow &Window);
// Sets the window's logging flags from MonItems in its family's order; a
// missing or unreadable item reads as False, flags the family does not name
// stay False. An empty MonItems changes nothing.
void ApplyMonItems(TDeviceWindow &Window, const QString &MonItems);

// Tests stand a window class in for the family of one device type (the test
// family, before any real family exists); an empty class removes it.
void SetDeviceWindowClassForTests(int DevTypeIndex, TDeviceWindowClass Class);

// The parameter file of a device window: AppDir + "PMT/" + its caption up
// to and including the first ")" + ".pmt".
QString ParameterFilePath(const QString &Caption);
// Where Export and Import open: AppDir + "PMT", created when first needed;
// AppDir itself when it cannot be created.
QString ParameterFolder();

// ---- The factory -------------------------------------------------------
// Shows a new device window as an MDI child (TFormPelora::AddDeviceWindow).
using TMdiHost = std::function<QMdiSubWindow *(QWidget *Window)>;

class TFamilyWindowFactory final : public TDeviceWindowFactory {
public:
  explicit TFamilyWindowFactory(TMdiHost Host);

  // CreateDeviceWindow: no window when no port object is named
  // Device.PortID, when the type index is not 0 to 15, or when the type's
  // family is not built yet.
  TDeviceWindow *CreateDeviceWindow(const TDeviceSection &Device, bool LoadParameterFile) override;
  TDeviceSection DeviceSection(TDeviceWindow *Window) const override;

private:
  TMdiHost host_;
};

// The second half of the factory for both kinds of window: type, identity
// and logging options into the window, its caption, maximised, and its
// parameter file loaded when LoadParameters and the file exists.
void SetupDeviceWindow(TDeviceWindow &Window, const TDeviceSection &Device, bool LoadParameters);

// ---- The dialog --------------------------------------------------------
class TFormDevice : public QDialog {
  Q_OBJECT
public:
  // Add Device when Target is nullptr, else Device Properties of Target.
  explicit TFormDevice(QWidget *Parent, TDeviceWindow *Target = nullptr);

  static constexpr int kFirstAddress = 1;
  static constexpr int kLastAddress = 247;
  static constexpr int kMemoMaxLength = 100;

  QComboBox *ComboDevice = nullptr;
  QComboBox *ComboConn = nullptr;
  QLineEdit *EditDevAddr = nullptr;
  // The address's up and down arrows (1 to 247, wrapping around).
  QWidget *UpDownAddr = nullptr;
  QToolButton *ButtonAddrUp = nullptr;
  QToolButton *ButtonAddrDown = nullptr;
  QLineEdit *EditMemo = nullptr;
  QPushButton *ButtonOk = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The window edited in Device Properties mode; nullptr in Add Device mode.
  TDeviceWindow *TargetWindow() const;
  // The type name last written into the description by the dialog itself.
  QString AutoMemoText;
  // The edited window's connection when the dialog opened.
  QString OldConnectionName;
  // The window Add Device created, once OK has created it.
  TDeviceWindow *CreatedWindow = nullptr;

  void FormShow();
  void ComboDeviceChange();
  void ButtonOkClick();
  // The arrows: Delta 1 or -1 from the address shown, wrapping around.
  void StepAddress(int Delta);
  // Detaches the target window from OldConnectionName's port object and
  // attaches it to Connection's.
  void MoveDeviceToPort(const QString &Connection);

protected:
  void showEvent(QShowEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void BuildLayout();
  void ShowProperties(TDeviceWindow &Window);
  void PresetFromActiveWindow();
  void AddDevice(int Address, const QString &Memo);
  void UpdateProperties(int Address, const QString &Memo);

  bool propertiesMode_;
  QPointer<QObject> targetObject_;
  TDeviceWindow *target_;
  bool shown_ = false;
};

// Runs the dialog modally (ShowModal); answers its result.
int ShowDeviceDialog(QWidget *Parent, TDeviceWindow *Target = nullptr);
