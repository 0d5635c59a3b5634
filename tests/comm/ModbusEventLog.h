/*
 * Turns a master's callbacks into texts in one list, in the order they arrive. Attach installs
 * handlers, mostly built by Bits, Words and Value, and each of them ends in Add. The handlers hold
 * a pointer to the log, so it must stay in place and outlive their last call. Events that Attach
 * does not assign leave no text.
 */
#pragma once
// Records the reply events of a Modbus master as short texts, e.g.
// "F03(1,256,[230,231])" or "Error(2)", so tests compare them with one line.
#include "comm/VxModbusTypes.h"

#include <QStringList>

#include <functional>

class ModbusEventLog {
public:
  QStringList Events;

  std::string Text() const { return Events.join(' ').toStdString(); }

  // resultCode reads the master's ResultCode when an error is reported.
  void Attach(TVxModbusEvents &events, std::function<int()> resultCode) {
    events.OnResponseError = [this, resultCode](QObject *) { Add(QStringLiteral("Error(%1)").arg(resultCode())); };
    events.OnFExResponse = [this](QObject *, uint8_t slave, uint8_t fc, int code) {
      Add(QStringLiteral("FEx(%1,%2,%3)").arg(slave).arg(fc).arg(code));
    };
    events.OnF01Response = Bits("F01");
    events.OnF02Response = Bits("F02");
    events.OnF03Response = Words("F03");
    events.OnF04Response = Words("F04");
    events.OnF05Response = Value("F05");
    events.OnF06Response = Value("F06");
    events.OnF0FResponse = Value("F0F");
    events.OnF10Response = Value("F10");
    events.OnF6AResponse = Value("F6A");
    events.OnFB0Response = Value("FB0");
  }

private:
  void Add(const QString &text) { Events << text; }

  // The cast to int writes bits as 1 and 0, so true, false becomes "1,0"; a word of 65535 stays
  // positive.
  template <typename T> static QString Join(const QVector<T> &values) {
    QStringList texts;
    for (const T &v : values) texts << QString::number(int(v));
    return texts.join(',');
  }
  // The handler keeps the pointer, not a copy of the name, so pass a string literal. The same
  // holds for Words and Value.
  TF02ResponseEvent Bits(const char *name) {
    return [this, name](QObject *, uint8_t s, uint16_t a, const QVector<bool> &v) {
      Add(QStringLiteral("%1(%2,%3,[%4])").arg(name).arg(s).arg(a).arg(Join(v)));
    };
  }
  TF03ResponseEvent Words(const char *name) {
    return [this, name](QObject *, uint8_t s, uint16_t a, const QVector<uint16_t> &v) {
      Add(QStringLiteral("%1(%2,%3,[%4])").arg(name).arg(s).arg(a).arg(Join(v)));
    };
  }
  // Numbers are written in decimal: slave 1, address 0x0010 and 0x1234 under "F06" give
  // "F06(1,16,4660)".
  TF05ResponseEvent Value(const char *name) {
    return [this, name](QObject *, uint8_t s, uint16_t a, uint16_t n) {
      Add(QStringLiteral("%1(%2,%3,%4)").arg(name).arg(s).arg(a).arg(n));
    };
  }
};
