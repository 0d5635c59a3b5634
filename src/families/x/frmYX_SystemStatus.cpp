/*
 * Shows log flags, newest record numbers, a schedule check and the run-time, drawn from two
 * register blocks. The constructor lets the base class build the grid, adds reset buttons beside
 * values, nests some panels in others and then hides what the model lacks. That order matters,
 * since the later steps look up widgets by name that the earlier ones created. When a block
 * arrives the base class writes the texts, and BlockShown then colours the labels according to
 * them.
 */
#include "families/x/frmYX_SystemStatus.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_SettingsPage.h"
#include "framework/PageControls.h"
#include "framework/ValueText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace {

using B = TKelVroXBlock;

// Bit Bit of the new-record flags.
TXReadout NewRecordFlag(const char *Caption, const char *Name, int Bit) {
  // The bits are independent: a flag word of 5 has bits 0 and 2 set, so the SOE and alarm rows
  // show yes, the waveform and trending rows no.
  return XReadout(
      QString::fromLatin1(Caption), QString::fromLatin1(Name), B::SystemStatus,
      [Bit](const TFormKelVroXForm &, const QVector<uint16_t> &Words) { return (Words[0] >> Bit) & 1 ? SXYes : SXNo; });
}

// The newest record number at Word; 0 stands for the log's last record,
// Records.
TXReadout RecordPointer(const char *Caption, const char *Name, int Word, int Records) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::SystemStatusLogs,
                  [Word, Records](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    // With Records = 20, a word of 0 shows 20 and a word of 7 shows 7. A word
                    // above Records is shown as it came.
                    return QString::number(Words[Word] == 0 ? Records : Words[Word]);
                  });
}

// A button Name captioned Caption right of the value label Beside, in the
// row of the group's grid that holds it.
void AddButtonBeside(TTablePage &Page, const QString &Beside, const QString &Name, const QString &Caption) {
  // The search climbs from the label to the page and stops at the first grid that holds it. If no
  // label has that name, no button is made.
  auto *label = Page.findChild<QLabel *>(Beside);
  for (QWidget *box = label ? label->parentWidget() : nullptr; box && box != &Page; box = box->parentWidget()) {
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
      continue;
    for (int i = 0; i < grid->count(); ++i) {
      QWidget *cell = grid->itemAt(i)->widget();
      // The grid may hold the label directly or inside a wrapper widget, so a cell that is an
      // ancestor of the label counts too. Spacers and nested layouts have no widget and are
      // skipped.
      if (!cell || (cell != label && !cell->isAncestorOf(label)))
        continue;
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      // The span counts: a value in column 1 spanning one column puts the button in column 2.
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      auto *button = new QPushButton(Caption, box);
      button->setObjectName(Name);
      // The cell after the value: its unit's, which a read-out leaves empty.
      grid->addWidget(button, row, column + columnSpan, Qt::AlignLeft);
      // Leaving here keeps the button single; going on would add another in any outer grid that
      // contains this box.
      return;
    }
  }
}

// These labels are coloured by their text; the others keep the blue set by the base class.
const char *const kColouredLabels[] = {"LabelNewSOE", "LabelNewWave", "LabelNewAlarm", "LabelNewTimeRec",
                                       "LabelTimeZoneSettingsIsRight"};

} // namespace

TFrameYX_SystemStatus::TFrameYX_SystemStatus(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SystemStatus")) {
  // The reset commands (frmYX_Commands.h), each beside the value it resets.
  const std::pair<const char *, const char *> buttons[] = {
      {"LabelNewAlarm", "ButtonClearAlarmFlag"}, {"LabelNewSOE", "ButtonClearSOEFlag"},
      {"LabelNewWave", "ButtonClearWaveFlag"},   {"LabelNewTimeRec", "ButtonTimeRecStat"},
      {"LabelDevRunTime", "ButtonDevRunTimeClear"}};
  // Matched to the buttons above by position, so both lists need the same length and order.
  const char *captions[] = {"Reset Alarm Log", "Reset SOE Log", "Reset Waveform Log", "Reset Trending Log",
                            "Reset Device Run-Time"};
  for (size_t i = 0; i < std::size(buttons); ++i)
    AddButtonBeside(*this, QLatin1String(buttons[i].first), QLatin1String(buttons[i].second),
                    QLatin1String(captions[i]));
  KelVroXPageParts::MoveIntoBox(*this, QStringLiteral("PanelSOEWaveTrendFlag"), QStringLiteral("PanelAlarmWaveFlag"));
  KelVroXPageParts::MoveIntoBox(*this, QStringLiteral("PanelSOEWaveTrendPointer"),
                                QStringLiteral("PanelAlarmWavePointer"));
  // Runs after the moves because hiding an alarm panel is meant to take the panels nested in it
  // along.
  ApplyModel(WindowAs<TFormKelVroXForm>().ModelVariant);
}

// The flag bits and the first four log words share one order: SOE, waveform, alarm, trending, as 0
// to 3. Word 4 is the schedule check, where only 1 means an error, and words 5 and 6 hold the
// run-time.
const TXReadoutTable &TFrameYX_SystemStatus::Table() {
  const auto tou = XReadout(
      QStringLiteral("TOU Schedules Settings?"), QStringLiteral("LabelTimeZoneSettingsIsRight"), B::SystemStatusLogs,
      [](const TFormKelVroXForm &, const QVector<uint16_t> &Words) { return Words[4] == 1 ? SXError : SXOK; });
  const auto runTime = XReadout(QStringLiteral("Device Run-Time"), QStringLiteral("LabelDevRunTime"),
                                B::SystemStatusLogs, [](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                                  // Hundredths of an hour, signed, high word first.
                                  const int32_t hundredths = int32_t(uint32_t(Words[5]) << 16 | Words[6]);
                                  // Words 1 and 0x86A0 make 100000 hundredths, shown as 1000.00.
                                  // The high word is widened to unsigned before the shift, as a
                                  // plain int would overflow when its top bit is set.
                                  return FixedText(hundredths / 100.0, 2) + QLatin1Char(' ') + SXHours;
                                });
  // The alarm rows' panels hold the SOE, waveform and trending rows' panels
  // (the constructor moves them in), so a model without logs hides them all.
  static const TXReadoutTable table = XReadoutTable(
      {{QString(), QStringLiteral("PanelAlarmWaveFlag"), {NewRecordFlag("New Alarm Record?", "LabelNewAlarm", 2)}},
       {QString(),
        QStringLiteral("PanelAlarmWavePointer"),
        {RecordPointer("Newest Alarm Record No.", "LabelAlarmPointer", 2, 16)}},
       {QString(),
        QStringLiteral("PanelSOEWaveTrendFlag"),
        {NewRecordFlag("New SOE Record?", "LabelNewSOE", 0), NewRecordFlag("New Waveform Record?", "LabelNewWave", 1),
         NewRecordFlag("New Trending Record?", "LabelNewTimeRec", 3)}},
       {QString(),
        QStringLiteral("PanelSOEWaveTrendPointer"),
        {RecordPointer("Newest SOE Record No.", "LabelSOEPointer", 0, 20),
         RecordPointer("Newest Waveform Record No.", "LabelWavePointer", 1, 5),
         RecordPointer("Newest Trending Record No.", "LabelTimeRecPointer", 3, 336)}},
       {QString(), QStringLiteral("PanelTimeZoneSettings"), {tou}},
       {QString(), QStringLiteral("PanelDevRunTime"), {runTime}}},
      2);
  return table;
}

// The block is ignored and all listed labels are checked, as the colour follows from the text
// alone. A label that is still empty matches neither case and keeps its colour.
void TFrameYX_SystemStatus::BlockShown(TKelVroXBlock) {
  for (const char *name : kColouredLabels)
    if (auto *label = ControlAs<QLabel>(QLatin1String(name))) {
      const QString text = label->text();
      // Both branches are needed: a label that turned red must go back to blue once its flag
      // clears.
      if (text == SXYes || text == SXError)
        SetLabelColor(label, Qt::red);
      else if (text == SXNo || text == SXOK)
        SetLabelColor(label, Qt::blue);
    }
}

// Panels are only hidden here, never shown again, so a call for another model would not bring back
// what an earlier one hid.
void TFrameYX_SystemStatus::ApplyModel(int ModelVariant) {
  const auto hide = [this](const char *Name) {
    if (auto *panel = findChild<QWidget *>(QString::fromLatin1(Name))) panel->setVisible(false);
  };
  constexpr int kHvLogPanelHeight = 44;
  switch (ModelVariant) {
  case kmKelvroHU:
    // Hiding these two also hides the SOE, waveform and trending rows nested in them, which leaves
    // the schedule check and the run-time.
    hide("PanelAlarmWaveFlag");
    hide("PanelAlarmWavePointer");
    break;
  case kmKelvroHV:
    // Here the alarm rows stay, so the nested panels are hidden by name; findChild searches at any
    // depth and finds them after the move.
    hide("PanelSOEWaveTrendFlag");
    hide("PanelSOEWaveTrendPointer");
    hide("PanelTimeZoneSettings");
    // The outer panels now show just their alarm row, so their height is fixed to match.
    for (const char *name : {"PanelAlarmWaveFlag", "PanelAlarmWavePointer"})
      if (auto *panel = findChild<QWidget *>(QString::fromLatin1(name))) panel->setFixedHeight(kHvLogPanelHeight);
    break;
  case kmKelvroHW: hide("PanelTimeZoneSettings"); break;
  default: break;
  }
}
