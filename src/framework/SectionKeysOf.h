#pragma once
// The keys Keys() of the section struct at Section as keys of the window,
// made once: a parameter section row's keys, as the declaration names them
// (`{"KelvroVQT", kAllModels, SectionKeysOf<&W::Tou, TouParameterKeys>}`).
// Family-neutral.
#include "framework/ParameterKeys.h"

template <auto Section, auto Keys> const auto &SectionKeysOf() {
  static const auto keys = SectionKeys(Section, Keys());
  return keys;
}
