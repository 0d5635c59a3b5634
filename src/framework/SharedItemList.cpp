/*
 * Keeps one item model for several combo boxes and caches the two size hints worked out from it. A
 * combo's sizeHint or minimumSizeHint call goes through Shared, which compares the stored key with
 * the combo's own and runs QComboBox's computation only on a mismatch. The model's change signals
 * invalidate both hints through Forget.
 */
#include "framework/SharedItemList.h"

#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyle>

TSharedItemList::TSharedItemList(const QStringList &Items, QObject *Parent)
    : QObject(Parent), model_(new QStandardItemModel(this)) {
  // The items a list's own addItems makes: one text item each.
  QList<QStandardItem *> items;
  items.reserve(Items.size());
  for (const QString &text : Items) items.append(new QStandardItem(text));
  model_->invisibleRootItem()->appendRows(items);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TSharedItemList::Forget);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &TSharedItemList::Forget);
  connect(model_, &QAbstractItemModel::rowsMoved, this, &TSharedItemList::Forget);
  connect(model_, &QAbstractItemModel::modelReset, this, &TSharedItemList::Forget);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TSharedItemList::Forget);
  connect(model_, &QAbstractItemModel::layoutChanged, this, &TSharedItemList::Forget);
}

void TSharedItemList::Forget() { sizeHint_.Valid = minimumSizeHint_.Valid = false; }

TSharedItemListCombo::TSharedItemListCombo(TSharedItemList &Items, QWidget *Parent)
    : QComboBox(Parent), items_(&Items) {
  setModel(Items.Model());
  // QComboBox selects the first enabled item when it is given a filled model, so the selection has
  // to be cleared after setModel.
  setCurrentIndex(-1);
}

TSharedItemList::TKey TSharedItemListCombo::Key() const {
  return {font(), style(), int(sizeAdjustPolicy()), minimumContentsLength(), iconSize(), hasFrame(), isEditable()};
}

QSize TSharedItemListCombo::Shared(TSharedItemList::THint TSharedItemList::*Hint,
                                   const std::function<QSize()> &Own) const {
  // items_ turns null once the shared list is destroyed, and a later setModel can give the combo
  // other items; the cached hints apply in neither case.
  if (!items_ || model() != items_->Model()) return Own();
  TSharedItemList::THint &hint = (*items_).*Hint;
  const TSharedItemList::TKey key = Key();
  if (hint.Valid && hint.Key == key) return hint.Size;
  // Each kind of hint has one slot, so a combo with a different key replaces the entry.
  hint = {key, Own(), true};
  return hint.Size;
}

QSize TSharedItemListCombo::sizeHint() const {
  return Shared(&TSharedItemList::sizeHint_, [this] { return QComboBox::sizeHint(); });
}

QSize TSharedItemListCombo::minimumSizeHint() const {
  return Shared(&TSharedItemList::minimumSizeHint_, [this] { return QComboBox::minimumSizeHint(); });
}
