/*
 * Builds the page from two group boxes side by side, with one grid row for each input or relay.
 * The arrays count from 0 while captions and object names count from 1, so LabelDO[0] is
 * "LabelDO1". Nothing here fills the state labels or reacts to the buttons; other code reaches
 * them through the public members or by object name.
 */
#include "families/x/frmYX_DIDO.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A state label: empty until the first coil or input reply, sunken like a read-out.
QLabel *NewStateLabel(const QString &Name, QWidget *Parent) {
  auto *label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  // Room for three times "OFF" is reserved, so the column keeps its width when an empty label
  // receives its first state.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("OFF")) * 3);
  return label;
}

} // namespace

TFrameYX_DIDO::TFrameYX_DIDO(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
  setObjectName(QStringLiteral("TFrameYX_DIDO"));
  auto *layout = new QHBoxLayout(this);

  auto *inputs = new QGroupBox(QStringLiteral("Digital Inputs"), this);
  inputs->setObjectName(QStringLiteral("GroupBoxDI"));
  auto *inputGrid = new QGridLayout(inputs);
  for (int i = 0; i < 4; ++i) {
    inputGrid->addWidget(new QLabel(QStringLiteral("DI%1:").arg(i + 1), inputs), i, 0);
    LabelDI[i] = NewStateLabel(QStringLiteral("LabelDI%1").arg(i + 1), inputs);
    inputGrid->addWidget(LabelDI[i], i, 1);
  }

  auto *relays = new QGroupBox(QStringLiteral("Relay Outputs"), this);
  relays->setObjectName(QStringLiteral("GroupBoxDO"));
  auto *relayGrid = new QGridLayout(relays);
  for (int i = 0; i < 2; ++i) {
    relayGrid->addWidget(new QLabel(QStringLiteral("Relay %1:").arg(i + 1), relays), i, 0);
    LabelDO[i] = NewStateLabel(QStringLiteral("LabelDO%1").arg(i + 1), relays);
    relayGrid->addWidget(LabelDO[i], i, 1);
    auto *control = new QToolButton(relays);
    // ConnectCommandControls finds the button by this name and the state beside it as "LabelDO1"
    // or "LabelDO2"; a changed name would leave the button without an action and without an error.
    control->setObjectName(QStringLiteral("SpeedDO%1").arg(i + 1));
    control->setText(QStringLiteral("Control"));
    relayGrid->addWidget(control, i, 2);
    (i == 0 ? SpeedDO1 : SpeedDO2) = control;
  }
  // Row 2 lies below the two relay rows and takes the spare height, so the relays stay at the top
  // beside the taller input group.
  relayGrid->setRowStretch(2, 1);
  inputGrid->setRowStretch(4, 1);

  auto *column = new QVBoxLayout;
  auto *row = new QHBoxLayout;
  row->addWidget(inputs);
  row->addWidget(relays);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  layout->addLayout(column);
}
