/*
 * Builds two radio buttons and two pickers in a grid and answers straight from the widgets, so no
 * second copy of the choice has to be kept in step.
 */
#include "framework/DeviceClockGroup.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QRadioButton>
#include <QTimeEdit>

TDeviceClockGroup::TDeviceClockGroup(QWidget *Parent) : QGroupBox(QStringLiteral("Device Clock Setting"), Parent) {
  setObjectName(QStringLiteral("GroupClockSource"));
  auto *grid = new QGridLayout(this);
  // Both radio buttons have this group as parent, so Qt makes them exclusive: checking one
  // unchecks the other.
  RadioButtonPCTime = new QRadioButton(QStringLiteral("Use PC Time"), this);
  RadioButtonPCTime->setObjectName(QStringLiteral("RadioButtonPCTime"));
  RadioButtonPCTime->setChecked(true);
  RadioButtonCustomTime = new QRadioButton(QStringLiteral("Custom Time"), this);
  RadioButtonCustomTime->setObjectName(QStringLiteral("RadioButtonCustomTime"));
  DatePickerCustomTime = new QDateEdit(kCustomTimeStart.date(), this);
  DatePickerCustomTime->setObjectName(QStringLiteral("DatePickerCustomTime"));
  DatePickerCustomTime->setCalendarPopup(true);
  TimePickerCustomTime = new QTimeEdit(kCustomTimeStart.time(), this);
  TimePickerCustomTime->setObjectName(QStringLiteral("TimePickerCustomTime"));
  TimePickerCustomTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  grid->addWidget(RadioButtonPCTime, 0, 0);
  grid->addWidget(RadioButtonCustomTime, 1, 0);
  grid->addWidget(DatePickerCustomTime, 1, 1);
  grid->addWidget(TimePickerCustomTime, 1, 2);
  // Column 3 holds no widget and takes the spare width, which keeps the controls together at the
  // left.
  grid->setColumnStretch(3, 1);
}

bool TDeviceClockGroup::UsePcTime() const { return RadioButtonPCTime->isChecked(); }

// Gives the pickers' local time even while PC time is chosen, so ask UsePcTime first.
QDateTime TDeviceClockGroup::CustomTime() const {
  return QDateTime(DatePickerCustomTime->date(), TimePickerCustomTime->time());
}
