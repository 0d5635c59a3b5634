#pragma once
// Runs one of the owner's event handlers for a Modbus master. An error it
// throws is reported through OnHandlerError (or the log) and never passed on,
// so a failing handler cannot end polling or skip the after-response event.
#include "comm/VxModbusTypes.h"

#include <QDebug>
#include <QString>

#include <exception>

template <typename F> void GuardedHandlerCall(QObject *sender, const TVxModbusEvents &events, F &&call) {
  try {
    call();
  } catch (const std::exception &e) {
    if (events.OnHandlerError) events.OnHandlerError(sender, QString::fromUtf8(e.what()));
    else qWarning() << "Modbus event handler failed:" << e.what();
  } catch (...) {
    if (events.OnHandlerError) events.OnHandlerError(sender, QStringLiteral("unknown error"));
    else qWarning() << "Modbus event handler failed";
  }
}
