#pragma once
// The connection list as the connection test walks it: row names, the status
// each row's last test left, and the test itself. The Connection Manager
// holds the rows; TConnectionRowsOf presents it (or any list with the same
// operations) without this layer knowing it.
//   TConnectionRowsOf rows(*PortManager);
//   TFormTestConnnetion test(this, rows);
#include <QString>

class TConnectionRows {
public:
  virtual ~TConnectionRows() = default;

  virtual int RowCount() const = 0;
  virtual QString RowName(int Index) const = 0;
  // Empty while the connection has not been tested since it was configured.
  virtual QString RowStatus(int Index) const = 0;
  // Opens the connection once and records the outcome as the row's status;
  // a failure is shown to the user by the test itself.
  virtual void TestPort(int Index) = 0;
};

// Manager: RowCount(), Row(i) with Name and Status, TestPort(i).
template <class Manager> class TConnectionRowsOf final : public TConnectionRows {
public:
  explicit TConnectionRowsOf(Manager &Rows) : rows_(Rows) {}

  int RowCount() const override { return rows_.RowCount(); }
  QString RowName(int Index) const override { return rows_.Row(Index).Name; }
  QString RowStatus(int Index) const override { return rows_.Row(Index).Status; }
  void TestPort(int Index) override { rows_.TestPort(Index); }

private:
  Manager &rows_;
};
