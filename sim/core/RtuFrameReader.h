#pragma once
#include <QByteArray>
#include <QList>

// Length of the RTU request at the start of `bytes`, told by its function
// code: > 0 the whole frame with CRC, 0 more bytes are needed to tell (the
// byte count has not arrived), -1 a function whose length we do not know.
int RtuRequestLength(const QByteArray &bytes);

// Cuts the byte stream of an RTU line into requests. Frames are found by their
// function code's length rules and accepted only with a valid CRC, so a frame
// with a bad CRC is never returned and gets no reply. After noise the reader
// falls back into step at the next whole request with a valid CRC. Frames of
// unknown length are taken when the line goes quiet (the owner calls
// lineQuiet() after a silent gap); whatever is left then is dropped.
class RtuFrameReader {
public:
  // Adds received bytes; returns the complete requests they finish.
  QList<QByteArray> feed(const QByteArray &bytes);

  // The line has been silent longer than the gap between frames: whatever is
  // buffered is a whole frame of unknown length or noise. Leaves the buffer empty.
  QList<QByteArray> lineQuiet();

  bool hasPartialFrame() const { return !buffer_.isEmpty(); }

private:
  QList<QByteArray> extract(bool quiet);
  // Where the next whole request with a valid CRC starts after the first byte;
  // 0 if none is buffered.
  qsizetype nextFrameStart(bool quiet) const;

  QByteArray buffer_;
};
