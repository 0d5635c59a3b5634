/*
 * Builds a page around one TMaxMinList, which fills the top while a stretch takes the rest. The
 * list brings its own "Save" button, and further buttons are placed in the list's row that holds
 * it. The read-out panel is created with the first read-out, so a page without any has no empty
 * strip above its list.
 */
#include "framework/ListPage.h"

#include "framework/MaxMinList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TListPage::TListPage(TFormDeviceUI *AOwner, const QStringList &Columns, const QStringList &Rows,
                     const QString &ResetCaption, std::function<void()> Reset)
    : TPageFrame(AOwner) {
  auto *layout = new QVBoxLayout(this);
  List = new TMaxMinList(this, Columns, Rows, ResetCaption, std::move(Reset));
  ButtonSave = List->ButtonSave;
  layout->addWidget(List);
  layout->addStretch(1);
}

QString TListPage::CellText(int Row, int Column) const { return List->CellText(Row, Column); }

// The row is found by looking for "Save" in the list's layouts. Inserting at its index pushes
// "Save" to the right, so buttons stand in the order they were added.
QPushButton *TListPage::AddButton(const QString &Name, const QString &Caption) {
  auto *button = new QPushButton(Caption, List);
  button->setObjectName(Name);
  for (auto *row : List->findChildren<QHBoxLayout *>())
    if (const int save = row->indexOf(ButtonSave); save >= 0) {
      row->insertWidget(save, button);
      break;
    }
  return button;
}

QLabel *TListPage::AddReadout(const QString &Caption, const QString &Name) {
  if (!panel_) {
    auto *panel = new QWidget(this);
    panel_ = new QHBoxLayout(panel);
    panel_->setContentsMargins(0, 0, 0, 0);
    panel_->addStretch(1);
    // The cast relies on the constructor having set a QVBoxLayout on the page.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, panel);
  }
  auto *caption = new QLabel(Caption, this);
  auto *value = new QLabel(this);
  value->setObjectName(Name);
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  // Before the stretch, a little apart from the read-out before it.
  const int at = panel_->count() - 1;
  // The first read-out finds only the stretch (at is 0) and gets no gap. The second finds caption,
  // value and stretch, so the gap goes in at 2; the count is then read anew because the gap is an
  // item too.
  if (at > 0) panel_->insertSpacing(at, 4 * caption->fontMetrics().averageCharWidth());
  panel_->insertWidget(panel_->count() - 1, caption);
  panel_->insertWidget(panel_->count() - 1, value);
  return value;
}

void TListPage::ShowText(QLabel *Label, const QString &Text, const QColor &Color) {
  if (Label->text() != Text) Label->setText(Text);
  // An invalid colour keeps the one last set, it does not restore the default.
  if (!Color.isValid() || Label->palette().color(QPalette::WindowText) == Color) return;
  QPalette palette = Label->palette();
  palette.setColor(QPalette::WindowText, Color);
  Label->setPalette(palette);
}

QStringList TListPage::RecordNumbers(int Count) {
  QStringList rows;
  for (int record = 1; record <= Count; ++record) rows << QString::number(record);
  return rows;
}
