/*
 * Runs Qt's modal print dialog, which sets up the caller's Printer.
 */
#include "trend/VxPrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool TVxQtPrintDialog::Execute(QPrinter &Printer, QWidget *Parent) {
  QPrintDialog dialog(&Printer, Parent);
  return dialog.exec() == QDialog::Accepted;
}
