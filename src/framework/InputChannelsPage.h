#pragma once
// The pages where the user gives the inputs of a meter a local meaning for
// data logging (the VQ pulse and analog inputs, the SJ pulse inputs): one
// row per input with a name, a category and a unit from the main window's
// lists, a ratio and, for analog inputs, an offset. The values live in the
// device window's input structs (any struct with the members Name,
// Category, Unit, Ratio and, for analog inputs, Offset) and reach the
// logging channel records only through "Apply" or the parameter file; the
// meter keeps none of them. Family-neutral: a family names its rows by
// their codes and says which inputs are in use.
//
// Names, categories and units are stored cleaned (CleanChannelName); a
// ratio of 0 is stored as 1; a category or unit the list no longer has is
// shown with no selection and stored empty. Every ratio and offset is
// converted before anything is stored, so a text that is not a number
// changes nothing.
#include "framework/DeviceWindowHooks.h"
#include "framework/TablePage.h"
#include "logging/LogCategories.h"

#include <QString>
#include <QStringList>

#include <functional>

// The rows of an input page.
struct TInputRowsLayout {
  // The controls of row "111": LabelDI111 (its type, when TypeColumn),
  // EditDI111, ComboBoxDI111, ComboBoxDI111_Unit, EditDI111_Ratio and,
  // with Offset, EditDI111_Offset; "DI" is Prefix.
  QString Prefix;
  QString GroupName;
  // The heading over the row captions ("DI Name") and a row's caption, %1 its code ("DI_%1").
  QString RowHeading;
  QString RowCaption;
  QStringList Codes;
  int ListMode = kPulseListMode;
  bool TypeColumn = false;
  bool Offset = false;
  // The most characters of a name (0: no limit).
  int NameChars = 0;

  QString TypeLabel(const QString &Code) const { return QStringLiteral("Label") + Prefix + Code; }
  QString NameEdit(const QString &Code) const { return QStringLiteral("Edit") + Prefix + Code; }
  QString CategoryCombo(const QString &Code) const { return QStringLiteral("ComboBox") + Prefix + Code; }
  QString UnitCombo(const QString &Code) const { return CategoryCombo(Code) + QStringLiteral("_Unit"); }
  QString RatioEdit(const QString &Code) const { return NameEdit(Code) + QStringLiteral("_Ratio"); }
  QString OffsetEdit(const QString &Code) const { return NameEdit(Code) + QStringLiteral("_Offset"); }
  // The editors of row Code, in column order.
  QStringList Editors(const QString &Code) const;
};

// A ratio or offset as the channel records and the pages write it: the
// general form with the system's decimal separator, no trailing zeros.
QString ChannelNumberText(double Value);
// An input's logging channel record: name (empty for an input not in use),
// unit, category, ratio and, for an analog input, offset as texts.
template <class R> TLogChannel InputChannelRecord(const R &Input, bool InUse) {
  TLogChannel record{InUse ? Input.Name : QString(), Input.Unit, Input.Category, ChannelNumberText(Input.Ratio), {}};
  if constexpr (requires { Input.Offset; }) record.Offset = ChannelNumberText(Input.Offset);
  return record;
}

namespace InputRowsDetail {
// Field's row access with Filter applied to the text before it is stored.
TPageField Filtered(TPageField Field, std::function<QString(const QString &)> Filter);
QString StoredRatio(const QString &Text);
QString StoredName(const QString &Text);
} // namespace InputRowsDetail

// The row grid of Layout over the window class W: Input gives the struct of row Row.
template <class W, class R> TPageGroup InputRowsGroup(const TInputRowsLayout &Layout, R &(*Input)(W &, int Row)) {
  using namespace InputRowsDetail;
  const auto text = [Input](QString R::*Member) {
    return [Input, Member](W &Window, int Row) -> QString & { return Input(Window, Row).*Member; };
  };
  const auto number = [Input](double R::*Member) {
    return [Input, Member](W &Window, int Row) -> double & { return Input(Window, Row).*Member; };
  };
  const int mode = Layout.ListMode;
  const auto list = [&](const QString &Caption, const QString &Name, QString R::*Member, bool Units) {
    return Filtered(ComboText<W>(Caption, Name, text(Member), {})
                        .template ItemsFrom<W>([mode, Units](const W &) {
                          const TChannelLists lists = ChannelLists(mode);
                          return Units ? *lists.Units : *lists.Categories;
                        })
                        .NoItemStoresEmpty(),
                    StoredName);
  };
  TPageGroup group{.Name = Layout.GroupName, .RowCount = int(Layout.Codes.size()), .RowCaption = Layout.RowCaption,
                   .RowNames = Layout.Codes};
  const QString prefix = Layout.Prefix;
  if (Layout.TypeColumn) group.Fields.push_back(TPageField{TFieldKind::Readout, prefix + " Type", "Label" + prefix});
  group.Fields.push_back(Filtered(Edit<W>("Name", "Edit" + prefix, text(&R::Name)).MaxLength(Layout.NameChars), StoredName));
  group.Fields.push_back(list("Category", "ComboBox" + prefix, &R::Category, false));
  group.Fields.push_back(list("Unit", "ComboBox" + prefix + "%1_Unit", &R::Unit, true));
  group.Fields.push_back(Filtered(Edit<W>("Ratio", "Edit" + prefix + "%1_Ratio", number(&R::Ratio)), StoredRatio));
  if constexpr (requires { &R::Offset; })
    if (Layout.Offset) group.Fields.push_back(Edit<W>("Offset", "Edit" + prefix + "%1_Offset", number(&R::Offset)));
  return group;
}

class TInputChannelsPage : public TTablePage {
  Q_OBJECT
public:
  // Builds Table's controls with the lists of Layout's mode, shows the
  // window's values and, while data logging runs, locks the rows, "Apply"
  // and "Advanced Options ...".
  TInputChannelsPage(TFormDeviceUI *AOwner, const TPageTable &Table, TInputRowsLayout Layout);

  const TInputRowsLayout &Layout() const { return layout_; }
  // The buttons every input page has: "Advanced Options ..." and "Apply".
  static std::vector<TPageButton> Buttons();

  // Every ratio and offset converted first (a text that is not a number
  // raises EConvertError and nothing is stored), then the rows into the window.
  void SaveToData() override;
  // The category and unit lists offered anew, each row's own category and
  // unit selected again from the window.
  void FillCategoryUnitLists();
  void LockWhileLogging();
  // Row Code's type read-out: "Counter" or "State".
  void ShowInputType(const QString &Code, bool Counts);
  // Row Code's editors disabled (an input that does not count, a module not fitted).
  void DisableRow(const QString &Code);

  void ButtonUpdateClick();
  void ButtonAdvancedClick();

private:
  TInputRowsLayout layout_;
};
