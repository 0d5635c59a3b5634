#pragma once
#include <QByteArray>
#include <QList>

// Cuts the byte stream of a Modbus TCP connection into ADUs by the MBAP
// header's length field, however TCP splits or joins the segments.
class TcpFrameReader {
public:
  // Adds received bytes; returns the complete ADUs (MBAP header + PDU) they
  // finish. ADUs of another protocol than Modbus are skipped.
  QList<QByteArray> feed(const QByteArray &bytes);

  // The stream carried a length no Modbus master sends; the reader has lost
  // step for good and the connection should be closed.
  bool failed() const { return failed_; }

private:
  QByteArray buffer_;
  bool failed_ = false;
};
