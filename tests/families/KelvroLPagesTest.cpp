// The -L family's settings pages on a window without a meter: what a load
// and save through the General page does to values its spin boxes cannot
// show, and how "Update Device" refuses them.
#include "comm/frmPModbus.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_BaseSettings.h"
#include "support/HeldSettings.h"
#include "support/FakePortHost.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The spin boxes of the General page and the mirror fields they edit.
struct SpinCase {
  const char *Name;
  QString TKelvroLGeneral::*Field;
  const char *Refusal;
};

const SpinCase kSpins[] = {
    {"EditDevAddr", &TKelvroLGeneral::Address, "Prompt: Address must be from 1 to 247."},
    {"EditLightTime", &TKelvroLGeneral::BacklightTime, "Prompt: Turn On the Backlight must be from 0 to 120."},
    {"EditDemandTime", &TKelvroLGeneral::DemandWndInterval, "Prompt: Averaging Interval Window must be from 1 to 30."},
};

class KelvroLPages : public testing::Test {
protected:
  void SetUp() override {
    window = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY, UIFrameClassOf<TFormKelvroL>());
    port.ConnectionName = QStringLiteral("COM3");
    port.AddDevice(window.get());
  }

  TFrameYL_BaseSettings *OpenGeneral() const {
    window->UIFrame->ShowPage(kpGeneral);
    return qobject_cast<TFrameYL_BaseSettings *>(window->UIFrame->CurrentPage);
  }

  // Every spin box's field in range, then Field of Spin at Value.
  void SetSpins(const SpinCase &Spin, const QString &Value);

  FakePortHost host;
  TFormPModbus port;
  std::unique_ptr<TFormKelvroLForm> window;
};

void KelvroLPages::SetSpins(const SpinCase &Spin, const QString &Value) {
  for (const SpinCase &spin : kSpins) window->General.*spin.Field = QStringLiteral("5");
  window->General.*Spin.Field = Value;
}

TEST_F(KelvroLPages, ASpinBoxNeverChangesAValueItCannotShow) {
  for (const SpinCase &spin : kSpins) {
    for (const QString &value : {QString(), QStringLiteral("0"), QStringLiteral("300"), QStringLiteral("-5")}) {
      SCOPED_TRACE(std::string(spin.Name) + " '" + value.toStdString() + "'");
      SetSpins(spin, value);
      TFrameYL_BaseSettings *page = OpenGeneral();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->ControlAs<QSpinBox>(spin.Name)->text(), value) << "shown as it is";
      page->SaveToData();
      EXPECT_EQ(window->General.*spin.Field, value);
      EXPECT_EQ(window->General.Address, spin.Field == &TKelvroLGeneral::Address ? value : QStringLiteral("5"));
    }
  }
}

TEST_F(KelvroLPages, UpdateDeviceRefusesASpinValueOutOfRangeByItsName) {
  port.Started = true;
  window->PollingStateChanged();
  // Every other setting converts: the spin box is the one refused.
  window->General.PT1 = QStringLiteral("400");
  window->General.PT2 = QStringLiteral("400");
  window->General.CT1 = QStringLiteral("100");
  window->General.CT2 = QStringLiteral("5");
  window->General.Baudrate = QStringLiteral("9600");
  window->General.Password = QStringLiteral("0");
  // The settings as a loaded file gives them.
  SetSpins(kSpins[0], QStringLiteral("5"));
  ImportOwnSettings(*window);
  for (const SpinCase &spin : kSpins) {
    for (const QString &value : {QString(), QStringLiteral("0"), QStringLiteral("300")}) {
      if (spin.Field == &TKelvroLGeneral::BacklightTime && value == QStringLiteral("0")) continue; // in range
      SCOPED_TRACE(std::string(spin.Name) + " '" + value.toStdString() + "'");
      SetSpins(spin, value);
      TFrameYL_BaseSettings *page = OpenGeneral();
      ScriptedDialogs dialogs;
      page->ControlAs<QPushButton>(QStringLiteral("ButtonSetBaseSettings"))->click();
      EXPECT_EQ(dialogs.Messages(), QStringList{QString::fromLatin1(spin.Refusal)});
      EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    }
  }
  // A value in the range goes as it is.
  SetSpins(kSpins[0], QStringLiteral("7"));
  TFrameYL_BaseSettings *page = OpenGeneral();
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  page->ControlAs<QPushButton>(QStringLiteral("ButtonSetBaseSettings"))->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to send these parameters to the device?"});
  EXPECT_EQ(QueuedRequests(*window).size(), 2) << QueuedRequests(*window).join(' ').toStdString();
  EXPECT_EQ(window->General.Address, "7");
}

} // namespace
