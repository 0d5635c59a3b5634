#pragma once
// Lists whose columns are as wide as their widest text: the header caption
// or a row's text, in the list's current font. A list keeps fitting itself:
// when its font changes (text size, desktop font) every column is fitted
// anew; when a text changes, its column widens as needed but does not
// narrow, so columns do not jump while values update.
class QTreeWidget;
class QWidget;

// Starts fitting List; on a list that fits already, fits every column anew
// at once (after its rows were rebuilt).
void FitColumnsToContents(QTreeWidget *List);

// The width the list needs to show every visible column without scrolling,
// frame and vertical scroll bar included.
int ListContentsWidth(const QTreeWidget *List);

// Widens Window so that List shows every column, up to the wider of the
// screen and the window's owner; a window that is already wide enough keeps
// its size.
void WidenToShowColumns(QWidget *Window, const QTreeWidget *List);
