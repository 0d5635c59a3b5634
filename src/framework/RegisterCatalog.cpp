/*
 * Lays the declared runs out twice, as groups in list order and as a hash from register to name,
 * and answers lookups from these. Entry and ListEntries write an entry's text, and EntryRegister
 * takes it apart again, checking the name against the same hash. Both tables are filled in the
 * constructor, and the lookups only read them.
 */
#include "framework/RegisterCatalog.h"

QStringList NumberedNames(const QString &Pattern, int First, int Last, const std::function<QString(int)> &Number) {
  QStringList names;
  for (int n = First; n <= Last; ++n) names << Pattern.arg(Number ? Number(n) : QString::number(n));
  return names;
}

TRegisterCatalog::TRegisterCatalog(const QStringList &GroupTexts, const QVector<TRegisterRun> &Runs)
    : groupTexts_(GroupTexts), groups_(GroupTexts.size()) {
  for (const TRegisterRun &run : Runs)
    for (int k = 0; k < run.Names.size(); ++k) {
      // First 0x4000 and Step 2 put the third name at 0x4004. Group must be an index into
      // GroupTexts, as it is not checked here. A register named twice stays listed twice, but the
      // hash keeps the later name.
      const TNamedRegister parameter{run.Names[k], uint16_t(run.First + k * run.Step)};
      groups_[run.Group].append(parameter);
      names_.insert(parameter.Register, parameter.Name);
    }
}

const QVector<TNamedRegister> &TRegisterCatalog::Group(int Group) const {
  // Static, so the reference returned for an unknown group stays valid.
  static const QVector<TNamedRegister> none;
  return Group >= 0 && Group < groups_.size() ? groups_[Group] : none;
}

uint16_t TRegisterCatalog::RegisterOf(int Group, int Item) const {
  const QVector<TNamedRegister> &group = this->Group(Group);
  return Item >= 0 && Item < group.size() ? group[Item].Register : 0;
}

QString TRegisterCatalog::NameOf(uint16_t Register) const { return names_.value(Register); }

namespace {
// "4002: " of register 0x4002, the start of its entry.
QString EntryNumber(uint16_t Register) {
  return QStringLiteral("%1: ").arg(Register, 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString TRegisterCatalog::Entry(uint16_t Register) const {
  const QString name = Register == 0 ? QString() : NameOf(Register);
  if (name.isEmpty()) return {};
  return EntryNumber(Register) + name;
}

std::optional<uint16_t> TRegisterCatalog::EntryRegister(const QString &Entry) const {
  const qsizetype colon = Entry.indexOf(QStringLiteral(": "));
  if (colon < 0) return std::nullopt;
  bool ok = false;
  const uint16_t reg = uint16_t(Entry.left(colon).toUInt(&ok, 16));
  // The split is at the first ": ", so a name may itself contain one. Comparing the whole name
  // also rejects text that merely starts with a hex number.
  if (!ok || NameOf(reg) != Entry.mid(colon + 2)) return std::nullopt;
  return reg;
}

QStringList TRegisterCatalog::ListEntries(const QVector<uint16_t> &Registers,
                                          const std::function<int(uint16_t)> &Width) const {
  QStringList entries;
  for (qsizetype i = 0; i < Registers.size(); ++i) {
    const uint16_t reg = Registers[i];
    if (reg == 0) continue;
    entries << EntryNumber(reg) + NameOf(reg);
    // Named 0x4002 of width 2 followed by 0x4003 gives one entry; followed by 0x4010 it gives two,
    // so no listed register is lost.
    if (!NameOf(reg).isEmpty() && Width(reg) == 2 && i + 1 < Registers.size() && Registers[i + 1] == uint16_t(reg + 1))
      ++i;
  }
  return entries;
}
