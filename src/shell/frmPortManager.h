#pragma once
// The Connection Manager: the list of configured connections (each a serial
// port or a Modbus TCP host), one port object per connection, and the
// New/Edit/Delete commands through the connection settings dialog. The list
// is the in-memory model of the connections; its hidden columns hold the
// settings as texts, which is also how they are written to "Pelora.ini".
#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class TFormCommPara;
class TFormPModbus;
class TMemIniFile;

// One row of the list.
struct TPortRow {
  QString Name;
  bool Network = false;
  QString Status;       // empty (not tested), "Testing", "Available" or "Not Available"
  QString Address;      // COM port number, or host
  QString Speed;        // baud rate, or TCP port
  QString ScanInterval; // query interval in ms
  QString Parity;       // serial only
};

class TFormPortManager : public QDialog {
  Q_OBJECT
public:
  // Reads the connections from [Comm] and [Port_<n>] of Ini and selects the
  // first; CommPara is the dialog New and Edit open.
  TFormPortManager(QWidget *parent, TFormCommPara &CommPara, const TMemIniFile &Ini);

  enum TColumn { colName, colType, colStatus, colAddress, colSpeed, colScanInterval, colParity, kColumnCount };

  static inline const QString SStatusTesting = QStringLiteral("Testing");
  static inline const QString SStatusAvailable = QStringLiteral("Available");
  static inline const QString SStatusNotAvailable = QStringLiteral("Not Available");

  QTreeWidget *ListViewPorts = nullptr;
  QPushButton *ButtonNew = nullptr;
  QPushButton *ButtonEdit = nullptr;
  QPushButton *ButtonDelete = nullptr;
  QPushButton *ButtonClose = nullptr;
  TFormCommPara &CommPara;

  int RowCount() const;
  // The selected row; -1 when none.
  int SelectedIndex() const;
  void SelectRow(int Index);
  TPortRow Row(int Index) const;
  void SetRow(int Index, const TPortRow &Row);
  // Appends a row of empty texts, selects it and answers its index.
  int AppendRow();
  // The port object of the connection named Name; nullptr when none.
  static TFormPModbus *FindPort(const QString &Name);

  void CreatePort(int Index);
  void ApplyPortSettings(int Index, const QString &OldName);
  void TestPort(int Index);
  void DeletePort(int Index);
  void UpdateButtons();
  void ButtonNewClick();
  void ButtonEditClick();
  void ButtonDeleteClick();

  // The rows as [Port_0], [Port_1], ... in list order.
  void WriteRows(TMemIniFile &Ini) const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void BuildLayout();
  void ReadRows(const TMemIniFile &Ini);
  void SetStatus(int Index, const QString &Status);
};
