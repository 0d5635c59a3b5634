#pragma once
// The shared page of the families: renders a TPageTable (PageTable.h) as
// group boxes of aligned captions, controls and units, with the page's
// buttons below, and does what every such page does: shows the read-outs
// when the UI frame hands it their block (it matches no reply itself: the
// family's page row routes the block the window named, FamilyUI.h),
// copies settings between the controls and the
// device window's fields, enables the write controls only while the
// connection polls, and refuses a setting outside its range before anything
// is queued. A family page is a short class on it:
//
//   class TFrameYL_BaseSettings : public TTablePage {
//   public:
//     explicit TFrameYL_BaseSettings(TFormDeviceUI *Owner) : TTablePage(Owner, Table()) {}
//     static const TPageTable &Table();
//   };
#include "framework/PageFrame.h"
#include "framework/PageTable.h"
#include "framework/WritePermit.h"

#include <QString>

#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

class QLabel;
class QPushButton;

class TTablePage : public TPageFrame {
  Q_OBJECT
public:
  // Builds the controls of Table (copied) at the page's text size; a page
  // with editors then shows the window's settings (LoadFromData).
  TTablePage(TFormDeviceUI *AOwner, const TPageTable &Table);

  const TPageTable &Table() const { return table_; }
  // The control named Name (a field's control or a button); nullptr when none.
  QWidget *Control(const QString &Name) const;
  template <class T> T *ControlAs(const QString &Name) const { return qobject_cast<T *>(Control(Name)); }
  // The caption and unit labels of field Name; nullptr when it has none.
  QLabel *CaptionLabel(const QString &Name) const;
  QLabel *UnitLabel(const QString &Name) const;
  // Hides field Name's control with its caption and unit (a model without it).
  void HideField(const QString &Name);
  // A page with the "EditPassword" field: a serial connection shows the
  // password to edit; a network connection hides it and offers the
  // "ButtonChangePassword" button instead.
  void ShowPasswordControls();

  // The read-outs show the window's fields; a label is written only when its text changes.
  void ShowReadouts();
  void LoadFromData() override;
  // The editors the page shows into the window's fields; a hidden one
  // leaves its field as it is.
  void SaveToData() override;
  // The text SaveToData would take from field Name's control: the window's
  // value where the control still shows a code it holds past its items (a
  // radio group's word 2) or a flag word other than 1, else the control's.
  QString SavedText(const QString &Name) const;
  // The write controls follow the table's WritesEnabled, else the polling state.
  void UpdatePageControls(bool Polling) override;

  // Every editor the page shows holds a number of its field's kind within
  // its range, and a text the page's settings sections convert
  // (TPageTable::SettingChecks). The first that does not is named in a
  // message and gets the focus. A hidden editor is not checked.
  bool CheckRanges();
  // "Update Device": the ranges, then the questions before a write
  // (ConfirmSettingsWrite), then the controls into the fields and Writer
  // with the permit the questions gave, which queues the requests. An error
  // of the writer is shown and nothing is queued. True when Writer ran.
  bool SendSettings(const std::function<void(TUIFrameOwner &, const TWritePermit &)> &Writer);
  template <class W> bool SendSettings(const std::function<void(W &, const TWritePermit &)> &Writer) {
    return SendSettings(
        [&Writer](TUIFrameOwner &Window, const TWritePermit &Permit) { Writer(FamilyWindow<W>(Window), Permit); });
  }
  // The same with the writer of section Section of W's family (TDriverWindow::WriteSection).
  template <class W, class E>
    requires std::is_enum_v<E>
  bool SendSettings(E Section) {
    return SendSettings<W>([Section](W &Window, const TWritePermit &Permit) { Window.WriteSection(Permit, Section); });
  }

private:
  struct TBoundField {
    const TPageField *Field = nullptr;
    QWidget *Control = nullptr;
    QLabel *Caption = nullptr;
    QLabel *Unit = nullptr;
  };

  void BuildControls();
  // Puts Widget in the cell after field FieldName's control; false when there is no such field.
  bool PlaceBeside(QWidget *Widget, const QString &FieldName);
  QWidget *BuildGroup(const TPageGroup &Group);
  void BuildRowGrid(const TPageGroup &Group, class QGridLayout *Grid);
  void BuildField(const TPageField &Field, class QGridLayout *Grid, int &Row, int &Column, int Columns);
  // Field's control, made on the widget whose grid takes it (made elsewhere,
  // the grid would move it there); a list on Items when given (the rows of
  // a column share them).
  QWidget *MakeControl(const TPageField &Field, QWidget *Parent, class TSharedItemList *Items = nullptr);
  QString ControlText(const TBoundField &Bound) const;
  void SetControlText(const TBoundField &Bound, const QString &Text);
  const TBoundField *Bound(const QString &Name) const;
  // The field's control is shown with the page (no hidden group or field).
  bool Shown(const TBoundField &Bound) const;
  // The list shows no item of the window's code (one past its items, read
  // from a meter or a file) and no other item was chosen: the code stays.
  bool KeepsWindowCode(const TBoundField &Bound) const;
  // The page's own range of the field, then what its settings sections convert.
  bool CheckRange(const TBoundField &Bound, const QString &Text);
  bool CheckConversions(const TBoundField &Bound, const QString &Text);

  TPageTable table_;
  // The fields of the row grids, one per row and declared field.
  std::deque<TPageField> rowFields_;
  std::vector<TBoundField> fields_;
  std::vector<std::pair<const TPageButton *, QPushButton *>> buttons_;
};

// The questions before a page's settings go to a meter (its Update Device):
// the device window's password gate, then "Are you sure you want to send
// these parameters to the device?" (caption "Confirm", Yes/No), both asked
// by the window's one gate (TUIFrameOwner::AskWriteGate); when both passed,
// Write runs with the permit a section's writer takes. False when refused.
bool ConfirmSettingsWrite(TUIFrameOwner &Window, const std::function<void(const TWritePermit &)> &Write);
