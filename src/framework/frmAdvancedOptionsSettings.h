#pragma once
// The "Advanced Options" dialog of the input pages: it edits the main
// window's category and unit lists that the pulse-input pages (list mode 0,
// kPulseListMode) or the analog-input page (mode 1, kAnalogListMode) offer
// (DeviceWindowHooks.h). Entries are cleaned as channel names are
// (CleanChannelName) and kept unique; a category is never empty, while the
// unit list takes one empty entry (a quantity without a unit). The lists
// change only when the dialog closes with "OK". The caller shows it with
// ShowModal, so tests play the user's part.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFormAdvancedOptionsSettings : public QDialog {
  Q_OBJECT
public:
  // The dialog for the lists of ListMode, a child of AOwner.
  static TFormAdvancedOptionsSettings *CreateWithMode(QWidget *AOwner, int ListMode);

  int ListMode = 0;
  QGroupBox *GroupBoxCatagory = nullptr;
  QListWidget *ListBoxCategory = nullptr;
  QLineEdit *EditAddCategory = nullptr;
  QPushButton *ButtonAddCategory = nullptr;
  QPushButton *ButtonDeleteCategory = nullptr;
  QGroupBox *GroupBox1 = nullptr;
  QListWidget *ListBoxUnit = nullptr;
  QLineEdit *EditAddUnit = nullptr;
  QPushButton *ButtonAddUnit = nullptr;
  QPushButton *ButtonDeleteUnit = nullptr;
  QPushButton *ButtonOk = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The lists of the mode become the dialog's; the dialog closes with OK.
  void ButtonOkClick();

private:
  TFormAdvancedOptionsSettings(QWidget *AOwner, int Mode);

  // One list with its edit and buttons; Empty: the list may hold one empty entry.
  struct TListDefinition {
    QListWidget *List;
    QLineEdit *Edit;
    QPushButton *Add;
    QPushButton *Delete;
    bool Empty;
  };
  QGroupBox *BuildList(const QString &Caption, const QString &Name, const QString &Suffix, int MaxChars,
                       bool TakesEmpty, TListDefinition &Definition);
  void FormCreate();
  void Connect(const TListDefinition &Definition);
  static void EditChange(const TListDefinition &Definition);
  static void AddClick(const TListDefinition &Definition);
  static void ListClick(const TListDefinition &Definition);
  static void DeleteClick(const TListDefinition &Definition);

  TListDefinition categories_{};
  TListDefinition units_{};
};
