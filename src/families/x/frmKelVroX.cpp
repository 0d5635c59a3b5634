#include "families/x/frmKelVroX.h"

#include "families/x/KelVroXRegisters.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_BaseSettings.h"
#include "families/x/frmYX_Pages.h"
#include "platform/Dialogs.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <array>
#include <utility>

namespace {

// The page table's class names, by page index.
constexpr std::array<const char *, kKelVroXPageCount> kPageClassNames{
    "TFrameYX_Base",
    "TFrameYX_DIDO",
    "TFrameYX_Demand",
    "TFrameYX_THD_total",
    "TFrameYX_THD_V",
    "TFrameYX_THD_I",
    "TFrameYX_PhaseSequence",
    "TFrameYX_PhaseAngle",
    "TFrameYX_RTEnergy",
    "TFrameYX_MonthTimeEnergy",
    "TFrameYX_MonthTimeEnergy_A",
    "TFrameYX_MonthTimeEnergy_B",
    "TFrameYX_MonthTimeEnergy_C",
    "TFrameYX_UltimoTimeEnergy",
    "TFrameYX_UltimoTimeEnergy_A",
    "TFrameYX_UltimoTimeEnergy_B",
    "TFrameYX_UltimoTimeEnergy_C",
    "TFrameYX_SumTimeEnergy",
    "TFrameYX_SumTimeEnergy_A",
    "TFrameYX_SumTimeEnergy_B",
    "TFrameYX_SumTimeEnergy_C",
    "TFrameYX_RTEnergyFreeze",
    "TFrameYX_MonthTimeEnergyFreeze",
    "TFrameYX_MonthTimeEnergyFreeze_A",
    "TFrameYX_MonthTimeEnergyFreeze_B",
    "TFrameYX_MonthTimeEnergyFreeze_C",
    "TFrameYX_SumTimeEnergyFreeze",
    "TFrameYX_SumTimeEnergyFreeze_A",
    "TFrameYX_SumTimeEnergyFreeze_B",
    "TFrameYX_SumTimeEnergyFreeze_C",
    "TFrameYX_MaxMin",
    "TFrameYX_LastMaxMin",
    "TFrameYX_DayVEligibility",
    "TFrameYX_MonthVEligibility",
    "TFrameYX_YearVEligibility",
    "TFrameYX_SumVEligibility",
    "TFrameYX_VEligibilityFreeze",
    "TFrameYX_SOE",
    "TFrameYX_Alarm",
    "TFrameYX_Wave",
    "TFrameYX_Trend",
    "TFrameYX_SystemStatus",
    "TFrameYX_MeterInfo",
    "TFrameYX_BaseSettings",
    "TFrameYX_OutputSettings",
    "TFrameYX_DemandSettings",
    "TFrameYX_EnergySettings",
    "TFrameYX_TimeEnergyZone",
    "TFrameYX_AlarmSettings",
    "TFrameYX_VEligibilitySettings",
    "TFrameYX_OtherSettings",
};

// The page of index I: its own class once its controls are built, else the
// empty page of its index.
template <std::size_t I> TPageFrame *NewPage(TFormDeviceUI *Owner) {
  if constexpr (I == KelVroXPage::General) return new TFrameYX_BaseSettings(Owner);
  else return new TFrameYX_Page<int(I)>(Owner, QString::fromLatin1(kPageClassNames[I]));
}

template <std::size_t... I> TPageFrame *MakePage(int Index, TFormDeviceUI *Owner, std::index_sequence<I...>) {
  TPageFrame *page = nullptr;
  ((Index == int(I) ? void(page = NewPage<I>(Owner)) : void()), ...);
  return page;
}

// The A, B and C nodes under Parent, opening First, First + 1 and First + 2.
void AddPhaseNodes(QTreeWidget *Tree, QTreeWidgetItem *Parent, int First) {
  int index = First;
  for (const QString &phase : {SXPhaseA, SXPhaseB, SXPhaseC}) TFormDeviceUI::AddNode(Tree, Parent, phase, index++);
}

} // namespace

TFormKelVroX::TFormKelVroX(TFormKelVroXForm *AOwner) : TFormDeviceUI(AOwner), window_(AOwner) {
  SelectsFirstSettingsPage = false;
}

QString TFormKelVroX::PageClassName(int Index) {
  return Index >= 0 && Index < kKelVroXPageCount ? QString::fromLatin1(kPageClassNames[size_t(Index)]) : QString();
}

const QStringList &TFormKelVroX::PrunedReadings(int ModelVariant) {
  static const QStringList none;
  static const QStringList hu{SXHarmonics, SXSequenceComponent, SXPhaseAngles, SXMaxAndMin, SXVoltageEligibilityRatio,
                              SXSOELog,    SXAlarmLog,          SXWaveformLog, SXTrendingLog};
  static const QStringList hv{SXTOU, SXFrozenEnergy, SXSOELog, SXWaveformLog, SXTrendingLog};
  static const QStringList hw{SXSpectrum, SXTOU, SXFrozenEnergy, SXVoltageEligibilityRatio};
  switch (ModelVariant) {
  case kmKelvroHU: return hu;
  case kmKelvroHV: return hv;
  case kmKelvroHW: return hw;
  default: return none;
  }
}

const QStringList &TFormKelVroX::PrunedSettings(int ModelVariant) {
  static const QStringList none;
  static const QStringList hu{SXAlarm, SXVoltageEligibilityRatio, SXOther};
  static const QStringList hv{SXTOUSchedules};
  static const QStringList hw{SXTOUSchedules, SXVoltageEligibilityRatio};
  switch (ModelVariant) {
  case kmKelvroHU: return hu;
  case kmKelvroHV: return hv;
  case kmKelvroHW: return hw;
  default: return none;
  }
}

void TFormKelVroX::BuildTrees() {
  QTreeWidget *data = TreeViewData;
  AddNode(data, nullptr, SXRealTimeMetering, 0);
  AddNode(data, nullptr, SXDigitalIO, 1);
  AddNode(data, nullptr, SXDemand, 2);
  QTreeWidgetItem *harmonics = AddNode(data, nullptr, SXHarmonics);
  AddNode(data, harmonics, SXTHD, 3);
  AddNode(data, harmonics, SXVoltageSpectrum, 4);
  AddNode(data, harmonics, SXCurrentSpectrum, 5);
  AddNode(data, nullptr, SXSequenceComponent, 6);
  AddNode(data, nullptr, SXPhaseAngles, 7);
  QTreeWidgetItem *energy = AddNode(data, nullptr, SXEnergy);
  AddNode(data, energy, SXRealTime, 8);
  AddPhaseNodes(data, AddNode(data, energy, SXCurrentMonthTOU, 9), 10);
  AddPhaseNodes(data, AddNode(data, energy, SXPriorMonthTOU, 13), 14);
  AddPhaseNodes(data, AddNode(data, energy, SXCumulativeTOU, 17), 18);
  QTreeWidgetItem *frozen = AddNode(data, energy, SXFrozenEnergy);
  AddNode(data, frozen, SXRealTime, 21);
  AddPhaseNodes(data, AddNode(data, frozen, SXCurrentMonthTOU, 22), 23);
  AddPhaseNodes(data, AddNode(data, frozen, SXCumulativeTOU, 26), 27);
  QTreeWidgetItem *maxMin = AddNode(data, nullptr, SXMaxAndMin);
  AddNode(data, maxMin, SXCurrent, 30);
  AddNode(data, maxMin, SXPrior, 31);
  QTreeWidgetItem *eligibility = AddNode(data, nullptr, SXVoltageEligibilityRatio);
  int index = 32;
  for (const QString &text : {SXDaily, SXMonthly, SXYearly, SXCumulative, SXFrozen})
    AddNode(data, eligibility, text, index++);
  index = 37;
  for (const QString &text : {SXSOELog, SXAlarmLog, SXWaveformLog, SXTrendingLog, SXSystemStatus, SXDeviceInformation})
    AddNode(data, nullptr, text, index++);
  index = 43;
  for (const QString &text : {SXGeneral, SXDigitalIO, SXDemand, SXEnergy, SXTOUSchedules, SXAlarm,
                              SXVoltageEligibilityRatio, SXOther})
    AddNode(TreeViewSettings, nullptr, text, index++);
}

void TFormKelVroX::AfterFirstShow() {
  // A new frame shows page 0 until its first node is selected.
  Window().PageIndex = 0;
  for (const QString &text : PrunedReadings(Window().ModelVariant)) DeleteTreeNodes(TreeViewData, text, false);
  for (const QString &text : PrunedSettings(Window().ModelVariant)) DeleteTreeNodes(TreeViewSettings, text, false);
  for (QTreeWidgetItemIterator it(TreeViewData); *it; ++it)
    if ((*it)->text(0).contains(SXTOU)) (*it)->setExpanded(false);
  TFormDeviceUI::AfterFirstShow();
}

TPageFrame *TFormKelVroX::CreatePage(int Index) {
  return MakePage(Index, this, std::make_index_sequence<kKelVroXPageCount>());
}

void TFormKelVroX::PageActivated() {
  Window().PageIndex = PageIndex();
  Window().PollingStateChanged();
  // The connection may have changed between serial and network meanwhile.
  if (auto *general = qobject_cast<TFrameYX_BaseSettings *>(CurrentPage)) general->ShowPasswordControls();
}

void TFormKelVroX::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  TFormDeviceUI::ShowRegisters(StartAddr, Values);
  // A settings page shows the record again when one of the blocks it reads
  // on opening arrives (its own read or a writer's read-back); the decoder
  // has filled the record first.
  if (!CurrentPage || PageIndex() < KelVroXPage::General) return;
  const std::optional<TKelVroXBlock> block = KelVroXBlockOf(StartAddr, Values, Window().ModelVariant);
  if (block && KelVroXMap().PageReads(KelVroXPageReads(), PageIndex(), Window().ModelVariant - 1).contains(*block))
    CurrentPage->LoadFromData();
}

void TFormKelVroX::CheckLogRetrieval() {
  TFormKelVroXForm &window = Window();
  if (window.RequestFailed || !window.RequestQueue.isEmpty()) return;
  QStringList failures;
  const auto giveUp = [&](int &Pending, const QString &Failure, const char *Button) {
    if (Pending <= 0) return;
    Pending = 0;
    failures << Failure;
    if (auto *button = CurrentPage ? CurrentPage->findChild<QWidget *>(QLatin1String(Button)) : nullptr)
      button->setEnabled(true);
  };
  giveUp(window.WaveReadsPending, SXFailedWaveformLog, "ButtonReadWave");
  giveUp(window.TrendReadsPending, SXFailedTrendingLog, "ButtonReadTrend");
  if (failures.isEmpty()) return;
  // Queued on the window, which outlives a frame freed meanwhile.
  QMetaObject::invokeMethod(
      &window,
      [failures] {
        for (const QString &failure : failures)
          Dialogs().MessageBox(failure, SCaptionError, TMsgButtons::OK, TMsgIcon::Error);
      },
      Qt::QueuedConnection);
}

void TFormKelVroX::GotoSettingsPage(const QString &NodeText) {
  if (NodeText.isEmpty()) return;
  Selecting = true;
  {
    // A tab switched by the program shows no page of its own.
    const QSignalBlocker blocker(PageControlIndex);
    PageControlIndex->setCurrentWidget(TabSheetParaSet);
  }
  QTreeWidgetItem *last = nullptr;
  for (QTreeWidgetItemIterator it(TreeViewSettings); *it; ++it)
    if ((*it)->text(0).startsWith(NodeText)) last = *it;
  if (last) {
    // Selected anew, so its page is shown even when it was selected before.
    TreeViewSettings->setCurrentItem(nullptr);
    TreeViewSettings->setCurrentItem(last);
  }
  Selecting = false;
}
