/*
 * Builds one group of input rows whose codes come from the family's channel list, each row bound
 * to an entry of the window's Inputs.Analog. Saving first stores the rows through the shared page,
 * then has the window refresh its channels. An arriving block only disables rows, by the module
 * flags the window already holds.
 */
#include "families/vq/frmYQ_AnalogInputSettings.h"

#include "families/vq/KelvroVQInputs.h"
#include "families/vq/frmKelvroVQForm.h"

namespace {

// Row is not range-checked here, so the page must never have more rows than Inputs.Analog has
// entries.
TKelvroVQAnalogInput &AnalogInput(TFormKelvroVQForm &Window, int Row) { return Window.Inputs.Analog[size_t(Row)]; }

} // namespace

const TInputRowsLayout &TFrameYQ_AnalogInputSettings::RowsLayout() {
  static const TInputRowsLayout layout = [] {
    TInputRowsLayout rows{.Prefix = QStringLiteral("AI"),
                          .GroupName = QStringLiteral("Panel1"),
                          .RowHeading = QStringLiteral("AI Name"),
                          .RowCaption = QStringLiteral("AI_%1"),
                          .ListMode = kAnalogListMode,
                          .Offset = true};
    for (const TKelvroVQAnalogChannel &channel : KelvroVQAnalogChannels()) rows.Codes << channel.Code;
    return rows;
  }();
  return layout;
}

const TPageTable &TFrameYQ_AnalogInputSettings::Table() {
  static const TPageTable table{.Groups = {InputRowsGroup(RowsLayout(), &AnalogInput)},
                                .Buttons = TInputChannelsPage::Buttons()};
  return table;
}

TFrameYQ_AnalogInputSettings::TFrameYQ_AnalogInputSettings(TFormDeviceUI *AOwner)
    : TInputChannelsPage(AOwner, Table(), RowsLayout()) {}

void TFrameYQ_AnalogInputSettings::SaveToData() {
  TInputChannelsPage::SaveToData();
  WindowAs<TFormKelvroVQForm>().RefreshInputChannels();
}

void TFrameYQ_AnalogInputSettings::ShowRegisters(uint16_t, const QVector<uint16_t> &) {
  // The window decoded the module flags from the block before it came here.
  const TFormKelvroVQForm &window = WindowAs<TFormKelvroVQForm>();
  // DisableRow takes the same channel codes that RowsLayout gave the rows, which keeps both lists
  // in step.
  for (const TKelvroVQAnalogChannel &channel : KelvroVQAnalogChannels())
    if (!window.ModulePresent[channel.Slot]) DisableRow(channel.Code);
}
