#pragma once
// A request as a window queues it: its text, whether it goes exactly as
// written (its address byte kept: a broadcast, a read at unit 254) instead
// of to the window's device, and the write a user asked for that queued it
// (WriteOrigin.h; none for the reads of pages, read plans and polling).
#include <QString>

#include <memory>

struct TWriteOrigin;

struct TFamilyRequestText {
  QString Text;
  bool SendAsWritten = false;
  std::shared_ptr<const TWriteOrigin> Origin;
  bool operator==(const TFamilyRequestText &) const = default;
};
