/*
 * Puts a row per digital input over the window's PulseInputs and leaves the editing to
 * TInputChannelsPage. RowsLayout() gives each row its code, Table() builds the rows from that
 * layout, and ShowRegisters() uses the same codes to find a row again.
 */
#include "families/sj/frmYJ_PulseInputSettings.h"

#include "families/sj/frmKelvroSJForm.h"

namespace {

using YJPulseW = TFormKelvroSJForm;

constexpr int kYJPulseNameChars = 40;

// Row counts from 0, so DI1 is PulseInputs[0]; the reference lets edits reach the window's own
// record.
TKelvroSJPulseInput &YJPulseInput(YJPulseW &Window, int Row) { return Window.PulseInputs[size_t(Row)]; }

} // namespace

const TInputRowsLayout &TFrameYJ_PulseInputSettings::RowsLayout() {
  static const TInputRowsLayout layout = [] {
    TInputRowsLayout rows{.Prefix = QStringLiteral("DI"),
                          .GroupName = QStringLiteral("Panel1"),
                          .RowHeading = QStringLiteral("DI Name"),
                          .RowCaption = QStringLiteral("DI%1"),
                          .ListMode = kPulseListMode,
                          .TypeColumn = true,
                          .NameChars = kYJPulseNameChars};
    // Codes count from 1, one above the row's index.
    for (int input = 1; input <= kKelvroSJDigitalInputs; ++input) rows.Codes << QString::number(input);
    return rows;
  }();
  return layout;
}

const TPageTable &TFrameYJ_PulseInputSettings::Table() {
  static const TPageTable table{.Groups = {InputRowsGroup(RowsLayout(), &YJPulseInput)},
                                .Buttons = TInputChannelsPage::Buttons()};
  return table;
}

TFrameYJ_PulseInputSettings::TFrameYJ_PulseInputSettings(TFormDeviceUI *AOwner)
    : TInputChannelsPage(AOwner, Table(), RowsLayout()) {}

void TFrameYJ_PulseInputSettings::SaveToData() {
  // The rows must be stored first, or the channels would be rebuilt from the values before the
  // edit.
  TInputChannelsPage::SaveToData();
  WindowAs<YJPulseW>().RebuildPulseChannels();
}

void TFrameYJ_PulseInputSettings::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  if (Values.size() < KelvroSJInputWord::Count) return;
  // Only disables: a row locked while logging stays locked.
  for (int input = 0; input < kKelvroSJDigitalInputs; ++input) {
    const QString code = QString::number(input + 1);
    // Bit 0 belongs to DI1: a types word of 0x0005 makes DI1 and DI3 counters and disables DI2 and
    // DI4.
    const bool counts = (Values[KelvroSJInputWord::Types] >> input) & 1u;
    ShowInputType(code, counts);
    if (!counts) DisableRow(code);
  }
}
