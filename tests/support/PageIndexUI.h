#pragma once
// A UI frame for a family's device window in tests, before (or without) the
// family's own pages: every page index has a blank page, so ShowPage moves
// the window's cyclic reads from page to page, and what reaches the frame is
// recorded.
//   TFormKelvroLForm window(nullptr, kmKelvroPY, PageIndexUIClass());
//   PageIndexUI(window)->ShowPage(kpEnergyThd);
#include "framework/frmDeviceUI.h"

#include <QStringList>

class TPageIndexUI : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TPageIndexUI(TFormDeviceLogic *owner) : TFormDeviceUI(owner) {}

  TPageFrame *CreatePage(int Index) override;

  // One line per block or call, e.g. "registers 0130 x37", "goto General",
  // "page to parameters".
  QStringList Shown;

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowWriteDone(uint16_t StartAddr, uint16_t Count) override;
  void ParametersToPage() override;
  void PageToParameters() override;
  void GotoSettingsPage(const QString &Path) override;
};

TUIFrameClass PageIndexUIClass();
// The window's frame; nullptr while it has none.
TPageIndexUI *PageIndexUI(const TFormDeviceLogic &window);
