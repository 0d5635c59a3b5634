#pragma once
// The registers a meter can record in a log of its own (a data log's
// parameter list), in the groups a set-up page lists them by, each a name
// and a register. A family declares them as runs of registers a step apart
// (TRegisterRun), named one by one or numbered (NumberedNames); the
// catalogue finds a group's parameters, a register's name, and a list
// entry's register. A list entry is the register as four upper-case hex
// digits, ": " and the name ("4002: Volts AN"); an entry is matched by its
// name, so a name is made here and only here.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

struct TNamedRegister {
  QString Name;
  uint16_t Register = 0;
};

// Names.size() parameters of Group from register First, Step registers
// apart (2 for 32-bit values), in list order.
struct TRegisterRun {
  int Group = 0;
  uint16_t First = 0;
  int Step = 1;
  QStringList Names;
};

// Pattern with "%1" replaced by each number from First to Last, as Number
// writes it (as a plain number when none is given).
QStringList NumberedNames(const QString &Pattern, int First, int Last,
                          const std::function<QString(int)> &Number = {});

class TRegisterCatalog {
public:
  // The groups' texts in group order, and the runs in list order.
  TRegisterCatalog(const QStringList &GroupTexts, const QVector<TRegisterRun> &Runs);

  const QStringList &GroupTexts() const { return groupTexts_; }
  // The parameters of Group in list order; empty for a group it lacks.
  const QVector<TNamedRegister> &Group(int Group) const;
  // The register of item Item of Group; 0 for a group or item it lacks.
  uint16_t RegisterOf(int Group, int Item) const;
  // The name of Register; the empty text for a register it does not name.
  QString NameOf(uint16_t Register) const;
  // The list entry of Register; the empty text for 0 or a register without a name.
  QString Entry(uint16_t Register) const;
  // The register of a list entry whose name is the catalogue's name of that
  // register (the empty name of a register it does not name); none for any
  // other text.
  std::optional<uint16_t> EntryRegister(const QString &Entry) const;
  // The entries of a register list as a meter holds it (a log's list read
  // back), in order: each register but 0, a register Width gives 2 words
  // taking the one after it along when that follows; a register without a
  // name is its number with the empty name ("4001: "), so the entries name
  // every register the list holds.
  QStringList ListEntries(const QVector<uint16_t> &Registers, const std::function<int(uint16_t)> &Width) const;

private:
  QStringList groupTexts_;
  QVector<QVector<TNamedRegister>> groups_;
  QHash<uint16_t, QString> names_;
};
