#pragma once
// Pages that are grids of read-outs or of setting editors are declared as
// tables and rendered by TTablePage (TablePage.h). A row of a table names
// the control (its name, e.g. "LabelVa" or "EditPT1"), its caption, the
// device window field it shows, how the value is written (decimals, unit)
// and, for an editor, the range a value must keep to be sent. A family's
// page is then little more than its table:
//
//   using W = TFormKelvroLForm;
//   static const TPageTable table{
//       .Groups = {{"PT and CT Ratios", "GroupBox4",
//                   {Edit("PT1", "EditPT1", &W::PT1, "V").Range(50.0, 1000000.0),
//                    Edit("CT2", "EditCT2", &W::CT2, "A").Range(1, 5)}}},
//       .Buttons = {{"ButtonSetBaseSettings", "Update Device",
//                    [](TTablePage &Page) { Page.SendSettings<W>([](W &w) { w.WriteGeneralSection(); }); }}},
//       .Blocks = {{0x0100, 13, TBlockAction::LoadFromData}}};
//
// Values travel between field and control as texts: numbers in the system
// locale without group separators, item indexes as decimal numbers (-1 for
// no selection), Booleans as "1" and "0".
#include "platform/SysUtils.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

class TFormDeviceLogic;
class TTablePage;

enum class TFieldKind {
  Readout,    // a value label (QLabel), filled from the field
  Edit,       // a one-line editor (QLineEdit)
  Spin,       // an editor with up and down arrows that wrap (QSpinBox)
  ComboIndex, // a drop-down list; the field holds the item index
  ComboText,  // a drop-down list; the field holds the item text
  Radio,      // a group of radio buttons; the field holds the item index
  Check,      // a check box; the field holds a Boolean
};

// How a value reaches its control and, for an editor, goes back.
struct TFieldAccess {
  std::function<QString(const TFormDeviceLogic &)> Get;
  // Raises EConvertError for a text that is not a number and ERangeError
  // for one that does not fit the field's type.
  std::function<void(TFormDeviceLogic &, const QString &)> Set;
};

// The values an editor may send.
struct TFieldRange {
  double Min = 0;
  double Max = 0;
};

struct TPageField {
  TFieldKind Kind = TFieldKind::Readout;
  QString Caption;
  QString Name;
  TFieldAccess Access;
  // Editors: a label after the control ("V", "min"). Read-outs: appended to
  // the value text (" V"), so a logged value parses back with its unit dropped.
  QString UnitText;
  // The control's tool tip; for an editor with a range "Range: Min~Max" by default.
  QString HintText;
  QStringList ItemTexts;
  std::optional<TFieldRange> ValueRange;
  // The field holds an integer: its editor's text must be a whole number.
  bool IntegerValue = false;
  // Radio groups: buttons per row.
  int ItemColumns = 1;
  // Enabled only while the connection polls (editors are not, by default:
  // settings are also edited off line and saved to a parameter file).
  bool IsWriteControl = false;
  // A read-out that takes clicks (an energy counter to preset).
  std::function<void(TTablePage &, const TPageField &)> ClickAction;

  TPageField Unit(QString Text) && {
    UnitText = std::move(Text);
    return std::move(*this);
  }
  TPageField Hint(QString Text) && {
    HintText = std::move(Text);
    return std::move(*this);
  }
  TPageField Range(double Min, double Max) && {
    ValueRange = TFieldRange{Min, Max};
    return std::move(*this);
  }
  TPageField Columns(int Count) && {
    ItemColumns = Count;
    return std::move(*this);
  }
  TPageField WriteControl() && {
    IsWriteControl = true;
    return std::move(*this);
  }
  // Clicking the read-out runs Action; it is a write control.
  TPageField OnClick(std::function<void(TTablePage &, const TPageField &)> Action) && {
    ClickAction = std::move(Action);
    IsWriteControl = true;
    return std::move(*this);
  }
};

// A box of fields: a group box when Caption is set. Columns fields stand
// side by side, each as caption, control and unit; radio groups and check
// boxes take a row of their own.
struct TPageGroup {
  QString Caption;
  QString Name;
  std::vector<TPageField> Fields;
  int Columns = 1;
};

struct TPageButton {
  QString Name;
  QString Caption;
  std::function<void(TTablePage &)> Click;
  QString Hint;
  // Buttons write to the meter unless told otherwise (a Save button does not).
  bool IsWriteControl = true;
};

// What a page does with a register block the window decoded.
enum class TBlockAction {
  ShowReadouts, // the read-outs show the window's fields anew
  LoadFromData, // the editors show the window's settings fields anew
};

struct TPageBlock {
  uint16_t StartAddr = 0;
  // The block's word count; -1 takes any count.
  int Count = -1;
  TBlockAction Action = TBlockAction::ShowReadouts;
};

struct TPageTable {
  std::vector<TPageGroup> Groups;
  std::vector<TPageButton> Buttons;
  std::vector<TPageBlock> Blocks;
  // Groups side by side, filled row by row.
  int GroupColumns = 1;
};

// ---- Value texts ---------------------------------------------------------
// A number as pages show it: the system's decimal separator, no group
// separators; Decimals < 0 gives the shortest exact text.
QString FormatNumber(double Value, int Decimals);

namespace PageValue {
inline QString ToText(const QString &Value, int) { return Value; }
inline QString ToText(bool Value, int) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }
inline QString ToText(double Value, int Decimals) { return FormatNumber(Value, Decimals); }
template <std::integral T> QString ToText(T Value, int) { return QString::number(Value); }

inline void FromText(const QString &Text, QString &Value) { Value = Text; }
inline void FromText(const QString &Text, bool &Value) { Value = TextToInt(Text) != 0; }
inline void FromText(const QString &Text, double &Value) { Value = TextToFloat(Text); }
// A whole number that fits T, else ERangeError.
void CheckFits(qint64 Value, qint64 Min, qint64 Max);
template <std::integral T> void FromText(const QString &Text, T &Value) {
  const qint64 number = TextToInt(Text);
  CheckFits(number, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max()));
  Value = T(number);
}
} // namespace PageValue

// The window a table was declared for: a table names the members of one
// family's window class, so any other window is a programming error, caught
// in debug builds before a member is read through the wrong class.
template <class W> const W &FamilyWindow(const TFormDeviceLogic &Window) {
  Q_ASSERT(dynamic_cast<const W *>(&Window));
  return static_cast<const W &>(Window);
}
template <class W> W &FamilyWindow(TFormDeviceLogic &Window) {
  Q_ASSERT(dynamic_cast<W *>(&Window));
  return static_cast<W &>(Window);
}

// ---- Field builders ------------------------------------------------------
// The field Member of the device window class W, shown with Decimals.
template <class W, class T> TFieldAccess MemberAccess(T W::*Member, int Decimals = -1) {
  return {[Member, Decimals](const TFormDeviceLogic &Window) {
            return PageValue::ToText(FamilyWindow<W>(Window).*Member, Decimals);
          },
          [Member](TFormDeviceLogic &Window, const QString &Text) {
            PageValue::FromText(Text, FamilyWindow<W>(Window).*Member);
          }};
}

template <class W, class T>
TPageField Readout(QString Caption, QString Name, T W::*Member, int Decimals = -1, QString Unit = {}) {
  TPageField field{TFieldKind::Readout, std::move(Caption), std::move(Name), MemberAccess(Member, Decimals)};
  field.UnitText = std::move(Unit);
  return field;
}

// A read-out whose text the family formats (its scaling, its units).
template <class W>
TPageField ReadoutText(QString Caption, QString Name, std::function<QString(const W &)> Text) {
  TPageField field{TFieldKind::Readout, std::move(Caption), std::move(Name)};
  field.Access.Get = [Text = std::move(Text)](const TFormDeviceLogic &Window) {
    return Text(FamilyWindow<W>(Window));
  };
  return field;
}

// A read-out of a value computed from the window's fields.
template <class W>
TPageField ReadoutValue(QString Caption, QString Name, std::function<double(const W &)> Value, int Decimals,
                        QString Unit = {}) {
  TPageField field{TFieldKind::Readout, std::move(Caption), std::move(Name)};
  field.Access.Get = [Value = std::move(Value), Decimals](const TFormDeviceLogic &Window) {
    return FormatNumber(Value(FamilyWindow<W>(Window)), Decimals);
  };
  field.UnitText = std::move(Unit);
  return field;
}

template <class W, class T>
TPageField Edit(QString Caption, QString Name, T W::*Member, QString Unit = {}, int Decimals = -1) {
  TPageField field{TFieldKind::Edit, std::move(Caption), std::move(Name), MemberAccess(Member, Decimals)};
  field.UnitText = std::move(Unit);
  field.IntegerValue = std::is_integral_v<T> && !std::is_same_v<T, bool>;
  return field;
}

template <class W, std::integral T>
TPageField Spin(QString Caption, QString Name, T W::*Member, int Min, int Max, QString Unit = {}) {
  TPageField field{TFieldKind::Spin, std::move(Caption), std::move(Name), MemberAccess(Member)};
  field.UnitText = std::move(Unit);
  field.IntegerValue = true;
  field.ValueRange = TFieldRange{double(Min), double(Max)};
  return field;
}

template <class W, std::integral T>
TPageField ComboIndex(QString Caption, QString Name, T W::*Member, QStringList Items, QString Unit = {}) {
  TPageField field{TFieldKind::ComboIndex, std::move(Caption), std::move(Name), MemberAccess(Member)};
  field.ItemTexts = std::move(Items);
  field.UnitText = std::move(Unit);
  field.IntegerValue = true;
  return field;
}

template <class W>
TPageField ComboText(QString Caption, QString Name, QString W::*Member, QStringList Items, QString Unit = {}) {
  TPageField field{TFieldKind::ComboText, std::move(Caption), std::move(Name), MemberAccess(Member)};
  field.ItemTexts = std::move(Items);
  field.UnitText = std::move(Unit);
  return field;
}

template <class W, std::integral T>
TPageField Radio(QString Caption, QString Name, T W::*Member, QStringList Items, int Columns = 1) {
  TPageField field{TFieldKind::Radio, std::move(Caption), std::move(Name), MemberAccess(Member)};
  field.ItemTexts = std::move(Items);
  field.ItemColumns = Columns;
  field.IntegerValue = true;
  return field;
}

template <class W> TPageField Check(QString Caption, QString Name, bool W::*Member) {
  return TPageField{TFieldKind::Check, std::move(Caption), std::move(Name), MemberAccess(Member)};
}
