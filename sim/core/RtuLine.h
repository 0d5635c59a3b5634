#pragma once
#include "core/RtuFrameReader.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class MeterBank;
class QSocketNotifier;
class ReplySender;

// One serial line (a tty or one end of a pty pair) served as an RTU bus: reads
// requests with our own frame reader, answers them from the bank.
class RtuLine : public QObject {
  Q_OBJECT
public:
  RtuLine(std::shared_ptr<MeterBank> bank, QObject *parent);
  ~RtuLine() override;

  // Opens `path` raw, 8 data bits. Baud rate and parity are left as they are:
  // a pty ignores them, and on a real port the master's settings must match.
  bool open(const QString &path, QString *error);
  QString path() const { return path_; }

  // "Modbus over serial line" V1.02, 2.5.1.1: frames are separated by 3.5
  // character times (1.75 ms above 19200 baud). A pty has no baud rate and the
  // scheduler can pause a writer for milliseconds, so we wait longer.
  static constexpr int kSilentGapMs = 20;

private:
  void readAvailable();
  void write(const QByteArray &bytes);
  void writePending();
  void answer(const QList<QByteArray> &frames);

  std::shared_ptr<MeterBank> bank_;
  QString path_;
  int fd_ = -1;
  QSocketNotifier *readNotifier_ = nullptr;
  QSocketNotifier *writeNotifier_ = nullptr;
  QTimer silence_;
  RtuFrameReader reader_;
  QByteArray pending_; // reply bytes the line could not take yet
  ReplySender *sender_;
};
