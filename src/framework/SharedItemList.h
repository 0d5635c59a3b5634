#pragma once
// Drop-down lists that show one fixed item list, as every row of a row
// grid's column does (the alarm rules' list of a few hundred quantities).
// The lists share one item model instead of each holding a copy, and share
// their size hints: a list works its hints out from every item's text (a
// text layout per item, twice: for the size hint and the minimum), which for
// sixteen lists of a few hundred items is most of what opening their page
// costs. The first list asked works a hint out; a list that matches it in
// everything the hint depends on (font, style, size policy, minimum contents
// length, icon size, frame, editable) takes it as it is. A change of the
// items forgets the hints.
//
// The items are fixed: a list that needs items of its own (filled from the
// window, refilled later) keeps its own model.
#include <QComboBox>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

class QStandardItemModel;

// The items and the hints worked out for them; a child of the page.
class TSharedItemList : public QObject {
  Q_OBJECT
public:
  TSharedItemList(const QStringList &Items, QObject *Parent);

  QStandardItemModel *Model() const { return model_; }

private:
  friend class TSharedItemListCombo;
  // What a hint depends on besides the items.
  struct TKey {
    QFont Font;
    const QObject *Style = nullptr;
    int Policy = 0;
    int MinimumContentsLength = 0;
    QSize IconSize;
    bool Frame = true;
    bool Editable = false;
    bool operator==(const TKey &) const = default;
  };
  struct THint {
    TKey Key;
    QSize Size;
    bool Valid = false;
  };
  void Forget();

  QStandardItemModel *model_;
  THint sizeHint_, minimumSizeHint_;
};

// A drop-down list on a shared item list, with no item selected. It adds no
// meta-object of its own: to Qt (accessibility, style, class listings) it is
// a QComboBox like any other.
class TSharedItemListCombo final : public QComboBox {
public:
  TSharedItemListCombo(TSharedItemList &Items, QWidget *Parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

private:
  TSharedItemList::TKey Key() const;
  // The list's hint of the kind Hint names: the shared one when it was
  // worked out for a matching list, else Own's (the list's own), kept.
  QSize Shared(TSharedItemList::THint TSharedItemList::*Hint, const std::function<QSize()> &Own) const;

  QPointer<TSharedItemList> items_;
};
