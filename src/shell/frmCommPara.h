#pragma once
// The connection settings dialog ("New Connection" / "Connection Settings"):
// a serial port or a network host, checked and written into the selected row
// of the Connection Manager. Created once, with the main window.
#include <QDialog>
#include <QString>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFormPortManager;
class TMemIniFile;

class TFormCommPara : public QDialog {
  Q_OBJECT
public:
  // Reads OnlyIdlePort from Ini and lists the COM ports.
  TFormCommPara(QWidget *parent, const TMemIniFile &Ini);

  // Highest COM port number offered.
  static constexpr int kMaxComPort = 128;

  QLineEdit *EditConnName = nullptr;
  QRadioButton *RadioSerial = nullptr;
  QRadioButton *RadioNet = nullptr;
  QComboBox *ComboPortName = nullptr;
  QComboBox *ComboBaudrate = nullptr;
  QComboBox *ComboParity = nullptr;
  QLineEdit *EditHost = nullptr;
  QLineEdit *EditTcpPort = nullptr;
  QLineEdit *EditQueryInterval = nullptr;
  QPushButton *ButtonOk = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The New button opened the dialog (else Edit did).
  bool IsNew = false;
  // List only the COM ports that can be opened.
  bool OnlyIdlePort = false;
  // The port text and host the name last followed.
  QString LastPortName;
  QString LastHost;
  // The Connection Manager whose selected row the dialog shows and writes.
  TFormPortManager *PortManager = nullptr;

  // The port text of the chosen COM port, "COM4"; empty when the list is empty.
  QString PortText() const;

  void FormShow();
  void UpdateFieldVisibility();
  void ButtonOkClick();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildLayout();
  void FillPortList();
  void SelectPort(const QString &Text);
  // The name follows the port or the host while it equals the one it followed last.
  void FollowName();
  void RefuseEntry(const QString &Message, QWidget *Field);

  QFormLayout *form_ = nullptr;
};
