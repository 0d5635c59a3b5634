/*
 * Decides which queued requests fall with a failed write, and when a write-all is complete.
 * Requests are related by pointer identity: the same origin, the same write-all record or the same
 * log. DropUnsentWrites finds each write by its function code and lets DropAfterRefusal clear the
 * queue behind it.
 */
#include "framework/WriteOrigin.h"

#include "framework/DeviceRequestRules.h"
#include "framework/LogSelection.h"
#include "framework/RegisterWords.h"

#include <algorithm>

bool IsWriteFunction(uint8_t FuncCode) {
  // Write Single Coil, Write Single Register and Write Multiple Coils
  // ("Modbus Application Protocol" V1.1b3, 6.5, 6.6, 6.11), Write Multiple
  // Registers, and the makers' writes of its layout.
  constexpr uint8_t kWrites[] = {0x05, 0x06, 0x0F, kWriteMultipleRegisters, kWriteRegisters6A, kWriteRegistersB0};
  return std::find(std::begin(kWrites), std::end(kWrites), FuncCode) != std::end(kWrites);
}

bool IsWriteRequest(const QString &Request) {
  bool ok = false;
  const uint function = RequestFunctionText(Request).toUInt(&ok, 16);
  // A function text that is not hexadecimal counts as no write.
  return ok && IsWriteFunction(uint8_t(function));
}

TWriteOriginRef NewSelectionOrigin(TLogSelection &Log) {
  TWriteOrigin origin{TWriteKind::Selection, Log.Log};
  // A bare pointer, only compared here to match requests of the same log.
  origin.Selection = &Log;
  return std::make_shared<const TWriteOrigin>(std::move(origin));
}

void CompleteWriteAllIfStored(QObject *Context, TWriteAllSections &WriteAll) {
  // Queued matters because the count can reach 0 between two sections. Over is set before posting,
  // so a second call posts nothing.
  if (!WriteAll.Queued || WriteAll.Unacknowledged > 0 || WriteAll.Over) return;
  WriteAll.Over = true;
  QMetaObject::invokeMethod(
      Context,
      [sequel = WriteAll.Sequel] {
        if (sequel->WhenStored) sequel->WhenStored();
      },
      Qt::QueuedConnection);
}

QString WrittenRegister(const QString &Request) {
  // Bytes take three characters each: "01 10 01 00" gives "0x0100".
  return QStringLiteral("0x") + Request.mid(6, 2) + Request.mid(9, 2);
}

TDroppedAfterRefusal DropAfterRefusal(QList<TFamilyRequestText> &Queue, const TWriteOriginRef &Refused) {
  TDroppedAfterRefusal dropped;
  if (!Refused) return dropped;
  if (TLogSelection *log = Refused->Selection) {
    Queue.removeIf(
        [log](const TFamilyRequestText &Request) { return Request.Origin && Request.Origin->Selection == log; });
    return dropped;
  }
  Queue.removeIf([&](const TFamilyRequestText &Request) {
    if (!Request.Origin) return false;
    // Tested before the write-all, which this origin shares; otherwise its own reads would be
    // dropped too.
    if (Request.Origin == Refused) {
      if (!IsWriteRequest(Request.Text)) return false;
      dropped.OwnWrites << WrittenRegister(Request.Text);
      return true;
    }
    // Without the null test, two requests outside any write-all would compare equal and be
    // dropped.
    if (!Refused->WriteAll || Request.Origin->WriteAll != Refused->WriteAll) return false;
    if (!dropped.NotSent.contains(Request.Origin->Name)) dropped.NotSent << Request.Origin->Name;
    return true;
  });
  return dropped;
}

QList<TUnsentWrite> DropUnsentWrites(QList<TFamilyRequestText> &Queue) {
  QList<TUnsentWrite> unsent;
  for (;;) {
    const auto write = std::find_if(Queue.cbegin(), Queue.cend(),
                                    [](const TFamilyRequestText &Request) { return IsWriteRequest(Request.Text); });
    if (write == Queue.cend()) return unsent;
    const qsizetype at = write - Queue.cbegin();
    TUnsentWrite dropped{write->Origin, write->Text, {}};
    // Only the tail is passed on: with R1 W2 R2 W3, where W2 and W3 are different sections of one
    // write-all and R2 reads back W2, R1 and R2 remain. Each round removes at least the write
    // found, so the loop ends.
    QList<TFamilyRequestText> after = Queue.mid(at + 1);
    dropped.Dropped = DropAfterRefusal(after, dropped.Origin);
    Queue = Queue.mid(0, at) + after;
    unsent << dropped;
  }
}
