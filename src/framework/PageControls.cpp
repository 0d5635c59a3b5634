#include "framework/PageControls.h"

#include "comm/frmPModbus.h"
#include "framework/TablePage.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <vector>

void SetLabelColor(QLabel *Label, const QColor &Color) {
  QPalette palette = Label->palette();
  // The disabled group keeps the style's grey: a disabled read-out looks disabled.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::WindowText, Color);
  Label->setPalette(palette);
}

void ShowOnOff(QLabel *Label, bool On) {
  const QString &text = On ? SStateOn : SStateOff;
  if (Label->text() != text) Label->setText(text);
  SetLabelColor(Label, On ? QColor(Qt::red) : QColor(0x00, 0xFF, 0x00));
}

void ShowOnOffLabels(const QWidget *Page, const QString &NamePattern, int Count, const QVector<bool> &Values) {
  if (!Page) return;
  for (int i = 0; i < Count && i < Values.size(); ++i)
    if (auto *label = Page->findChild<QLabel *>(NamePattern.arg(i + 1))) ShowOnOff(label, Values[i]);
}

void ShowPasswordControls(const TFormPModbus *Port, QWidget *PasswordEdit, QWidget *Caption, QWidget *ChangeButton) {
  const bool network = Port && Port->IsNetwork;
  for (QWidget *serialOnly : {PasswordEdit, Caption})
    if (serialOnly) serialOnly->setVisible(!network);
  if (ChangeButton) ChangeButton->setVisible(network);
}

void MoveIntoBox(QWidget &Page, const QString &Name, const QString &Into) {
  auto *widget = Page.findChild<QWidget *>(Name);
  auto *box = Page.findChild<QWidget *>(Into);
  auto *grid = box ? qobject_cast<QGridLayout *>(box->layout()) : nullptr;
  if (!widget || !grid) return;
  for (QLayout *layout : Page.findChildren<QLayout *>()) layout->removeWidget(widget);
  grid->addWidget(widget, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

void LineUpCaptions(const TTablePage &Page, const QStringList &Names) {
  std::vector<QLabel *> captions;
  int widest = 0;
  for (const QString &name : Names)
    if (QLabel *caption = Page.CaptionLabel(name)) {
      captions.push_back(caption);
      widest = std::max(widest, caption->sizeHint().width());
    }
  for (QLabel *caption : captions) caption->setMinimumWidth(widest);
}
