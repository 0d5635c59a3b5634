#pragma once
// The VQ family's two network module (ZEM-Net) settings pages, all four models.
//
// TFrameYQ_NetModuleSettings ("Net Module"): automatic or fixed address
// assignment (the five address edits are greyed while the module takes
// its address automatically), the addresses as masked edits of four
// groups of up to three digits, the Modbus and web ports, and the module's
// MAC address, shown from firmware "2.01" on a network connection. The
// window keeps an address in fixed columns ("192.168.  1.254"); the page
// rebuilds that text from the edit's groups.
//
// TFrameYQ_NetModuleSettings2 ("Net Module 2"): the device description,
// web language and password and the mail settings; each text edit takes
// no more characters than its registers hold; the passwords are masked;
// the web password's edit is "EditWebPassword": a page's "EditPassword" is
// the meter's password, which a network connection hides; the
// "TOU Current Month" and "TOU Billing Event" boxes are always hidden
// but their flags are still loaded and saved. Its "Update Device" is
// enabled while polling and the window allows the write (not on an old
// firmware over a network connection).
//
// "Update Device" on either passes the password gate and the "Confirm"
// question, then the section's writer sends the values and offers to
// restart the module.
#include "framework/TablePage.h"

class TFrameYQ_NetModuleSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_NetModuleSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  void LoadFromData() override;

private:
  // The address edits follow the automatic/manual choice.
  void FollowAddressChoice();
};

class TFrameYQ_NetModuleSettings2 : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_NetModuleSettings2(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
