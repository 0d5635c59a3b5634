/*
 * Tracks the current refusal collector in one shared pointer. Each collector or pause saves the
 * previous pointer and its destructor restores it, so their lifetimes must nest strictly.
 */
#include "framework/SettingRefusals.h"

namespace {
// The one living now (nullptr: none, or paused).
TSettingRefusals *current = nullptr;
} // namespace

TSettingRefusals::TSettingRefusals() : outer_(current) { current = this; }

TSettingRefusals::~TSettingRefusals() { current = outer_; }

bool TSettingRefusals::Note(const QString &Key, const QString &Reason) {
  // False tells the caller that nothing was recorded.
  if (!current || Key.isEmpty()) return false;
  current->refusals_.push_back({Key, Reason});
  return true;
}

TSettingRefusals::TPause::TPause() : paused_(current) { current = nullptr; }

TSettingRefusals::TPause::~TPause() { current = paused_; }
