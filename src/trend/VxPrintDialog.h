#pragma once
// The print dialog of the trend frame behind a small interface, so that
// tests print straight to a PDF file instead of asking anyone.
class QPrinter;
class QWidget;

class TVxPrintDialog {
public:
  virtual ~TVxPrintDialog() = default;
  // Whether printing is offered at all.
  virtual bool PrinterAvailable() const = 0;
  // Lets the user choose and set up Printer; true when the user confirms.
  virtual bool Execute(QPrinter &Printer, QWidget *Parent) = 0;
};

// Qt's print dialog. It always offers printing to a PDF file beside the
// installed printers, so printing is available on every machine.
class TVxQtPrintDialog final : public TVxPrintDialog {
public:
  bool PrinterAvailable() const override { return true; }
  bool Execute(QPrinter &Printer, QWidget *Parent) override;
};
