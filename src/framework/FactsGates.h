#pragma once
// Facts predicates of a declaration's rows (TFactsWhen) said as data: the
// firmware versions a row holds for and a fact it needs, in place of a
// predicate function per row. A version is a text compared as text ("1.40"
// < "2.01" < "2.10"); an empty version (the identity not read yet) is below
// every version, so a row that holds only from a version does not hold
// before the identity came, and a row that holds below a version does.
//   using TVQGate = TVersionGate<TKelvroVQFacts, &TKelvroVQFacts::FirmwareVersion>;
//   .When = TVQGate{.From = "2.01", .Below = "2.21"}
#include "framework/FamilyDescriptor.h"

#include <QString>

// Whether Version is Gate or later; an empty Version is below every gate.
inline bool VersionAtLeast(const QString &Version, const QString &Gate) {
  return !Version.isEmpty() && Version >= Gate;
}

// A row's facts predicate on the facts type F, whose field Version holds
// the firmware version: the row holds from From on ("": from any version),
// below Below ("": to any version), and, when named, while the fact Unless
// is false and the fact Only is true.
template <class F, QString F::*Version> struct TVersionGate {
  QString From;
  QString Below;
  bool F::*Unless = nullptr;
  bool F::*Only = nullptr;

  bool Holds(const F &Facts) const {
    const QString &version = Facts.*Version;
    return (From.isEmpty() || VersionAtLeast(version, From)) && (Below.isEmpty() || !VersionAtLeast(version, Below)) &&
           (!Unless || !(Facts.*Unless)) && (!Only || Facts.*Only);
  }
  operator TFactsWhen() const {
    return TFactsWhen::Of<F>([gate = *this](const F &Facts) { return gate.Holds(Facts); });
  }
};
