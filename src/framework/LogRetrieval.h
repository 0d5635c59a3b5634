#pragma once
// The retrieval of a log the meter keeps in its own memory, read in several
// reads (the VQ data logs, the VQF's waveform records and event log, the -X
// trending ring and waveform captures): one piece for every family.
//
// A retrieval goes out in steps, each a read plan (TReadPlan: its reads in
// order, and how many of their replies carry the records the retrieval
// counts down; framework/ReadPlan.h). A page starts and continues a retrieval only through its
// window, QueueReadPlan(Plan[, Awaited]) (a step that selects: for its log,
// QueueReadPlan(Plan[, Awaited], Log), framework/LogSelection.h), and ends it
// through StopReadPlan(Retrieval) (framework/DriverWindow.h); it never
// touches the window's queues. Where the plans come from:
//   - a record or window the meter shows in a block once selected
//     (TSelectedRead here: a write of the selection, then the read; the
//     family's register map makes it from the block's row);
//   - a log kept in holding registers (TRegisterLog, RegisterLogReads in
//     framework/LogWindows.h);
//   - a log whose window is selected by its first record and followed by a
//     status block (TLogWindowRead, framework/LogReads.h).
// A retrieval whose reads are counted keeps its count in the window; its
// page has a read button that stays off while reads are pending, and one
// that cannot end is given up with its failure message (TLogRetrieval).
// A read in windows ends, with the records received, once a window holds
// none or the log ends before the next window (the meter's log was cleared
// while it ran): it never asks again for a window the log no longer holds.
#include "framework/ReadPlan.h"
#include "framework/RegisterWords.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QObject;
class TPageFrame;
template <typename TBlock, std::size_t Models, typename TFacts> class TBlockMap;

// ---- Selected records -----------------------------------------------------------------
// A log whose meter shows one record, or one window of records, at a time
// in a block: a write of the selection (the record's number, or the first
// record and the count) to the log's select register, then the read of the
// block that shows it. Only a family's register map makes one, from the
// row that declares the block shown after a selection (TBlockMap's
// SelectedAt, SelectedRead): a page cannot make one from register numbers,
// so a selected read writes nothing but a log's selection.
//   const TSelectedRead headers = *Map().SelectedRead(B::WaveformHeader, Model);
//   window.QueueReadPlan(headers.Requests({uint16_t(Record)}));
class TSelectedRead {
public:
  // The select write of Selection, then the read (counting none).
  TReadPlan Requests(const QVector<uint16_t> &Selection) const;
  // The records the meter added when the newest record's number (from 1)
  // goes from Known (-1 while unknown) to Newest: each record after
  // max(Known, 0) up to Newest, never past the Kept records the meter
  // keeps, selected and read in turn.
  TReadPlan NewRecordRequests(int Known, int Newest, int Kept) const;

private:
  template <typename TBlock, std::size_t Models, typename TFacts> friend class TBlockMap;
  TSelectedRead(uint16_t SelectRegister, const TRegisterRead &Read) : selectRegister_(SelectRegister), read_(Read) {}

  uint16_t selectRegister_;
  TRegisterRead read_;
};

// ---- Counted retrievals ---------------------------------------------------------------
// A retrieval whose replies are counted, as its family names it.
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

// A read that found the meter's log shorter than when it began (the log
// was cleared while it ran) ends with the records it received: the user is
// told so under "Prompt" once the exchange is over. Log names the log as
// the page does ("event log", "Data Log 1").
void ShowLogReadCutShort(QObject &Window, const QString &Log, int64_t Received);
// Text under "Prompt" once the exchange being handled is over.
void ShowPromptAfterExchange(QObject &Window, const QString &Text);
