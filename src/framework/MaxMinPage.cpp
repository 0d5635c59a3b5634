#include "framework/MaxMinPage.h"

#include "framework/MaxMinList.h"

#include <QPushButton>

TMaxMinPage::TMaxMinPage(TFormDeviceUI *AOwner, const QStringList &Channels, std::function<void()> Reset)
    : TListPage(AOwner,
                {QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Time Stamp"),
                 QStringLiteral("Minimum"), QStringLiteral("Time Stamp")},
                Channels, QStringLiteral("Reset Max and Min"), std::move(Reset)) {
  ListViewMaxMin = List->ListViewMaxMin;
  ButtonClearMaxMin = List->ButtonReset;
  ButtonClearMaxMin->setObjectName(QStringLiteral("ButtonClearMaxMin"));
}

void TMaxMinPage::UpdatePageControls(bool Polling) { ButtonClearMaxMin->setEnabled(Polling); }

const QStringList &TMaxMinPage::CommonChannels() {
  static const QStringList channels{
      QStringLiteral("Volts AN"),          QStringLiteral("Volts BN"),           QStringLiteral("Volts CN"),
      QStringLiteral("Volts AB"),          QStringLiteral("Volts BC"),           QStringLiteral("Volts CA"),
      QStringLiteral("I A"),               QStringLiteral("I B"),                QStringLiteral("I C"),
      QStringLiteral("Watt Total"),        QStringLiteral("VAR Total"),          QStringLiteral("VA Total"),
      QStringLiteral("Pwr Factor Total"),  QStringLiteral("Frequency"),          QStringLiteral("Watt Total (Demand)"),
      QStringLiteral("VAR Total (Demand)"), QStringLiteral("VA Total (Demand)")};
  return channels;
}
