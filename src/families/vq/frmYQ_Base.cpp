/*
 * Shows live readings as text worked out on demand from the blocks the window last received. Each
 * field of the table holds a getter that picks two words by index, or gives an empty text while
 * its block is too short; the analog rows instead join the window's channel records with the
 * module readings. The constructor rearranges the finished panels into one box. Firmware and
 * wiring then decide which of them are shown or greyed.
 */
#include "families/vq/frmYQ_Base.h"

#include "families/common/LineNeutralLabels.h"
#include "families/vq/KelvroVQLogFormat.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/PageControls.h"
#include "platform/SysUtils.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using namespace KelvroVQ;

const QString kFirmwareCurrentDemand = QStringLiteral("1.40");
// Row 0 of the analog inputs reads word 4 of the module readings, row 3 reads word 7.
constexpr int kFirstAnalogInputWord = 4;

using TKind = TQuantityKind;

// A real-time float as the logs keep it too (KelvroVQLogFormat.h): as read
// when Primary, else times the ratios.
QString SingleText(const W &w, uint16_t High, uint16_t Low, TKind Kind, bool Primary) {
  return FormatReading(Kind, High, Low, {w.Context(), Primary});
}

// Single Index (words 2 Index and 2 Index + 1) of the real-time block; empty before the block came.
TPageField RealTime(const char *Caption, const char *Name, int Index, TKind Kind) {
  // The getter captures only Index and Kind, by value, and is handed the window on each call, so
  // it can live in the static table.
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Index, Kind](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::RealTime);
    // Both words must be there, the high one first: index 35 uses words 70 and 71 and needs a
    // block of at least 72 words.
    return words.size() > 2 * Index + 1
               ? SingleText(w, words[2 * Index], words[2 * Index + 1], Kind, w.ReadingsArePrimary)
               : QString();
  });
}

// The current demands are secondary values whatever the reading flag says.
TPageField DemandCurrent(const char *Caption, const char *Name, int Index) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Index](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::DemandCurrents);
    // The false stands where RealTime passes ReadingsArePrimary, so the ratios are applied even
    // when the meter reports primary readings. Index 2 needs six words.
    return words.size() > 2 * Index + 1 ? SingleText(w, words[2 * Index], words[2 * Index + 1], TKind::Current, false)
                                        : QString();
  });
}

// A column of the analog-input rows: row i is analog input i (311, 312,
// 321, 322) as its channel record names it; an input the record leaves
// unnamed (its module is not fitted) leaves its row empty.
TPageField AnalogColumn(const char *Caption, const char *Name,
                        std::function<QString(const W &, const TLogChannel &, int)> Text) {
  TPageField field{TFieldKind::Readout, QString::fromLatin1(Caption), QString::fromLatin1(Name)};
  // One field serves all rows of the group: the row number is bound here, and each row's getter
  // keeps its own copy of Text because it outlives this call.
  field.RowAccess = [Text = std::move(Text)](int Row) {
    TFieldAccess access;
    access.Get = [Text, Row](const TUIFrameOwner &Window) {
      const W &w = FamilyWindow<W>(Window);
      // The channel list may be shorter than the group's fixed number of rows; such a row reads
      // empty instead of indexing past the end.
      if (Row >= w.AnalogChannels.size()) return QString();
      const TLogChannel &channel = w.AnalogChannels[Row];
      return channel.Name.isEmpty() ? QString() : Text(w, channel, Row);
    };
    return access;
  };
  return field;
}

// The raw word is scaled first and the offset taken off afterwards, so the offset is in the
// displayed unit: a word of 200 with ratio 0.5 and offset 10 shows 90. A block too short for the
// row gives an empty text.
QString AnalogReading(const W &w, const TLogChannel &Channel, int Row) {
  const QVector<uint16_t> &words = w.Block(B::ModuleReadings);
  const int word = kFirstAnalogInputWord + Row;
  return word < words.size()
             ? FormatNumber(words[word] * TextToFloat(Channel.Ratio) - TextToFloat(Channel.Offset), -1)
             : QString();
}

// Sets no RowCount. The constructor's tests for 0 use that to tell these panels from the analog
// grid, which does set one.
TPageGroup Panel(const char *Caption, const char *Name, std::vector<TPageField> Fields, int Columns) {
  return {QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Fields), Columns};
}

} // namespace

TFrameYQ_Base::TFrameYQ_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The panels' columns line up: every caption takes the widest caption's width.
  QStringList names;
  // The analog group is left out because its field names are patterns for many rows, such as
  // "LabelName%1", and not the names of single controls.
  for (const TPageGroup &group : Table().Groups)
    for (const TPageField &field : group.Fields)
      if (group.RowCount == 0) names << field.Name;
  LineUpCaptions(*this, names);
  // The power, factor and demand rows are the Power Meter's: they go in its box.
  for (const char *panel : {"Panel148", "Panel149", "Panel2", "PanelDmd_I"}) {
    // The panels keep their object names, and findChild also searches nested children, so the
    // lookups below and in ShowFirmwareRows still find them inside the box.
    MoveIntoBox(*this, QLatin1String(panel), QStringLiteral("Panel147"));
    // Its rows start where the box's own rows start.
    if (auto *moved = findChild<QWidget *>(QLatin1String(panel)); moved && moved->layout())
      moved->layout()->setContentsMargins(0, 0, 0, 0);
  }
  // The room a panel has beyond its fields goes right of them, not between the columns.
  for (const TPageGroup &group : Table().Groups)
    if (auto *panel = findChild<QWidget *>(group.Name); panel && group.RowCount == 0)
      if (auto *grid = qobject_cast<QGridLayout *>(panel->layout())) grid->setColumnStretch(grid->columnCount(), 1);
  // Applies a version that is already known when the page opens. One that arrives later needs
  // another call.
  ShowFirmwareRows();
}

void TFrameYQ_Base::ShowFirmwareRows() {
  // The text comparison goes character by character: "1.39" sorts below "1.40" and "2.01" above
  // it. An empty version sorts below too, so the panel is hidden while no version is known.
  const bool demandCurrents = WindowAs<W>().FirmwareVersion >= kFirmwareCurrentDemand;
  if (auto *panel = findChild<QWidget *>(QStringLiteral("PanelDmd_I"))) panel->setVisible(demandCurrents);
}

const QStringList &TFrameYQ_Base::LineNeutralValues() { return LineNeutralFloatLabels(); }

void TFrameYQ_Base::ShowWiring(bool LineLine) {
  // A listed name without a widget on this page is skipped. Only the enabled state changes, so the
  // value's text stays, and a call with false enables it again.
  for (const QString &name : LineNeutralValues())
    if (auto *value = findChild<QWidget *>(name)) value->setEnabled(!LineLine);
}

const TPageTable &TFrameYQ_Base::Table() {
  using K = TKind;
  // Built once and shared by all instances of the page, which works because no field holds a
  // window. The indexes follow the block and not the screen: frequency is index 0 and "I N" index
  // 13, though both stand in the third panel. Field names matter beyond this table:
  // LineNeutralValues lists some of them, and the "Reset Demand" button names "LabelRT_float" as
  // the field it stands beside.
  static const TPageTable table{
      .Groups =
          {Panel("Power Meter", "Panel147",
                 {RealTime("Volts AN", "LabelVa_float", 1, K::Voltage),
                  RealTime("Volts BN", "LabelVb_float", 2, K::Voltage),
                  RealTime("Volts CN", "LabelVc_float", 3, K::Voltage),
                  RealTime("Volts LN Average", "LabelVnavg_float", 4, K::Voltage),
                  RealTime("Volts AB", "LabelVab_float", 5, K::Voltage),
                  RealTime("Volts BC", "LabelVbc_float", 6, K::Voltage),
                  RealTime("Volts CA", "LabelVca_float", 7, K::Voltage),
                  RealTime("Volts LL Average", "LabelVlavg_float", 8, K::Voltage),
                  RealTime("I A", "LabelIa_float", 9, K::Current), RealTime("I B", "LabelIb_float", 10, K::Current),
                  RealTime("I C", "LabelIc_float", 11, K::Current),
                  RealTime("I Average", "LabelIavg_float", 12, K::Current)},
                 4),
           Panel("", "Panel148",
                 {RealTime("Watt A", "LabelPa_float", 14, K::ActivePower),
                  RealTime("Watt B", "LabelPb_float", 15, K::ActivePower),
                  RealTime("Watt C", "LabelPc_float", 16, K::ActivePower),
                  RealTime("Watt Total", "LabelPsum_float", 17, K::ActivePower),
                  RealTime("VAR A", "LabelQa_float", 18, K::ReactivePower),
                  RealTime("VAR B", "LabelQb_float", 19, K::ReactivePower),
                  RealTime("VAR C", "LabelQc_float", 20, K::ReactivePower),
                  RealTime("VAR Total", "LabelQsum_float", 21, K::ReactivePower),
                  RealTime("VA A", "LabelSa_float", 22, K::ApparentPower),
                  RealTime("VA B", "LabelSb_float", 23, K::ApparentPower),
                  RealTime("VA C", "LabelSc_float", 24, K::ApparentPower),
                  RealTime("VA Total", "LabelSsum_float", 25, K::ApparentPower)},
                 4),
           Panel("", "Panel149",
                 {RealTime("Pwr Factor A", "LabelPFa_float", 26, K::PowerFactor),
                  RealTime("Pwr Factor B", "LabelPFb_float", 27, K::PowerFactor),
                  RealTime("Pwr Factor C", "LabelPFc_float", 28, K::PowerFactor),
                  RealTime("Pwr Factor Total", "LabelPFavg_float", 29, K::PowerFactor),
                  RealTime("Frequency", "LabelF_float", 0, K::Frequency),
                  RealTime("Unbalance V", "LabelU_unbl_float", 30, K::Unbalance),
                  RealTime("Unbalance I", "LabelI_unbl_float", 31, K::Unbalance),
                  // In the last column: "Reset Demand" beside it widens no column of the panel.
                  RealTime("Load Type", "LabelRT_float", 32, K::LoadType),
                  RealTime("I N", "LabelIn_float", 13, K::Current)},
                 4),
           Panel("", "Panel2",
                 {RealTime("Dmd Watt Total", "LabelDmd_Psum_float", 33, K::ActivePower),
                  RealTime("Dmd VAR Total", "LabelDmd_Qsum_float", 34, K::ReactivePower),
                  RealTime("Dmd VA Total", "LabelDmd_Ssum_float", 35, K::ApparentPower)},
                 4),
           Panel("", "PanelDmd_I",
                 {DemandCurrent("Dmd I A", "LabelDmd_Ia_float", 0), DemandCurrent("Dmd I B", "LabelDmd_Ib_float", 1),
                  DemandCurrent("Dmd I C", "LabelDmd_Ic_float", 2)},
                 4),
           {QStringLiteral("Analog Input"),
            QStringLiteral("Panel1"),
            {AnalogColumn("Name", "LabelName%1", [](const W &, const TLogChannel &a, int) { return a.Name; }),
             AnalogColumn("Category", "LabelCategory%1", [](const W &, const TLogChannel &a, int) { return a.Category; }),
             AnalogColumn("Reading", "LabelReading%1", AnalogReading),
             AnalogColumn("Unit", "LabelUnit%1", [](const W &, const TLogChannel &a, int) { return a.Unit; })},
            1,
            kKelvroVQAnalogInputs}},
      .Buttons = {{QStringLiteral("ButtonResetDemand"), QStringLiteral("Reset Demand"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroVQCommand::ResetDemand);
                   },
                   QString(), true, QStringLiteral("LabelRT_float")}}};
  return table;
}
