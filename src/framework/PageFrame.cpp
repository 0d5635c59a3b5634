#include "framework/PageFrame.h"

#include "framework/DeviceWindowHooks.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <exception>

TPageFrame::TPageFrame(TFormDeviceUI *AOwner, TPageTextSize TextSize) : QWidget(AOwner->PageHost), uiFrame_(AOwner) {
  if (TextSize == TPageTextSize::Chosen) ApplyPageTextSize(this);
}

TUIFrameOwner *TPageFrame::Window() const { return uiFrame_->FrameOwner(); }

bool TPageFrame::Polling() const { return uiFrame_->Polling(); }

void TPageFrame::LoadFromData() {}

void TPageFrame::SaveToData() {}

void TPageFrame::ShowRegisters(uint16_t, const QVector<uint16_t> &) {}

void TPageFrame::UpdatePageControls(bool) {}

void TPageFrame::ShowWiring(bool LineLine) {
  if (auto *ln = findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!LineLine);
  if (auto *ll = findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(LineLine);
}

void RunGuarded(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const std::exception &e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}
