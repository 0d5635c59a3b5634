#pragma once
// A page that is one fixed list (max/min, alarm, SOE and event logs, module
// lists): the shared list with its reset button (when it has a reset) and
// "Save", below an optional panel of captioned read-outs (a log's pointers).
#include "framework/PageFrame.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class TMaxMinList;

class TListPage : public TPageFrame {
  Q_OBJECT
public:
  TMaxMinList *List = nullptr;
  QPushButton *ButtonSave = nullptr;

  // The text of a cell, as the list shows it.
  QString CellText(int Row, int Column) const;

protected:
  TListPage(TFormDeviceUI *AOwner, const QStringList &Columns, const QStringList &Rows,
            const QString &ResetCaption = {}, std::function<void()> Reset = {});
  // A button Name captioned Caption beside "Save", before it; what it runs
  // is bound by its name.
  QPushButton *AddButton(const QString &Name, const QString &Caption);
  // A caption and its value label Name on the panel above the list.
  QLabel *AddReadout(const QString &Caption, const QString &Name);
  // Label shows Text, written only when it changes, in Color when one is given.
  static void ShowText(QLabel *Label, const QString &Text, const QColor &Color = {});
  // The rows "1" to Count.
  static QStringList RecordNumbers(int Count);

private:
  QHBoxLayout *panel_ = nullptr;
};
