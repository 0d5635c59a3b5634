/*
 * Builds the pulse input settings page from a static table: one row per pulse channel, a module
 * chooser and the buttons. The rows' values live in the window's Inputs.Pulse; saving stores them
 * there and then refreshes what the window derives from them. A reply from the meter passes
 * through ShowRegisters(), which sets each row's type and disables rows, but never enables one.
 * The reset button sends the chosen module's number as a window command.
 */
#include "families/vq/frmYQ_PulseInputSettings.h"

#include "families/vq/KelvroVQInputs.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "platform/Dialogs.h"

#include <QComboBox>

namespace {

using W = TFormKelvroVQForm;

// ComboDIModule's items: item i resets the counters of module i + 1 at 0x101C.
const QStringList kResetDIModules{QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                                  QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};
// Names the combo box in the table, ties the reset button to it through BesideField, and finds it
// again at run time, so all these uses must share this string.
const QString kComboDIModule = QStringLiteral("ComboDIModule");
constexpr int kPulseNameChars = 40;

// Row is used as an index with no bounds check here, so the rows must not outnumber the entries of
// Inputs.Pulse.
TKelvroVQPulseInput &PulseInput(W &Window, int Row) { return Window.Inputs.Pulse[size_t(Row)]; }

} // namespace

const TInputRowsLayout &TFrameYQ_PulseInputSettings::RowsLayout() {
  static const TInputRowsLayout layout = [] {
    TInputRowsLayout rows{.Prefix = QStringLiteral("DI"),
                          .GroupName = QStringLiteral("Panel1"),
                          .RowHeading = QStringLiteral("DI Name"),
                          .RowCaption = QStringLiteral("DI_%1"),
                          .ListMode = kPulseListMode,
                          .TypeColumn = true,
                          .NameChars = kPulseNameChars};
    // The codes follow the channel list, the same list ShowRegisters() walks, so each code it
    // passes on has a row.
    for (const TKelvroVQPulseChannel &channel : KelvroVQPulseChannels()) rows.Codes << channel.Code;
    return rows;
  }();
  return layout;
}

const TPageTable &TFrameYQ_PulseInputSettings::Table() {
  static const TPageTable table = [] {
    TPageField module{TFieldKind::ComboIndex, QString(), kComboDIModule};
    module.ItemTexts = kResetDIModules;
    std::vector<TPageButton> buttons{
        {.Name = QStringLiteral("ButtonResetDICounters"),
         .Caption = QStringLiteral("Reset DI Counters"),
         .Click = [](TTablePage &Page) { static_cast<TFrameYQ_PulseInputSettings &>(Page).ButtonResetDICountersClick(); },
         .BesideField = kComboDIModule}};
    // The inherited buttons come after the reset button in the table.
    for (TPageButton &button : TInputChannelsPage::Buttons()) buttons.push_back(std::move(button));
    return TPageTable{.Groups = {InputRowsGroup(RowsLayout(), &PulseInput),
                                 {.Name = QStringLiteral("PanelButtom"), .Fields = {module}}},
                      .Buttons = std::move(buttons)};
  }();
  return table;
}

TFrameYQ_PulseInputSettings::TFrameYQ_PulseInputSettings(TFormDeviceUI *AOwner)
    : TInputChannelsPage(AOwner, Table(), RowsLayout()) {
  // Starts on the first module, so the reset sends 1 unless another is picked; with nothing
  // selected, index -1 would send 0.
  if (auto *combo = ControlAs<QComboBox>(kComboDIModule)) combo->setCurrentIndex(0);
}

void TFrameYQ_PulseInputSettings::SaveToData() {
  TInputChannelsPage::SaveToData();
  WindowAs<W>().RefreshInputChannels();
}

void TFrameYQ_PulseInputSettings::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // A shorter reply is ignored whole, because the loop below indexes the mask words without
  // checking.
  if (Values.size() < KelvroVQModuleWord::Count) return;
  const W &window = WindowAs<W>();
  // Only disables: a row locked while logging stays locked.
  for (const TKelvroVQPulseChannel &channel : KelvroVQPulseChannels()) {
    // Picks the channel's bit out of its mask word: with Bit 3, a word of 0x0008 gives true and
    // 0x0007 gives false.
    const bool counts = (Values[channel.MaskWord] >> channel.Bit) & 1u;
    ShowInputType(channel.Code, counts);
    if (!counts || !window.ModulePresent[channel.Slot]) DisableRow(channel.Code);
  }
}

void TFrameYQ_PulseInputSettings::ButtonResetDICountersClick() {
  W &window = WindowAs<W>();
  const auto *combo = ControlAs<QComboBox>(kComboDIModule);
  const QVector<uint16_t> module{uint16_t(combo->currentIndex() + 1)};
  window.RunCommand(TKelvroVQCommand::ResetDICounters,
                    {SKelvroVQConfirmResetDICounters.arg(combo->currentText()), [&module] { return module; }});
}
