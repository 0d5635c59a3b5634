/*
 * Builds the module groups from a constant table and paints device replies into their labels. The
 * constructor makes one group per table entry and gives each value label an object name formed
 * from module code and position; the show methods form the same name again to find the label, so
 * both sides must use the same name functions. An input's bit in DiTypeMasks decides whether the
 * discrete-input read or the counter block writes its label. A click on "Control" runs the other
 * way, from module and relay to a coil address for the switch service.
 */
#include "families/vq/frmYQ_IOModules.h"

#include "families/vq/KelvroVQFormat.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/CoilSwitch.h"
#include "framework/PageControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using IOM = TKelvroVQIOModule;

// The gap between the module groups.
constexpr int kGroupGap = 8;
// A value shows a 32-bit counter whole.
const QString kWidestValue = QStringLiteral("0000000000");
// Every caption gets at least this width, so the value cells of separate row panels line up.
const QString kWidestCaption = QStringLiteral("Relay 2:");
const QString kAnalogInputHint = QStringLiteral("Range: 0~4095");
// The analog-output types of a current output (mA); any other is a voltage output (V).
constexpr int32_t kCurrentOutputTypes[] = {0, 1};

// A repeated poll with the same value leaves the label untouched. A null label is ignored, so
// callers can pass a failed lookup straight in.
void SetText(QLabel *Label, const QString &Text) {
  if (Label && Label->text() != Text) Label->setText(Text);
}

// The modules of the first page, then of the second.
const std::array<TKelvroVQIOModules, 2> &ModulesByPage() {
  // Numbers run on across both pages: module 11 has inputs 0 to 5, 21 has 6 to 9, 31 has 10 to 13,
  // and 12 continues at 14. An analog output takes two words per channel, so module 21 covers
  // words 8 to 11 and 22 starts at 12; an analog input takes one, so 31 covers 4 and 5. The table
  // is static because pages and their click handlers keep references into it.
  static const std::array<TKelvroVQIOModules, 2> pages{{
      {{{11, vqSlot11, 0, 0, 6, 0, IOM::NoAnalog, 0, 0, "GroupBox10", "ZEM-DQ1A"},
        {21, vqSlot21, 1, 6, 4, -1, IOM::AnalogOutputs, 8, 0, "GroupBox13", "ZEM-DQ2A"},
        {31, vqSlot31, 2, 10, 4, 2, IOM::AnalogInputs, 4, 0, "GroupBox15", "ZEM-DQ3A"}}},
      {{{12, vqSlot12, 3, 14, 6, 4, IOM::NoAnalog, 0, 0, "GroupBox16", "ZEM-DQ1B"},
        {22, vqSlot22, 4, 20, 4, -1, IOM::AnalogOutputs, 12, 2, "GroupBox17", "ZEM-DQ2B"},
        {32, vqSlot32, 5, 24, 4, 6, IOM::AnalogInputs, 6, 0, "GroupBox18", "ZEM-DQ3B"}}},
  }};
  return pages;
}

} // namespace

const TKelvroVQIOModules &TFrameYQ_IOModules1::PageModules() { return ModulesByPage()[0]; }

const TKelvroVQIOModules &TFrameYQ_IOModules2::PageModules() { return ModulesByPage()[1]; }

// PageModules is static, so it can be called here before the base class is constructed.
TFrameYQ_IOModules1::TFrameYQ_IOModules1(TFormDeviceUI *AOwner) : TFrameYQ_IOModules(AOwner, PageModules()) {}

TFrameYQ_IOModules2::TFrameYQ_IOModules2(TFormDeviceUI *AOwner) : TFrameYQ_IOModules(AOwner, PageModules()) {}

// Module 31, relay 2 gives "LabelM31_RO2". Relays, inputs and channels count from 1 in all these
// names, while the table's positions count from 0.
QString TFrameYQ_IOModules::RelayLabel(int Module, int Relay) {
  return QStringLiteral("LabelM%1_RO%2").arg(Module).arg(Relay);
}

QString TFrameYQ_IOModules::RelayButton(int Module, int Relay) {
  return QStringLiteral("SpeedM%1_RO%2").arg(Module).arg(Relay);
}

QString TFrameYQ_IOModules::InputLabel(int Module, int Input) {
  return QStringLiteral("LabelM%1_DI%2").arg(Module).arg(Input);
}

// Any kind other than AnalogOutputs becomes "AI", so callers rule out NoAnalog modules first.
QString TFrameYQ_IOModules::AnalogLabel(const TKelvroVQIOModule &Module, int Channel) {
  return QStringLiteral("LabelM%1_%2%3")
      .arg(Module.Code)
      .arg(Module.Analog == IOM::AnalogOutputs ? QStringLiteral("AO") : QStringLiteral("AI"))
      .arg(Channel);
}

TFrameYQ_IOModules::TFrameYQ_IOModules(TFormDeviceUI *AOwner, const TKelvroVQIOModules &Modules)
    : TPageFrame(AOwner), modules_(Modules) {
  auto *page = new QVBoxLayout(this);
  std::vector<QWidget *> groups;
  for (const TKelvroVQIOModule &module : modules_) {
    // The layout is still empty at the first module, so no gap goes above it.
    if (page->count() > 0) page->addSpacing(kGroupGap);
    groups.push_back(BuildModule(module));
    page->addWidget(groups.back(), 0, Qt::AlignLeft);
  }
  page->addStretch(1);
  // The groups line up at the widest one's width.
  int width = 0;
  // Needs a second pass, since the widest group is known only once all are built.
  for (QWidget *group : groups) width = std::max(width, group->sizeHint().width());
  for (QWidget *group : groups) group->setFixedWidth(width);
  // Comes after the groups because it finds the buttons by name. As a constructor call it runs
  // this class's version, even for a derived page.
  UpdatePageControls(Polling());
}

QWidget *TFrameYQ_IOModules::BuildModule(const TKelvroVQIOModule &Module) {
  auto *box = new QGroupBox(QString::fromLatin1(Module.Caption), this);
  box->setObjectName(QString::fromLatin1(Module.GroupName));
  // The caption bold, the rows in the page's font.
  QFont bold = font();
  bold.setBold(true);
  box->setFont(bold);
  // Child widgets inherit the group's bold font, so each row panel is given this plain one
  // explicitly. The widths below are measured in the page's own font as well.
  QFont plain = font();
  plain.setBold(false);
  auto *rows = new QVBoxLayout(box);
  const int captionWidth = fontMetrics().horizontalAdvance(kWidestCaption);
  const int valueWidth = fontMetrics().horizontalAdvance(kWidestValue) + 2 * fontMetrics().averageCharWidth();
  // A row of cells: caption, value and, for a relay, its "Control".
  const auto row = [&](const QString &Name) {
    auto *panel = new QFrame(box);
    panel->setObjectName(Name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFont(plain);
    rows->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(fontMetrics().averageCharWidth());
    return grid;
  };
  // Each cell owns three grid columns: caption, value and a place for a relay's button. Relay 2
  // therefore has its caption in column 3, its value in 4 and its button in 5; other rows leave
  // the third column empty.
  const auto cell = [&](QGridLayout *Grid, int At, const QString &Caption, const QString &Name) {
    auto *caption = new QLabel(Caption, Grid->parentWidget());
    caption->setMinimumWidth(captionWidth);
    auto *value = new QLabel(Grid->parentWidget());
    value->setObjectName(Name);
    value->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    value->setAlignment(Qt::AlignCenter);
    value->setMinimumWidth(valueWidth);
    Grid->addWidget(caption, 0, 3 * At);
    Grid->addWidget(value, 0, 3 * At + 1);
    return value;
  };
  const QString code = QString::number(Module.Code);
  if (Module.FirstCoil >= 0) {
    QGridLayout *grid = row(QStringLiteral("PanelM%1_RO").arg(code));
    for (int relay = 1; relay <= kRelaysPerModule; ++relay) {
      cell(grid, relay - 1, QStringLiteral("Relay %1:").arg(relay), RelayLabel(Module.Code, relay));
      auto *control = new QPushButton(QStringLiteral("Control"), grid->parentWidget());
      control->setObjectName(RelayButton(Module.Code, relay));
      // The relay number is captured by value because the loop variable is gone by the time of a
      // click; the module reference stays valid because it points into the static table.
      connect(control, &QPushButton::clicked, this,
              [this, &Module, relay] { RunGuarded([&] { ControlRelay(Module, relay); }); });
      grid->addWidget(control, 0, 3 * (relay - 1) + 2);
    }
    // The unused column after the last one takes the spare width, which keeps the cells together
    // at the left.
    grid->setColumnStretch(grid->columnCount(), 1);
  }
  const auto analogRow = [&] {
    const bool outputs = Module.Analog == IOM::AnalogOutputs;
    const QString kind = outputs ? QStringLiteral("AO") : QStringLiteral("AI");
    QGridLayout *grid = row(QStringLiteral("PanelM%1_%2").arg(code, kind));
    for (int channel = 1; channel <= kAnalogsPerModule; ++channel) {
      QLabel *value = cell(grid, channel - 1, QStringLiteral("%1 %2:").arg(kind).arg(channel),
                           AnalogLabel(Module, channel));
      SetLabelColor(value, Qt::blue);
      if (!outputs) value->setToolTip(kAnalogInputHint);
    }
    grid->setColumnStretch(grid->columnCount(), 1);
  };
  if (Module.Analog == IOM::AnalogOutputs) analogRow();
  QGridLayout *inputs = row(QStringLiteral("PanelM%1_DI").arg(code));
  for (int input = 1; input <= Module.Inputs; ++input)
    cell(inputs, input - 1, QStringLiteral("DI %1:").arg(input), InputLabel(Module.Code, input));
  inputs->setColumnStretch(inputs->columnCount(), 1);
  if (Module.Analog == IOM::AnalogInputs) analogRow();
  return box;
}

// Searches nested children too, so labels inside the row panels are found. Returns null for an
// unknown name; the module code in each name keeps them distinct within a page.
QLabel *TFrameYQ_IOModules::Label(const QString &Name) const { return findChild<QLabel *>(Name); }

bool TFrameYQ_IOModules::Fitted(const TKelvroVQIOModule &Module) const {
  return WindowAs<W>().ModulePresent[size_t(Module.Slot)];
}

void TFrameYQ_IOModules::ShowCoils(const QVector<bool> &Values) {
  // Module 12, relay 2 reads Values[4 + 2 - 1], which is Values[5]. Modules with FirstCoil -1 skip
  // the inner loop, and a short reply leaves the remaining labels as they were.
  for (const TKelvroVQIOModule &module : modules_)
    for (int relay = 1; module.FirstCoil >= 0 && relay <= kRelaysPerModule; ++relay)
      if (const int coil = module.FirstCoil + relay - 1; coil < Values.size())
        if (QLabel *label = Label(RelayLabel(module.Code, relay))) ShowOnOff(label, Values[coil]);
}

void TFrameYQ_IOModules::ShowDiscreteInputs(const QVector<bool> &Values) {
  const W &w = WindowAs<W>();
  for (const TKelvroVQIOModule &module : modules_) {
    // Bit 0 stands for DI 1, so a mask of 5 marks DI 1 and DI 3 as counting. ShowCounters applies
    // the opposite test to the same mask, which leaves one writer per label.
    const uint16_t counting = w.DiTypeMasks[size_t(module.MaskIndex)];
    for (int i = 0; i < module.Inputs; ++i) {
      const int input = module.FirstInput + i;
      if (input >= Values.size() || (counting & (1u << i))) continue;
      if (QLabel *label = Label(InputLabel(module.Code, i + 1))) ShowOnOff(label, Values[input]);
    }
  }
}

// A reply that matches neither block is ignored.
void TFrameYQ_IOModules::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto block = WindowAs<W>().ReplyBlock(StartAddr, Values);
  if (block == B::ModuleReadings)
    ShowAnalogs(Values);
  else if (block == B::PulseCounters)
    ShowCounters(Values);
}

void TFrameYQ_IOModules::ShowAnalogs(const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  for (const TKelvroVQIOModule &module : modules_) {
    if (module.Analog == IOM::NoAnalog) continue;
    // Matters for output modules only; an input module's index is 0 and the type read here goes
    // unused.
    const int32_t type = w.ModuleAnalogTypes[size_t(module.AnalogTypeIndex)];
    const bool current = type == kCurrentOutputTypes[0] || type == kCurrentOutputTypes[1];
    for (int channel = 0; channel < kAnalogsPerModule; ++channel) {
      QLabel *label = Label(AnalogLabel(module, channel + 1));
      if (module.Analog == IOM::AnalogOutputs) {
        // Second output of module 22: 12 + 2 * 1 = 14, so its value is in words 14 and 15.
        const int word = module.FirstAnalogWord + 2 * channel;
        SetText(label, KelvroVQ::FormatFloatAnalogValue(Values[word], Values[word + 1], current));
      } else {
        SetText(label, QString::number(Values[module.FirstAnalogWord + channel]));
      }
    }
  }
}

void TFrameYQ_IOModules::ShowCounters(const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  for (const TKelvroVQIOModule &module : modules_) {
    const uint16_t counting = w.DiTypeMasks[size_t(module.MaskIndex)];
    for (int i = 0; i < module.Inputs; ++i) {
      if (!(counting & (1u << i))) continue;
      // Counters share the numbering of the discrete inputs, two words each: DI 3 of module 12 is
      // counter 16, in words 32 and 33.
      const int counter = module.FirstInput + i;
      if (QLabel *label = Label(InputLabel(module.Code, i + 1))) {
        SetText(label, KelvroVQ::FormatCounter(Values[2 * counter], Values[2 * counter + 1]));
        SetLabelColor(label, Qt::blue);
      }
    }
  }
}

// Reads the presence flags at the moment of the call, so it has to run again whenever
// ModulePresent changes. The names are collected under the same conditions BuildModule uses to
// create the labels.
void TFrameYQ_IOModules::EnableModuleGroups() {
  for (const TKelvroVQIOModule &module : modules_) {
    const bool fitted = Fitted(module);
    QStringList names;
    for (int relay = 1; module.FirstCoil >= 0 && relay <= kRelaysPerModule; ++relay)
      names << RelayLabel(module.Code, relay);
    for (int input = 1; input <= module.Inputs; ++input) names << InputLabel(module.Code, input);
    for (int channel = 1; module.Analog != IOM::NoAnalog && channel <= kAnalogsPerModule; ++channel)
      names << AnalogLabel(module, channel);
    for (const QString &name : names)
      if (QLabel *label = Label(name)) label->setEnabled(fitted);
  }
  // The "Control" buttons follow presence and polling together.
  UpdatePageControls(Polling());
}

void TFrameYQ_IOModules::UpdatePageControls(bool Polling) {
  for (const TKelvroVQIOModule &module : modules_)
    for (int relay = 1; module.FirstCoil >= 0 && relay <= kRelaysPerModule; ++relay)
      if (auto *button = findChild<QPushButton *>(RelayButton(module.Code, relay)))
        button->setEnabled(Polling && Fitted(module));
}

void TFrameYQ_IOModules::ControlRelay(const TKelvroVQIOModule &Module, int Relay) {
  // The question names the relay by its module ("Relay 311").
  const QLabel *label = Label(RelayLabel(Module.Code, Relay));
  // Relays count from 1, hence the - 1 below: module 12, relay 2 is the block start + 4 + 2 - 1,
  // or start + 5.
  W &window = WindowAs<W>();
  // The module's coils counted from the start of the relay block.
  const uint16_t coil = uint16_t(window.Read(B::Relays)->Start + Module.FirstCoil + Relay - 1);
  // Passes on the state text last shown in the label, or an empty string if there is no label. The
  // relay's number is code * 10 + relay, so module 12, relay 2 is 122.
  SwitchCoil(window, TCoilSwitch<B>{B::Relays, SKelvroVQConfirmRelayOn, SKelvroVQConfirmRelayOff}, coil,
             label ? label->text() : QString(), QString::number(Module.Code * 10 + Relay));
}
