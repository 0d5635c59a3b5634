/*
 * Builds the strip of widgets above a record list and switches the look of a line edit between
 * editable and read-only. The panel's parts go back to the caller, which adds its own controls to
 * the row.
 */
#include "families/vq/frmYQF_RecordPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TRecordPanel NewRecordPanel(QWidget *Page, const QString &Caption, const QString &PointerName) {
  auto *panel = new QWidget(Page);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setMaximumWidth(kRecordPanelWidth);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(Caption, panel));
  auto *pointer = new QLabel(panel);
  pointer->setObjectName(PointerName);
  // Room for five digits is reserved, so a growing number doesn't shift the controls after it.
  pointer->setMinimumWidth(pointer->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
  QPalette blue = pointer->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  pointer->setPalette(blue);
  row->addWidget(pointer);
  return {panel, row, pointer};
}

void SetRecordEditable(QLineEdit *Edit, bool Editable) {
  Edit->setReadOnly(!Editable);
  QPalette palette = Edit->palette();
  // The read-only colour comes from the edit's own Button role, so it follows the system's theme.
  palette.setColor(QPalette::Base, Editable ? QColor(Qt::white) : Edit->palette().color(QPalette::Button));
  Edit->setPalette(palette);
}
