#pragma once
// The device window of a family declared as a TFamilyDescriptor: it does
// from the declaration what every family's window did by hand: the cyclic
// read of the page on show (or the clock write in its place), the reads
// when a page opens and when polling starts, the reads of a logging cycle
// and their count, naming a reply's block once and keeping its words, the
// section writers and the write-all (all or nothing), the commands and the
// parameter file's sections. What stays in the family is DecodeBlock (its
// value rules, identity check and the blocks no settings table decodes) and
// the writers no row can say.
//   class TFormKelvroForm : public TFamilyLogic<TFormKelvroForm, TKelvroBlock, 2> {
//     static const TFamily &Family();  // the family's declaration
//     void DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) override;
//   };
// A family whose map has conditional rows names its facts type as TFacts
// and answers them from its fields: `TFacts Facts() const;` (a firmware
// version read at run time); every lookup here then asks them. The
// declaration is read by the window's driver (FamilyDriver.h), the object
// the -X window holds too; what a window does from it the same way for both
// kinds is TDriverWindow (DriverWindow.h), here over TFormDeviceLogic. This
// base adds what only the framework windows take from the declaration: the
// design caption, template and log sizes, the address registers, the
// records clears and the decoding helpers (the clock and preset writers
// are TDriverWindow's, the caller having asked the password gate).
#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/DriverWindow.h"
#include "framework/FamilyDescriptor.h"
#include "framework/FamilyDriver.h"
#include "framework/IdentityReport.h"
#include "framework/PasswordGate.h"
#include "framework/SettingValues.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QDateTime>

#include <algorithm>
#include <type_traits>
#include <utility>

#include <vector>

template <class W, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyLogic : public TDriverWindow<W, TFormDeviceLogic, TFamilyDriver<W, TBlock, Models, TFacts>> {
  using TWindow = TDriverWindow<W, TFormDeviceLogic, TFamilyDriver<W, TBlock, Models, TFacts>>;

public:
  using TFamily = TFamilyDescriptor<W, TBlock, Models, TFacts>;
  using TDriver = TFamilyDriver<W, TBlock, Models, TFacts>;
  using TBlockType = TBlock;

  // The window of a registry row, as the window factory builds it.
  TFamilyLogic(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass)
      : TFamilyLogic(AOwner, Type.ModelIndex, std::move(UIFrameClass)) {
    this->SetDeviceType(Type);
  }
  // A window of ModelIndex without a registry row (no address register, log
  // facts or type name: a test of the family's logic gives them with SetDeviceType).
  TFamilyLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
      : TWindow(W::Family(), AOwner, ModelIndex, std::move(UIFrameClass), TFormDeviceLogic::FrameAfterDriver) {
    const TFamily &family = W::Family();
    this->TemplateName = family.TemplateName;
    for (const auto &[category, count] : family.LogValues) this->LogValues[size_t(category)].resize(count);
    this->PulseChannels = family.PulseChannels;
    this->AnalogChannels = family.AnalogChannels;
    this->SetCaption(family.DesignCaption);
    // The frame takes its trees, pages and reply routes from the driver, which exists now.
    this->StartUIFrame();
  }
  // The frame goes while the driver it takes its rows from still exists.
  ~TFamilyLogic() override { this->FreeUIFrame(); }

  // TFamilyHost.
  int FamilyModel() const override { return this->ModelIndex; }

  bool HasDeviceClock() const override { return this->Driver().ClockRead().has_value(); }

  // The declaration's address register whose facts hold, else the registry row's.
  std::optional<TAddressRegister> AddressRegister() const override {
    const TFacts facts = this->FamilyFacts();
    for (const TFamilyAddressRegister &row : W::Family().AddressRegisters)
      if (row.When.template Holds<TFacts>(&facts)) return row.Register;
    return TFormDeviceLogic::AddressRegister();
  }

  // A write that clears a log's records forgets their count and the reads still queued.
  void OnWriteDone(uint16_t StartAddr, uint16_t Count) override {
    for (const TRecordsClear<W> &clear : W::Family().RecordsClears)
      if (clear.Register == StartAddr) {
        Self().*clear.Count = -1;
        this->RequestQueue.clear();
      }
    TFormDeviceLogic::OnWriteDone(StartAddr, Count);
  }

protected:
  W &Self() { return static_cast<W &>(*this); }

  // Helpers of the family's DecodeBlock.
  // A logging cycle is pending and logging item Item is chosen: its arrays take the block.
  bool Logs(int Item) const { return this->LoggingCyclePending && this->LogItems[size_t(Item)]; }
  // While Logs(Item): Count values of logging array Category, the i-th
  // Value(i), and the category marked received.
  template <class F> void LogCategory(int Item, int Category, int Count, F &&Value) {
    if (!Logs(Item)) return;
    for (int i = 0; i < Count; ++i) this->LogValues[size_t(Category)][i] = Value(i);
    this->CategoryReceived[size_t(Category)] = true;
  }
  // Keeps the password a settings block carried as the meter's own; a
  // network connection asks for it instead of showing or saving it.
  void KeepDevicePassword(QString &Password) { ::KeepDevicePassword(this->Port, Password, this->DevicePassword); }
  // The identity check's verdict on TypeCode; a window minimised without
  // its frame is marked without the message.
  void IdentityVerdict(bool Matches, const QString &TypeCode) {
    ApplyIdentityVerdict(*this, this->ModelMismatch, Matches, TypeCode, this->UIFrame != nullptr);
  }
};
