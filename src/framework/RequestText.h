#pragma once
// A request as a window queues it: its text, and whether it goes exactly as
// written (its address byte kept: a broadcast, a read at unit 254) instead
// of to the window's device.
#include <QString>

struct TFamilyRequestText {
  QString Text;
  bool SendAsWritten = false;
  bool operator==(const TFamilyRequestText &) const = default;
};
