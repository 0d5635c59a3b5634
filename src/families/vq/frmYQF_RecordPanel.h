#pragma once
// The panel above the VQF's record lists (waveform and event log): the
// caption of the newest record number and its value in blue, at the pages'
// design width; the page adds its controls to the panel's row.
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QLabel;
class QWidget;

struct TRecordPanel {
  QWidget *Panel;
  QHBoxLayout *Row;
  QLabel *Pointer;
};

// "Panel1" on Page with Caption and the value label PointerName.
TRecordPanel NewRecordPanel(QWidget *Page, const QString &Caption, const QString &PointerName);

// The width of the pages' panels and lists at the design text size.
inline constexpr int kRecordPanelWidth = 765;

// A start-record edit: editable on white, or read-only on the button face.
void SetRecordEditable(QLineEdit *Edit, bool Editable);
