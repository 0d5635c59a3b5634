/*
 * Extends the small test meter with a settings block, trees and pages built from tables.
 * QueuePageReads and GetPollRequest choose the reads for the current page; DecodeRegisters fills
 * the window's fields from the replies, and ShowRegisters has the current page redraw from those
 * fields. Edits travel the other way: the General page's button calls WriteSettings, which sends
 * the fields and reads them back. Each table is a function-local static shared by the pages of its
 * class, so its getters take the window as an argument.
 */
#include "support/TestFamilyPages.h"
#include "support/RequestQueueAccess.h"

#include "platform/TMemIniFile.h"
#include "shell/glbMain.h"

#include <cmath>

TTestPagesForm::TTestPagesForm(QWidget *owner, int modelIndex)
    : TTestPagesForm(owner, modelIndex, UIFrameClassOf<TTestPagesUI>()) {}

TTestPagesForm::TTestPagesForm(QWidget *owner, int modelIndex, TUIFrameClass uiFrameClass)
    : TTestFamilyForm(owner, modelIndex, std::move(uiFrameClass)) {}

void TTestPagesForm::WriteSettings() {
  // Four registers, eight bytes, from 0x0210. PT2 goes in tenths and is rounded first, since the
  // product may fall just short of a whole number: 120.4 V is sent as 1204.
  const QString request = QStringLiteral("01,10,02,10,00,04,08") + WordToHexText(CT1) + WordToHexText(DemandPeriod) +
                          WordToHexText(VoltageWiring) + WordToHexText(qint64(std::nearbyint(PT2 * 10)));
  TRequestQueueAccess::Queue(*this, QStringList() << request << kSettingsRead);
}

void TTestPagesForm::GetPollRequest(QString &Request) {
  // A negative index counts as the readings page; the info and General pages get their reads from
  // QueuePageReads instead.
  if (LastPageIndex == TTestFamilyUI::kReadingsPage || LastPageIndex < 0)
    Request = kCyclicRead;
  else
    Request.clear();
}

bool TTestPagesForm::QueuePageReads() {
  if (!TTestFamilyForm::QueuePageReads()) return false;
  const int page = UIFrame ? UIFrame->PageIndex() : -1;
  if (page == kInfoPage) TRequestQueueAccess::Queue(*this, QStringList() << kIdentRead);
  if (page == kGeneralPage) TRequestQueueAccess::Queue(*this, QStringList() << kSettingsRead);
  return true;
}

void TTestPagesForm::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (StartAddr == kIdentStart && Values.size() == 2) {
    // High byte in decimal, low byte as two hex digits: 0x0105 gives "1.05", 0x0A12 gives "10.12".
    FirmwareVersion = QStringLiteral("%1.%2").arg(Values[1] >> 8).arg(Values[1] & 0xFF, 2, 16, QLatin1Char('0'));
  } else if (StartAddr == kSettingsStart && Values.size() == kSettingsWords) {
    CT1 = Values[0];
    DemandPeriod = Values[1];
    VoltageWiring = Values[2];
    PT2 = Values[3] / 10.0;
  }
  // The base decoder runs for every block: it takes the model code from the same identification
  // reply.
  TTestFamilyForm::DecodeRegisters(StartAddr, Values);
}

bool TTestPagesForm::LoadParameterFile(const QString &FileName, const TParameterReading &Reading) {
  const TMemIniFile ini(FileName);
  // A missing key keeps the current value, as each field is its own default.
  CT1 = ini.ReadInteger(kSection, QStringLiteral("CT1"), CT1);
  DemandPeriod = ini.ReadInteger(kSection, QStringLiteral("DemandPeriod"), DemandPeriod);
  VoltageWiring = ini.ReadInteger(kSection, QStringLiteral("VoltageWiring"), VoltageWiring);
  PT2 = TMemIniFile::RealOf(ini.ReadString(kSection, QStringLiteral("PT2"), QString())).value_or(PT2);
  // The fields are loaded before this result is known, so false does not mean they are unchanged.
  return TTestFamilyForm::LoadParameterFile(FileName, Reading) && ini.SectionExists(kSection);
}

QStringList TTestPagesForm::SaveParameterFile(const QString &FileName, bool AsExport) {
  TTestFamilyForm::SaveParameterFile(FileName, AsExport);
  // Opened only after the base class has saved, so that what it wrote is read in before UpdateFile
  // writes the file.
  TMemIniFile ini(FileName);
  ini.WriteInteger(kSection, QStringLiteral("CT1"), CT1);
  ini.WriteInteger(kSection, QStringLiteral("DemandPeriod"), DemandPeriod);
  ini.WriteInteger(kSection, QStringLiteral("VoltageWiring"), VoltageWiring);
  ini.WriteString(kSection, QStringLiteral("PT2"), QString::number(PT2));
  ini.UpdateFile();
  return {};
}

void TTestPagesUI::BuildTrees() {
  AddNode(TreeViewData, nullptr, QStringLiteral("Real-Time Metering"), TTestFamilyUI::kReadingsPage);
  AddNode(TreeViewData, nullptr, QStringLiteral("Device Information"), TTestPagesForm::kInfoPage);
  QTreeWidgetItem *meter = AddNode(TreeViewSettings, nullptr, QStringLiteral("Power Meter"));
  AddNode(TreeViewSettings, meter, QStringLiteral("General"), TTestPagesForm::kGeneralPage);
}

void TTestPagesUI::AfterFirstShow() {
  TFormDeviceUI::AfterFirstShow();
  ++FirstShows;
}

TPageFrame *TTestPagesUI::CreatePage(int Index) {
  switch (Index) {
  case TTestFamilyUI::kReadingsPage:
    return new TFrameTT_Readings(this);
  case TTestPagesForm::kInfoPage:
    return new TFrameTT_Info(this);
  case TTestPagesForm::kGeneralPage:
    return new TFrameTT_General(this);
  // Page 1, the plain family's settings page, does not exist in this frame.
  default:
    return nullptr;
  }
}

void TTestPagesUI::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  using W = TTestPagesForm;
  // Start and count must both match, and the page must be the one showing; a reply for a page
  // already left changes no page, though the window has stored its values.
  const auto is = [&](uint16_t Start, int Count) { return StartAddr == Start && Values.size() == Count; };
  if (auto *page = qobject_cast<TFrameTT_Readings *>(CurrentPage); page && is(W::kReadingsStart, 4))
    page->ShowReadouts();
  else if (auto *info = qobject_cast<TFrameTT_Info *>(CurrentPage); info && is(W::kIdentStart, 2))
    info->ShowReadouts();
  else if (auto *general = qobject_cast<TFrameTT_General *>(CurrentPage);
           general && is(W::kSettingsStart, W::kSettingsWords))
    general->LoadFromData();
}

namespace {
// A read-out of a value the test window computes from its fields.
template <class W>
TPageField ReadoutValue(QString Caption, QString Name, std::function<double(const W &)> Value, int Decimals,
                        QString Unit) {
  TPageField field{TFieldKind::Readout, std::move(Caption), std::move(Name)};
  // Value and Decimals are captured by value, since the getter outlives this call inside a static
  // table.
  field.Access.Get = [Value = std::move(Value), Decimals](const TUIFrameOwner &Window) {
    return FormatNumber(Value(FamilyWindow<W>(Window)), Decimals);
  };
  field.UnitText = std::move(Unit);
  return field;
}
} // namespace

// A static method, since the constructor hands the table to its base class before the page itself
// is built. Raw readings are scaled on display: 2305 shows 230.5 V, 5000 shows 5.000 A, 5998 shows
// 59.98 Hz, and 0xFFF6 is read as signed, giving -10 kW.
const TPageTable &TFrameTT_Readings::Table() {
  using W = TTestPagesForm;
  static const TPageTable table{
      .Groups = {{QStringLiteral("Power Meter"),
                  QStringLiteral("Panel147"),
                  {ReadoutValue<W>(QStringLiteral("Volts AN"), QStringLiteral("LabelVa"),
                                   [](const W &w) { return w.Readings[0] / 10.0; }, 1, QStringLiteral(" V")),
                   ReadoutValue<W>(QStringLiteral("I A"), QStringLiteral("LabelIa"),
                                   [](const W &w) { return w.Readings[1] / 1000.0; }, 3, QStringLiteral(" A")),
                   ReadoutValue<W>(QStringLiteral("Frequency"), QStringLiteral("LabelF"),
                                   [](const W &w) { return w.Readings[2] / 100.0; }, 2, QStringLiteral(" Hz")),
                   ReadoutValue<W>(QStringLiteral("Watt Total"), QStringLiteral("LabelPsum"),
                                   [](const W &w) { return double(int16_t(w.Readings[3])); }, 0, QStringLiteral(" kW"))},
                  2}}};
  return table;
}

const TPageTable &TFrameTT_Info::Table() {
  using W = TTestPagesForm;
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelInfo"),
                  {ReadoutText<W>(QStringLiteral("Device Type"), QStringLiteral("LabelDevName"),
                                  [](const W &w) {
                                    // Padded to four upper-case hex digits, so 0x0A01 shows as
                                    // 0A01.
                                    return QStringLiteral("%1").arg(w.ModelCode, 4, 16, QLatin1Char('0')).toUpper();
                                  }),
                   Readout(QStringLiteral("Firmware Version"), QStringLiteral("LabelFirmVersion"),
                           &TFormDeviceLogic::FirmwareVersion)}}}};
  return table;
}

const TPageTable &TFrameTT_General::Table() {
  using W = TTestPagesForm;
  // One decimal for PT2 matches the tenths the register holds. The voltage combo stores the item's
  // index, so "2LL" is 2 and reordering the items changes what is sent to the meter.
  static const TPageTable table{
      .Groups = {{QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBox4"),
                  {Edit(QStringLiteral("PT2"), QStringLiteral("EditPT2"), &W::PT2, QStringLiteral("V"), 1)
                       .Range(50.0, 400.0)
                       .Hint(QStringLiteral("Range: 50.0~400.0")),
                   Edit(QStringLiteral("CT1"), QStringLiteral("EditCT1"), &W::CT1, QStringLiteral("A")).Range(1, 10000)}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupBox19"),
                  {Spin(QStringLiteral("Averaging Interval Window"), QStringLiteral("EditDemandTime"), &W::DemandPeriod,
                        1, 30, QStringLiteral("min"))}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBox2"),
                  {ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), &W::VoltageWiring,
                              {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL"),
                               QStringLiteral("3LL")})}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &) { w.WriteSettings(); }); }}},
      .GroupColumns = 2};
  return table;
}

// ScopedTestFamily installs this function for its lifetime; the row supplies only the model index,
// and the two-argument constructor picks the TTestPagesUI frame.
TDeviceWindowClass TestPagesWindowClass() {
  return [](QWidget *owner, const TDeviceTypeRow &type) -> TDeviceWindow * {
    return new TTestPagesForm(owner, type.ModelIndex);
  };
}
