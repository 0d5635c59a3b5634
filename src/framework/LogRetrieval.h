#pragma once
// The bookkeeping of a log a device window retrieves from the meter's own
// memory in several reads (a waveform capture's samples, a trending ring):
// the window keeps the count of the retrieval's reads still pending (its
// reset clears it), its page has a read button that stays off while reads
// are pending, and a retrieval that cannot end is given up with its failure
// message. Family-neutral: a family names its count, button and message in
// a TLogRetrieval and calls these from its reply handlers and after each
// exchange.
#include <QString>
#include <QStringList>

#include <initializer_list>

class QObject;
class TPageFrame;

struct TLogRetrieval {
  // The window's count of the retrieval's reads still pending.
  int &Pending;
  // The object name of the read button on the log's page.
  QString ReadButton;
  // Shown in an "Error" box when the retrieval is given up.
  QString Failure;
};

// What a reply of a retrieval's reads is: Stray when no retrieval runs (a
// reply of one given up belongs to no log), else More, or Last when it was
// the last read pending.
enum class TRetrievalStep { Stray, More, Last };
// Counts a reply of a retrieval's reads in Pending.
TRetrievalStep TakeRetrievalReply(int &Pending);

// Ends Retrieval as failed: its count goes to 0, its read button on Page
// (when Page has it) takes ButtonEnabled, and its failure is shown after the
// exchange being handled (ShowAfterExchange).
void FailLogRetrieval(QObject &Window, TPageFrame *Page, const TLogRetrieval &Retrieval, bool ButtonEnabled);

// Once the window's queue has run empty (QueueRanEmpty: empty, and the last
// exchange did not fail) with reads of a retrieval still pending, that
// retrieval is given up: its count goes to 0, its read button on Page is
// enabled at once, and the failures of all given up are shown after the
// exchange, in order.
void GiveUpLogRetrievals(bool QueueRanEmpty, QObject &Window, TPageFrame *Page,
                         std::initializer_list<TLogRetrieval> Retrievals);

// Shows each of Failures in an "Error" box once the exchange being handled
// is over: queued on Window (which outlives a UI frame freed meanwhile), as
// a modal box inside the exchange would let the next exchange run first.
void ShowAfterExchange(QObject &Window, const QStringList &Failures);
