#pragma once
// Facts predicates of a declaration's rows (TFactsWhen) said as data: the
// firmware versions a row holds for and a fact it needs, in place of a
// predicate function per row. A version is a text compared as text ("1.40"
// < "2.01" < "2.10"); an empty version (the identity not read yet) is below
// every version, so a row that holds only from a version does not hold
// before the identity came, and a row that holds below a version does.
//   using TVQGate = TVersionGate<TKelvroVQFacts, &TKelvroVQFacts::FirmwareVersion>;
//   .When = TVQGate{.From = "2.01", .Below = "2.21"}
// Naming the facts' model index too (Model), a gate holds only on its
// Models; TAnyGate holds where any of its gates holds:
//   using TVQGate = TVersionGate<TKelvroVQFacts, &TKelvroVQFacts::FirmwareVersion, &TKelvroVQFacts::Model>;
//   TAnyGate<TVQGate>{{{.Models = OnlyModel(vqVQT)}, {.From = "2.01"}}}
#include "framework/FamilyDescriptor.h"

#include <QString>

#include <algorithm>
#include <vector>

// Whether Version is Gate or later; an empty Version is below every gate.
inline bool VersionAtLeast(const QString &Version, const QString &Gate) {
  return !Version.isEmpty() && Version >= Gate;
}

// A row's facts predicate on the facts type F, whose field Version holds
// the firmware version: the row holds from From on ("": from any version),
// below Below ("": to any version), and, when named, while the fact Unless
// is false and the fact Only is true; with Model (the facts' model index)
// named, only on the models of Models.
template <class F, QString F::*Version, int F::*Model = nullptr> struct TVersionGate {
  using TFacts = F;
  QString From;
  QString Below;
  bool F::*Unless = nullptr;
  bool F::*Only = nullptr;
  TModelSet Models = kAllModels;

  bool Holds(const F &Facts) const {
    const QString &version = Facts.*Version;
    return (From.isEmpty() || VersionAtLeast(version, From)) && (Below.isEmpty() || !VersionAtLeast(version, Below)) &&
           (!Unless || !(Facts.*Unless)) && (!Only || Facts.*Only) && OnModel(Facts);
  }
  bool OnModel([[maybe_unused]] const F &Facts) const {
    if constexpr (Model != nullptr) return HasModel(Models, Facts.*Model);
    return true;
  }
  // Called as the predicate it stands for: `KelvroVQWeekdayClock(facts)`.
  bool operator()(const F &Facts) const { return Holds(Facts); }
  operator TFactsWhen() const {
    return TFactsWhen::Of<F>([gate = *this](const F &Facts) { return gate.Holds(Facts); });
  }
};

// Holds where any of Gates holds: a row some models always have and the
// others from a version.
template <class G> struct TAnyGate {
  using F = typename G::TFacts;
  std::vector<G> Gates;

  bool Holds(const F &Facts) const {
    return std::any_of(Gates.begin(), Gates.end(), [&Facts](const G &Gate) { return Gate.Holds(Facts); });
  }
  bool operator()(const F &Facts) const { return Holds(Facts); }
  operator TFactsWhen() const {
    return TFactsWhen::Of<F>([gate = *this](const F &Facts) { return gate.Holds(Facts); });
  }
};
