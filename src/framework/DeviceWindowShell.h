#pragma once
// What the main window, the factory and the Connection Manager ask of a
// device window beyond its port and logging roles: its type row, the page
// commands of the main window and the password gate of Import and Update.
// Both kinds of device window implement it (TDeviceWindow::Shell answers
// it), so the shell never tests which kind it holds.
#include "framework/PasswordGate.h"

#include <QString>

struct TDeviceTypeRow;

class TDeviceWindowShell {
public:
  virtual ~TDeviceWindowShell() = default;

  // Takes the type of Row: DevTypeIndex, DevTypeName and the facts the port
  // object and the logging ask for (the window keeps the row).
  virtual void SetDeviceType(const TDeviceTypeRow &Row) = 0;
  virtual void SetDevTypeIndex(int Index) = 0;
  virtual void SetDevTypeName(const QString &Name) = 0;

  // The window limit minimised the window: its UI frame goes.
  virtual void FreeUIFrame() = 0;
  // Start Data Logging: the Readings tab with its first page.
  virtual void ShowFirstReadingsPage() = 0;
  // The page of the active tab's tree is shown anew (a new text size).
  virtual void PageControlIndexChange() = 0;
  // Window > Explorer Bar: the trees shown or hidden.
  virtual void SetExplorerBarVisible(bool Visible) = 0;
  // The page on show adapts again (the connection's type may have changed).
  virtual void ReactivatePage() = 0;
  // The password gate with the write-all's question, in the question's
  // order (TUIFrameOwner::AskWriteGate).
  virtual bool AskWriteGate(const TWriteQuestion &Question) = 0;
};
