#pragma once
#include "core/Adu.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One way to spoil replies, for the next `replies` replies (or until the plan is
// cleared), optionally only those of one slave, to one function code or to a
// request for one start register. Built with the named constructors, narrowed
// with forSlave/forFunction/forStart/times:
//   bank.addFault(Fault::delay(300).forSlave(2).times(3));
//   bank.addFault(Fault::noReply().forStart(0x4190).untilCleared());
struct Fault {
  enum class Kind {
    NoReply,            // the slave stays silent (the request's writes are still stored)
    Delay,              // the reply waits `value` ms
    Split,              // the reply goes out in chunks of `value` bytes, `gapMs` apart
    BadCrc,             // RTU: the CRC is wrong
    WrongAddress,       // the reply names another slave (address + `value`); RTU CRC fixed up
    Exception,          // an exception reply with code `value`; nothing is stored
    StrayBytes,         // `bytes` go on the line before the reply
    DropConnection,     // TCP: the connection is closed instead of replying
    WrongTransactionId, // TCP: transaction id + `value`
    WrongLength,        // TCP: MBAP length field + `value`
    WrongStart,         // a write's acknowledgement names its start register + `value`; RTU CRC fixed up
  };
  static constexpr int kUntilCleared = -1;

  Kind kind = Kind::NoReply;
  int value = 0;
  int gapMs = 0;
  QByteArray bytes;
  int slave = -1;    // -1: any slave
  int function = -1; // -1: any function code
  int start = -1;    // -1: any request; else only requests for this start register
  int replies = 1;   // kUntilCleared: every reply until cleared
  // The share of the matching replies it spoils, spread evenly: 0.25 spoils
  // every fourth. Only spoiled replies count towards `replies`.
  double rate = 1.0;
  double credit = 0.0;

  static Fault noReply() { return {Kind::NoReply}; }
  static Fault delay(int ms) { return {Kind::Delay, ms}; }
  static Fault split(int chunkSize, int gapMs) { return {Kind::Split, chunkSize, gapMs}; }
  static Fault badCrc() { return {Kind::BadCrc}; }
  static Fault wrongAddress(int offset = 1) { return {Kind::WrongAddress, offset}; }
  static Fault exception(quint8 code) { return {Kind::Exception, code}; }
  static Fault strayBytes(const QByteArray &bytes) { return {Kind::StrayBytes, 0, 0, bytes}; }
  static Fault dropConnection() { return {Kind::DropConnection}; }
  static Fault wrongTransactionId(int offset = 1) { return {Kind::WrongTransactionId, offset}; }
  static Fault wrongLength(int offset = 1) { return {Kind::WrongLength, offset}; }
  static Fault wrongStart(int offset = 1) { return {Kind::WrongStart, offset}; }

  [[nodiscard]] Fault forSlave(int address) const { Fault f = *this; f.slave = address; return f; }
  [[nodiscard]] Fault forFunction(int code) const { Fault f = *this; f.function = code; return f; }
  [[nodiscard]] Fault forStart(int address) const { Fault f = *this; f.start = address; return f; }
  [[nodiscard]] Fault times(int count) const { Fault f = *this; f.replies = count; return f; }
  [[nodiscard]] Fault untilCleared() const { return times(kUntilCleared); }
  [[nodiscard]] Fault atRate(double share) const { Fault f = *this; f.rate = share; return f; }
};

// A fault as pelora-sim takes it on its command line, kept until the
// simulator ends: "<kind>[=<value>][,rate=<share>|<percent>%][,slave=<n>][,function=<hex>][,start=<hex>]",
// e.g. "delay=300,rate=10%", "split=3/20", "exception=2,slave=2",
// "stray=ff00", "no-reply,start=4190". Empty with `error` set when the text is not one.
std::optional<Fault> ParseFault(const QString &text, QString *error);
// One line per fault kind, for --help.
QString FaultHelp();

// The faults in force. Not thread-safe: the MeterBank locks around it.
class FaultPlan {
public:
  void add(const Fault &fault) { faults_.append(fault); }
  void clear() { faults_.clear(); }

  // The faults that shape the next reply of `slave` to `function` for the
  // start register `start` (-1: a request without one); each one taken
  // counts down, and is gone once it has shaped all its replies.
  QList<Fault> take(int slave, int function, int start = -1);

private:
  QList<Fault> faults_;
};

// The start register a request PDU names (its first word after the function
// code, as every read and write of the standard has it); -1 when it has none.
int RequestStart(const QByteArray &pdu);

// How a reply goes on the line once the faults have shaped it.
struct Delivery {
  enum class Action { Send, Silence, DropConnection };
  Action action = Action::Send;
  int delayMs = 0;           // before the first chunk
  QList<QByteArray> chunks;  // written in order
  int gapMs = 0;             // between chunks
};

// Applies `faults` to `reply` (empty: the slave is silent). Exception faults
// are not handled here: they replace the reply before it is built.
Delivery ShapeReply(Framing framing, QByteArray reply, const QList<Fault> &faults);
