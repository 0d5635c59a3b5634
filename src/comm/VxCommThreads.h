#pragma once
// The reader and writer threads of a transport. The reader waits for its go
// signal, then waits for input on the connection (or a stop), queues what came
// and posts it to the UI thread as it arrives; the writer writes one queued
// frame per message it is posted and, when the reader waits to be told,
// tells it that a reply may come. Either one ending stops the other. The owner starts
// them with Resume and ends them through TVxThreadGlobal::Stop*Thread, which
// joins them: a thread object is never destroyed while its thread runs.
#include "comm/VxCommGlob.h"

#include <atomic>
#include <exception>
#include <thread>

class TVxBaseThread {
public:
  // Throws EVxCommThreadError without shared state.
  explicit TVxBaseThread(TVxThreadGlobal *global);
  virtual ~TVxBaseThread() = default;
  TVxBaseThread(const TVxBaseThread &) = delete;
  TVxBaseThread &operator=(const TVxBaseThread &) = delete;

  // Starts the thread (made suspended).
  void Resume();
  void Join();
  // The loop has ended, or has been told to end.
  virtual bool Stopped() const = 0;

protected:
  virtual void Execute() = 0;
  // Reports a failed I/O step; the loop goes on.
  void DoError(const std::exception &error) const;
  // The connection of the shared state; throws EVxCommTcpThreadError without one.
  TcpConnection &Connection() const;

  TVxThreadGlobal &Global() const { return *global_; }
  bool Finished() const { return finished_; }

  TVxThreadData Item;

private:
  TVxThreadGlobal *global_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

class TVxReadThread : public TVxBaseThread {
public:
  explicit TVxReadThread(TVxThreadGlobal *global);
  bool Stopped() const override;

protected:
  void Execute() override;
  // Waits up to waitMs for input or a stop and reads into Item.Data (empty:
  // nothing came); false when reading cannot go on.
  virtual bool DoIO(int waitMs) = 0;

private:
  bool ReadOnce(int waitMs);
  // Reads as input comes until a stop; false when reading cannot go on.
  bool ReadUntilStopped();
};

class TVxWriteThread : public TVxBaseThread {
public:
  explicit TVxWriteThread(TVxThreadGlobal *global);
  bool Stopped() const override;

protected:
  void Execute() override;
  // Writes Item.Data; false when writing cannot go on.
  virtual bool DoIO() = 0;

private:
  bool WriteOnce();
};

class TVxTcpReadThread final : public TVxReadThread {
public:
  using TVxReadThread::TVxReadThread;

protected:
  bool DoIO(int waitMs) override;
};

class TVxTcpWriteThread final : public TVxWriteThread {
public:
  using TVxWriteThread::TVxWriteThread;

protected:
  bool DoIO() override;
};
