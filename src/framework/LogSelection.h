#pragma once
// A log whose records the meter shows only once selected: a write to the
// log's select register (TSelectedRead, TLogWindowRead), then the read of
// the block that shows them. Every read of a retrieval's step depends on
// the selection before it, so the window queues the step for the log
// (TDriverWindow::QueueReadPlan(Plan, Log)). When the meter refuses a
// selection, or its outcome is unknown (no reply, a reply that does not
// acknowledge it), the failure is told once (RefusedWriteReport.h); every
// request of the log still queued is dropped with it (WriteOrigin.h), the
// retrieval running stops (Stopped), and the log is held: no step of it is
// queued, neither a retrieval's nor a page's cyclic selection, until the
// user asks for its records again or opens its page again (Resume).
// The device window holds one per log that selects; its page resumes it.
//   TLogSelection EventSelection{QStringLiteral("the event log")};
//   window.EventSelection.Resume();
//   window.QueueReadPlan(reads.EventWindow.Requests({first, count}), window.EventSelection);
#include <QString>

#include <functional>
#include <utility>

class TLogSelection {
public:
  explicit TLogSelection(QString Name) : Log(std::move(Name)) {}

  // The log as a message names it ("the event log", "Data Log 1").
  QString Log;
  // Stops the log's retrieval running, if any (its counts, its page's
  // controls); set by its page as it opens.
  std::function<void()> Stopped;

  // A selection failed: nothing of the log goes out until it resumes.
  bool Held() const { return held_; }
  // The user asks for the log's records again, or opens its page, or a new connection starts.
  void Resume() { held_ = false; }
  // A selection of the log was refused or not acknowledged: the log is
  // held and its retrieval stopped.
  void Fail() {
    held_ = true;
    if (Stopped) Stopped();
  }

private:
  bool held_ = false;
};
