#pragma once
#include "core/FaultPlan.h"

#include <QList>
#include <QObject>

#include <functional>

// Puts shaped replies on one line, one after another, waiting their delays and
// the gaps between chunks on the event loop of the thread it lives in (never
// sleeping). A reply queued while another is still going out follows it, as a
// real slave answers one request at a time.
class ReplySender : public QObject {
  Q_OBJECT
public:
  using Write = std::function<void(const QByteArray &)>;
  using Drop = std::function<void()>;

  ReplySender(Write write, Drop drop, QObject *parent);

  void send(const Delivery &delivery);

private:
  void startNext();
  void writeChunk(int index);
  void finish();

  Write write_;
  Drop drop_;
  QList<Delivery> queue_; // the front one is going out
};
