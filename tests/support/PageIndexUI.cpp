/*
 * Stands in for real page content: the window's calls become text lines in Shown, in call order,
 * which a test can compare. PageIndexUIClass gives the factory that builds the frame for its owner
 * window.
 */
#include "support/PageIndexUI.h"

#include "framework/PageFrame.h"

namespace {
// Pads to four digits, so 0x1AB gives "01AB"; toUpper is needed because arg writes hex digits in
// lower case.
QString Hex4(uint16_t value) { return QStringLiteral("%1").arg(uint(value), 4, 16, QChar('0')).toUpper(); }
} // namespace

TPageFrame *TPageIndexUI::CreatePage(int Index) { return Index >= 0 ? new TPageFrame(this) : nullptr; }

void TPageIndexUI::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  Shown << QStringLiteral("registers %1 x%2").arg(Hex4(StartAddr)).arg(Values.size());
}

void TPageIndexUI::ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) {
  Shown << QStringLiteral("inputs %1 x%2").arg(Hex4(StartAddr)).arg(Values.size());
}

void TPageIndexUI::ShowWriteDone(uint16_t StartAddr, uint16_t Count) {
  Shown << QStringLiteral("written %1 x%2").arg(Hex4(StartAddr)).arg(Count);
}

void TPageIndexUI::ParametersToPage() { Shown << QStringLiteral("parameters to page"); }

void TPageIndexUI::PageToParameters() { Shown << QStringLiteral("page to parameters"); }

void TPageIndexUI::GotoSettingsPage(const QString &Path) { Shown << QStringLiteral("goto ") + Path; }

TUIFrameClass PageIndexUIClass() {
  return [](TFormDeviceLogic *owner) { return new TPageIndexUI(owner); };
}

// The cast also gives nullptr when the window's frame is of another class.
TPageIndexUI *PageIndexUI(const TFormDeviceLogic &window) { return qobject_cast<TPageIndexUI *>(window.UIFrame); }
