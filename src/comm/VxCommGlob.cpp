#include "comm/VxCommGlob.h"

#include "comm/VxCommThreads.h"

#include <QMetaObject>

#include <utility>

bool TVxNotifyWindow::PostDataMessage() {
  // Queued to the window's thread; dropped by Qt if the window is gone by then.
  return QMetaObject::invokeMethod(this, [this] { DataMessage(); }, Qt::QueuedConnection);
}

TVxThreadGlobal::TVxThreadGlobal() {
  ReadStop.AttachWaker(&ReadStopHandle);
  WriteStop.AttachWaker(&WriteMessages);
}

TVxThreadGlobal::~TVxThreadGlobal() {
  StopReadThread();
  StopWriteThread();
  Connection = nullptr;
}

bool TVxThreadGlobal::PushRead(const TVxThreadData &item) {
  TVxNotifyWindow *window = NotifyWindow;
  if (!window) return false;
  {
    const QMutexLocker lock(&lock_);
    readQueue_.push_back(item);
    // Looked at under the lock, so an item is either taken by the owner's
    // release of the hold or announced here.
    if (readsHeld_) {
      ++unannounced_;
      return true;
    }
  }
  const bool posted = window->PostDataMessage();
  if (!posted) {
    // The reader is the only producer, so the last item is the one just added.
    const QMutexLocker lock(&lock_);
    readQueue_.pop_back();
  }
  return posted;
}

void TVxThreadGlobal::HoldReads() {
  const QMutexLocker lock(&lock_);
  readsHeld_ = true;
}

int TVxThreadGlobal::ReleaseReads() {
  const QMutexLocker lock(&lock_);
  readsHeld_ = false;
  return std::exchange(unannounced_, 0);
}

bool TVxThreadGlobal::PushWrite(const TVxThreadData &item) {
  if (!WriteThread) return false;
  // Counted before the writer can see the item, so its WriteDone never
  // brings the count below zero.
  writesPending_.fetch_add(1, std::memory_order_relaxed);
  {
    const QMutexLocker lock(&lock_);
    writeQueue_.push_back(item);
  }
  WriteMessages.Post();
  return true;
}

bool TVxThreadGlobal::PopRead(TVxThreadData &item) {
  const QMutexLocker lock(&lock_);
  if (readQueue_.empty()) return false;
  item = std::move(readQueue_.front());
  readQueue_.pop_front();
  return true;
}

bool TVxThreadGlobal::PopWrite(TVxThreadData &item) {
  const QMutexLocker lock(&lock_);
  if (writeQueue_.empty()) return false;
  item = std::move(writeQueue_.front());
  writeQueue_.pop_front();
  return true;
}

void TVxThreadGlobal::ClearReadQueue() {
  const QMutexLocker lock(&lock_);
  readQueue_.clear();
  readsHeld_ = false;
  unannounced_ = 0;
}

void TVxThreadGlobal::ClearWriteQueue() {
  const QMutexLocker lock(&lock_);
  writeQueue_.clear();
  writesPending_.store(0);
}

void TVxThreadGlobal::StopReadThread() {
  if (!ReadThread) return;
  ReadStop.Set();
  ReadThread->Join();
  ReadThread.reset();
}

void TVxThreadGlobal::StopWriteThread() {
  if (!WriteThread) return;
  WriteStop.Set();
  WriteThread->Join();
  WriteThread.reset();
}
