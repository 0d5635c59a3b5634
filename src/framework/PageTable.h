#pragma once
// Pages that are grids of read-outs or of setting editors are declared as
// tables and rendered by TTablePage (TablePage.h). A row of a table names
// the control (its name, e.g. "LabelVa" or "EditPT1"), its caption, the
// device window field it shows, how the value is written (decimals, unit)
// and, for an editor, the range a value must keep to be sent. A family's
// page is then little more than its table:
//
//   using W = TFormKelvroLForm;
//   using KelvroLField::General;
//   static const TPageTable table{
//       .Groups = {{"PT and CT Ratios", "GroupBox4",
//                   {Edit("PT1", "EditPT1", General(&TKelvroLGeneral::PT1), "V"),
//                    Edit("CT2", "EditCT2", General(&TKelvroLGeneral::CT2), "A")}}},
//       .Buttons = {{"ButtonSetBaseSettings", "Update Device", [](TTablePage &Page) {
//                      Page.SendSettings<W>([](W &w, const TWritePermit &Permit) {
//                        w.WriteSection(Permit, TKelvroLSection::General);
//                      });
//                    }}}};
//
// SendSettings asks the questions before a write (ConfirmSettingsWrite) and
// lends the writer the permit WriteSection takes; where the writer is one
// section's, Page.SendSettings<W>(TKelvroLSection::General) says the same.
//
// A page matches no reply: the window names a reply's block once, and the
// family's declaration says what the page on show does with it
// (TBlockRoute in FamilyDescriptor.h: ShowReadouts or LoadFromData).
//
// Values travel between field and control as texts: numbers in the system
// locale without group separators, item indexes as decimal numbers (-1 for
// no selection), Booleans as "1" and "0", dates as "yyyy-MM-dd" and times
// as "HH:mm:ss".
//
// A field names its value by a member of the window class (&W::PT1), by a
// field of one of its settings sections (SectionField(&W::General,
// &TGeneral::PT1)) or by an accessor that returns a reference to it, for
// values kept in arrays or in records of a table:
//   Edit<W>("Name", "EditHoliday3", [](W &w) -> QString & { return w.Holidays[3].Name; })
// In a row grid (TPageGroup::RowCount) the accessor takes the row as well:
//   ComboIndex<W>("Item", "ComboAlarmItem", [](W &w, int Row) -> int & { return w.Alarms[Row].Item; }, items)
#include "framework/SectionField.h"
#include "framework/UIFrameOwner.h"
#include "platform/SysUtils.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

class TTablePage;

enum class TFieldKind {
  Readout,    // a value label (QLabel), filled from the field
  Edit,       // a one-line editor (QLineEdit)
  Spin,       // an editor with up and down arrows that wrap (QSpinBox)
  ComboIndex, // a drop-down list; the field holds the item index
  ComboText,  // a drop-down list; the field holds the item text
  Radio,      // a group of radio buttons; the field holds the item index
  Check,      // a check box; the field holds a Boolean
  Date,       // a date editor (QDateEdit); the field holds a QDate, or its text "yyyy-MM-dd"
  Time,       // a time editor (QTimeEdit); the field holds a QTime, or its text "HH:mm:ss"; a text
              // of three numbers that is no date or time (a meter's "24:00:00") shows as it is and is kept
};

// How a value reaches its control and, for an editor, goes back.
struct TFieldAccess {
  std::function<QString(const TUIFrameOwner &)> Get;
  // Raises EConvertError for a text that is not a number and ERangeError
  // for one that does not fit the field's type.
  std::function<void(TUIFrameOwner &, const QString &)> Set;
  // Where the value lives in the window: a settings table finds the row that
  // sends it by this address.
  std::function<const void *(const TUIFrameOwner &)> Where;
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
  // A field of a row grid: the access of row Row (from 0), in place of Access.
  std::function<TFieldAccess(int Row)> RowAccess;
  // Combo boxes whose items the window knows only at run time (names read
  // from the meter): the list is filled anew whenever the page shows the
  // window's values, and a text is matched to an item without regard to case.
  std::function<QStringList(const TUIFrameOwner &)> ItemSource;
  // A text list that shows no item stores the empty text (a category the
  // list no longer has), where other lists keep the window's value.
  bool StoresNoItemAsEmpty = false;
  // Editors: the most characters the edit takes (0: no limit).
  int MaxChars = 0;
  // ComboIndex: a code past the items (read from a meter or a file) shows as
  // its register's number, the code plus this (1 for a list the register
  // counts from 1), where other lists show no item; either way it stays.
  std::optional<int> CodeNumberFrom;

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
  // Clicking the read-out runs Action; it is a write control.
  TPageField OnClick(std::function<void(TTablePage &, const TPageField &)> Action) && {
    ClickAction = std::move(Action);
    IsWriteControl = true;
    return std::move(*this);
  }
  TPageField NoItemStoresEmpty() && {
    StoresNoItemAsEmpty = true;
    return std::move(*this);
  }
  TPageField MaxLength(int Chars) && {
    MaxChars = Chars;
    return std::move(*this);
  }
  TPageField ShowingCodes(int FirstItem) && {
    CodeNumberFrom = FirstItem;
    return std::move(*this);
  }
  // A combo box whose items Items gives from the window of class W at run time.
  template <class W> TPageField ItemsFrom(std::function<QStringList(const W &)> Items) && {
    ItemSource = [Items = std::move(Items)](const TUIFrameOwner &Window) {
      return Items(static_cast<const W &>(Window));
    };
    return std::move(*this);
  }
};

// A box of fields: a group box when Caption is set. Columns fields stand
// side by side, each as caption, control and unit; radio groups and check
// boxes take a row of their own.
//
// A row grid (RowCount > 0) declares the fields of one row once: the group
// shows a header of the field captions and RowCount rows of controls, each
// captioned RowCaption with %1 the row number from 1 ("%1" when empty). The
// control of field Name in row r (from 1) is named Name + r, or Name with
// r in place of its %1 ("ComboRO%1AlarmVar"); its fields name their values
// by row accessors. Rows known by a code rather than a number (the inputs
// "111" ... "324") give RowNames: row r's text for %1 in names and caption.
//
// A grid whose rows are joined in pairs (alarm rules 1 and 2, 3 and 4, ...
// by an AND) declares PairField: a check box in a column of its own, headed
// by its caption, each box standing between the two rows of its pair. Its
// row accessor takes the pair (from 0); its name takes the names of the
// pair's two rows for %1 and %2 ("CheckEnabledAlarm%1And%2" gives
// "CheckEnabledAlarm1And2"). PairColumn is the declared field its column
// stands before (-1: after the last). It is loaded and saved like the
// grid's other fields.
struct TPageGroup {
  QString Caption;
  QString Name;
  std::vector<TPageField> Fields;
  int Columns = 1;
  int RowCount = 0;
  QString RowCaption;
  QStringList RowNames;
  std::optional<TPageField> PairField;
  int PairColumn = -1;
};

struct TPageButton {
  QString Name;
  QString Caption;
  std::function<void(TTablePage &)> Click;
  QString Hint;
  // Buttons write to the meter unless told otherwise (a Save button does not).
  bool IsWriteControl = true;
  // The field whose row the button stands on, right of its control (a
  // relay's "Control" beside the relay's state); empty: in the button row.
  QString BesideField;
};

// What a settings section's writer makes of an editor's text: Where is the
// value's address in Window (TFieldAccess::Where). Raises the conversion
// error (EConvertError, naming the setting) of a text the writer could not
// convert; does nothing for a value none of its settings sends.
using TSettingTextCheck = std::function<void(const TUIFrameOwner &Window, const void *Where, const QString &Text)>;

struct TPageTable {
  std::vector<TPageGroup> Groups;
  std::vector<TPageButton> Buttons;
  // Groups side by side, filled row by row.
  int GroupColumns = 1;
  // Whether the write controls are enabled, given the page and whether the
  // connection polls (a page may also need a value it has read, say a module
  // that is fitted). Empty: while polling. Asked again whenever the frame
  // updates its page's controls (TFormDeviceUI::UpdatePageControls).
  std::function<bool(const TTablePage &Page, bool Polling)> WritesEnabled;
  // The page keeps the design text size whatever size the user chose (its
  // geometry is drawn to scale, a waveform for instance).
  bool KeepsDesignTextSize = false;
  // The settings sections the page's writers send (SettingTextCheck of
  // SettingsTable.h): "Update Device" refuses an editor's text that one of
  // them would not convert before anything is asked.
  std::vector<TSettingTextCheck> SettingChecks;
};

// ---- Value texts ---------------------------------------------------------
// A number as pages show it: the system's decimal separator, no group
// separators; Decimals < 0 gives the general form (GeneralNumberText: up to
// 15 significant digits, never an exponent).
QString FormatNumber(double Value, int Decimals);

namespace PageValue {
inline QString ToText(const QString &Value, int) { return Value; }
inline QString ToText(bool Value, int) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }
inline QString ToText(double Value, int Decimals) { return FormatNumber(Value, Decimals); }
template <std::integral T> QString ToText(T Value, int) { return QString::number(Value); }

inline void FromText(const QString &Text, QString &Value) { Value = Text; }
inline void FromText(const QString &Text, bool &Value) { Value = TextToInt(Text) != 0; }
inline void FromText(const QString &Text, double &Value) { Value = TextToFloat(Text); }
QString ToText(const QDate &Value, int);
QString ToText(const QTime &Value, int);
// A date or time text as ToText writes it, else EConvertError.
void FromText(const QString &Text, QDate &Value);
void FromText(const QString &Text, QTime &Value);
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
template <class W> const W &FamilyWindow(const TUIFrameOwner &Window) {
  Q_ASSERT(dynamic_cast<const W *>(&Window));
  return static_cast<const W &>(Window);
}
template <class W> W &FamilyWindow(TUIFrameOwner &Window) {
  Q_ASSERT(dynamic_cast<W *>(&Window));
  return static_cast<W &>(Window);
}

// ---- Field builders ------------------------------------------------------
// A field's place: a member pointer of the window class, or an accessor of
// the window returning a reference (W explicit, e.g. Edit<W>(...)), or, in a
// row grid, an accessor of the window and the row.
template <class P> struct TMemberClass {};
template <class T, class C> struct TMemberClass<T C::*> {
  using type = C;
};
template <class W, class S, class T> struct TMemberClass<TSectionField<W, S, T>> {
  using type = W;
};
// The window class of a place: W when given, else the member pointer's class.
template <class W, class P>
using TPlaceWindow = typename std::conditional_t<std::is_void_v<W>, TMemberClass<P>, std::type_identity<W>>::type;

template <class W, class P> constexpr bool IsRowPlace = std::is_invocable_v<const P &, W &, int>;

template <class W, class P> struct TPlaceValue {
  using type = std::remove_cvref_t<std::invoke_result_t<const P &, W &>>;
};
template <class W, class P>
  requires IsRowPlace<W, P>
struct TPlaceValue<W, P> {
  using type = std::remove_cvref_t<std::invoke_result_t<const P &, W &, int>>;
};

// The access of a place of one value, shown with Decimals.
template <class W, class P> TFieldAccess PlaceAccess(P Place, int Decimals = -1) {
  // Accessors take the window as it is edited; reading changes nothing.
  const auto value = [Place](const TUIFrameOwner &Window) -> decltype(auto) {
    return std::invoke(Place, const_cast<W &>(FamilyWindow<W>(Window)));
  };
  return {[value, Decimals](const TUIFrameOwner &Window) { return PageValue::ToText(value(Window), Decimals); },
          [Place](TUIFrameOwner &Window, const QString &Text) {
            PageValue::FromText(Text, std::invoke(Place, FamilyWindow<W>(Window)));
          },
          [value](const TUIFrameOwner &Window) -> const void * { return &value(Window); }};
}

// A field of Kind at Place: Access for a place of one value, RowAccess for a
// row place; an integer value makes its editor take whole numbers only.
template <class W, class P> TPageField PlacedField(TFieldKind Kind, QString Caption, QString Name, P Place,
                                                   int Decimals = -1) {
  TPageField field{Kind, std::move(Caption), std::move(Name)};
  if constexpr (IsRowPlace<W, P>) {
    field.RowAccess = [Place, Decimals](int Row) {
      return PlaceAccess<W>([Place, Row](W &Window) -> decltype(auto) { return std::invoke(Place, Window, Row); },
                            Decimals);
    };
  } else {
    field.Access = PlaceAccess<W>(std::move(Place), Decimals);
  }
  using T = typename TPlaceValue<W, P>::type;
  field.IntegerValue = std::is_integral_v<T> && !std::is_same_v<T, bool>;
  return field;
}

template <class W = void, class P>
TPageField Readout(QString Caption, QString Name, P Place, int Decimals = -1, QString Unit = {}) {
  TPageField field =
      PlacedField<TPlaceWindow<W, P>>(TFieldKind::Readout, std::move(Caption), std::move(Name), Place, Decimals);
  field.UnitText = std::move(Unit);
  field.IntegerValue = false;
  return field;
}

// A read-out whose text the family formats (its scaling, its units).
template <class W>
TPageField ReadoutText(QString Caption, QString Name, std::function<QString(const W &)> Text) {
  TPageField field{TFieldKind::Readout, std::move(Caption), std::move(Name)};
  field.Access.Get = [Text = std::move(Text)](const TUIFrameOwner &Window) {
    return Text(FamilyWindow<W>(Window));
  };
  return field;
}

template <class W = void, class P>
TPageField Edit(QString Caption, QString Name, P Place, QString Unit = {}, int Decimals = -1) {
  TPageField field =
      PlacedField<TPlaceWindow<W, P>>(TFieldKind::Edit, std::move(Caption), std::move(Name), Place, Decimals);
  field.UnitText = std::move(Unit);
  return field;
}

// A whole number edited with arrows that wrap within Min to Max. The field
// may hold an integer or the text of one; a value the box cannot show (no
// value, one out of the range) is shown as it is and stays as it is.
template <class W = void, class P>
TPageField Spin(QString Caption, QString Name, P Place, int Min, int Max, QString Unit = {}) {
  TPageField field = PlacedField<TPlaceWindow<W, P>>(TFieldKind::Spin, std::move(Caption), std::move(Name), Place);
  field.UnitText = std::move(Unit);
  field.IntegerValue = true;
  field.ValueRange = TFieldRange{double(Min), double(Max)};
  return field;
}

template <class W = void, class P>
TPageField ComboIndex(QString Caption, QString Name, P Place, QStringList Items, QString Unit = {}) {
  TPageField field =
      PlacedField<TPlaceWindow<W, P>>(TFieldKind::ComboIndex, std::move(Caption), std::move(Name), Place);
  field.ItemTexts = std::move(Items);
  field.UnitText = std::move(Unit);
  return field;
}

template <class W = void, class P>
TPageField ComboText(QString Caption, QString Name, P Place, QStringList Items, QString Unit = {}) {
  TPageField field =
      PlacedField<TPlaceWindow<W, P>>(TFieldKind::ComboText, std::move(Caption), std::move(Name), Place);
  field.ItemTexts = std::move(Items);
  field.UnitText = std::move(Unit);
  return field;
}

// Buttons in Columns columns; a value past the last button checks the last
// (RadioRule.h).
template <class W = void, class P>
TPageField Radio(QString Caption, QString Name, P Place, QStringList Items, int Columns = 1) {
  TPageField field = PlacedField<TPlaceWindow<W, P>>(TFieldKind::Radio, std::move(Caption), std::move(Name), Place);
  field.ItemTexts = std::move(Items);
  field.ItemColumns = Columns;
  return field;
}

template <class W = void, class P> TPageField Check(QString Caption, QString Name, P Place) {
  return PlacedField<TPlaceWindow<W, P>>(TFieldKind::Check, std::move(Caption), std::move(Name), Place);
}

template <class W = void, class P> TPageField DateField(QString Caption, QString Name, P Place) {
  return PlacedField<TPlaceWindow<W, P>>(TFieldKind::Date, std::move(Caption), std::move(Name), Place);
}

template <class W = void, class P> TPageField TimeField(QString Caption, QString Name, P Place) {
  return PlacedField<TPlaceWindow<W, P>>(TFieldKind::Time, std::move(Caption), std::move(Name), Place);
}
