// The rules device windows share: address substitution, the retry rule and
// its counters, the caption and the logging interval.
#include "comm/DeviceWindow.h"
#include "framework/DeviceRequestRules.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
  const char *request;
  // An int, so that a failing case prints the address as a number; a uint8_t would be streamed as
  // a character.
  int address;
  const char *sent;
};

// Addresses 1 to 247 (F7) are replaced by the device's own, written as two hex digits: 17 becomes
// 11. First bytes of 00 and from F8 up stay as they are, and so does a text without a readable
// address.
TEST(SubstituteAddress, TakesTheDeviceAddressOnlyForUnicastTexts) {
  const AddressCase cases[] = {
      {"01,03,01,00,00,0D", 17, "11,03,01,00,00,0D"},
      {"01,03,01,00,00,0D", 247, "F7,03,01,00,00,0D"},
      {"01,03,01,00,00,0D", 1, "01,03,01,00,00,0D"},
      {"F7,03,01,00,00,0D", 5, "05,03,01,00,00,0D"}, // 247 is still a unicast address
      {"00,06,00,20,00,07", 17, "00,06,00,20,00,07"}, // broadcast
      {"F8,03,01,00,00,01", 17, "F8,03,01,00,00,01"},
      {"FE,03,01,00,00,0D", 17, "FE,03,01,00,00,0D"},
      {"FF,03,01,00,00,0D", 17, "FF,03,01,00,00,0D"},
      {"zz,03,01,00,00,0D", 17, "zz,03,01,00,00,0D"}, // not a number: reads as 0
      {"", 17, ""},
  };
  for (const AddressCase &c : cases)
    EXPECT_EQ(SubstituteAddress(QString::fromLatin1(c.request), uint8_t(c.address)), QString::fromLatin1(c.sent))
        << c.request << " to " << c.address;
  // One NUL character is neither an empty text nor a number, so it is a case apart from the empty
  // one in the table. It must come back unchanged.
  const QString nullQuery(QChar('\0'));
  EXPECT_EQ(SubstituteAddress(nullQuery, 17), nullQuery);
}

struct RetryCase {
  const char *name;
  bool failed;
  const char *request;
  // One of the rk values. It decides whether a dropped request also counts as lost in the logging
  // cycle.
  int kind;
  // Failures counted before this exchange: 0 for a first sending, 3 for the last one allowed.
  int retryBefore;
  TRetryOutcome outcome;
  int retryAfter;
  int status;     // from csUnknown
  int lostData;   // added
  int lostInCycle; // added
};

// A failed read is requeued while the count before it is below 3, and the count goes up by one. At
// 3 it is dropped and the count returns to 0. Writes 05 and 10 are dropped whatever the count, as
// the case starting at 2 shows.
TEST(ApplyRetryRule, DecidesRequeueOrDropAndCounts) {
  const RetryCase cases[] = {
      {"success", false, "01,03,01,00,00,04", rkOneShot, 2, TRetryOutcome::Answered, 0, csNormal, 0, 0},
      {"first failure", true, "01,03,01,00,00,04", rkOneShot, 0, TRetryOutcome::Requeue, 1, csUnknown, 0, 0},
      {"third failure", true, "01,03,01,00,00,04", rkCyclic, 2, TRetryOutcome::Requeue, 3, csUnknown, 0, 0},
      {"fourth failure", true, "01,03,01,00,00,04", rkOneShot, 3, TRetryOutcome::Dropped, 0, csFailure, 1, 0},
      {"fourth logging failure", true, "01,03,03,00,00,02", rkLogging, 3, TRetryOutcome::Dropped, 0, csFailure, 1, 1},
      {"write 10 at address 16", true, "10,10,02,00,00,01,02,00,05", rkOneShot, 0, TRetryOutcome::Dropped, 0,
       csFailure, 1, 0},
      {"write 05 at address 5", true, "05,05,00,04,FF,00", rkOneShot, 2, TRetryOutcome::Dropped, 0, csFailure, 1, 0},
      {"maker's write 6A is retried", true, "01,6A,00,04,00,01,02,00,01", rkOneShot, 0, TRetryOutcome::Requeue, 1,
       csUnknown, 0, 0},
      {"maker's write B0 is retried", true, "01,B0,00,04,00,01,02,00,01", rkOneShot, 0, TRetryOutcome::Requeue, 1,
       csUnknown, 0, 0},
  };
  for (const RetryCase &c : cases) {
    // Each case starts from fresh counters, so the lost counts read afterwards are exactly what
    // this one call added.
    int retry = c.retryBefore, status = csUnknown, lostData = 0, lost = 0;
    // The last argument gives the rule access to the four locals, which it updates in place; the
    // outcome itself is the return value.
    const TRetryOutcome outcome =
        ApplyRetryRule(c.failed, QString::fromLatin1(c.request), c.kind, {retry, status, lostData, lost});
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(retry, c.retryAfter) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(lostData, c.lostData) << c.name;
    EXPECT_EQ(lost, c.lostInCycle) << c.name;
  }
}

struct CaptionCase {
  const char *name;
  const char *memo;
  // Null becomes an empty text in the call, so the separate attached flag is what leaves the
  // connection and its comma out.
  const char *connection; // nullptr: not attached
  int address;
  bool monEnabled;
  bool mismatch;
  // The caption before the call. Text after its marks is carried over, while its old address,
  // connection and marks are replaced.
  const char *oldCaption;
  const char *caption;
};

// The star stands for logging and the question mark for a mismatch, in that order after the
// brackets. Building from a caption that already has them must not double them, since the window
// rebuilds its caption from the one it shows.
TEST(BuildCaptionText, BuildsDescriptionConnectionAddressAndMarks) {
  const CaptionCase cases[] = {
      {"both marks", "Boiler", "COM3", 5, true, true, "", "Boiler (COM3,5) *?"},
      {"rebuilt from itself", "Boiler", "COM3", 5, true, true, "Boiler (COM3,5) *?", "Boiler (COM3,5) *?"},
      {"marks cleared", "Boiler", "COM3", 5, false, false, "Boiler (COM3,5) *?", "Boiler (COM3,5)"},
      {"mismatch only", "Boiler", "COM3", 5, false, true, "Boiler (COM3,5) *", "Boiler (COM3,5) ?"},
      {"logging only", "Feeder 3", "COM1", 5, true, false, "Feeder 3 (COM1,5)", "Feeder 3 (COM1,5) *"},
      {"not attached", "Feeder 3", nullptr, 5, false, false, "Feeder 3 (COM1,5)", "Feeder 3 (5)"},
      {"new address", "Feeder 3", "LAN", 17, false, false, "Feeder 3 (LAN,1)", "Feeder 3 (LAN,17)"},
      {"text after the marks is kept", "Pump", "COM2", 9, true, false, "Pump (COM2,9) * east", "Pump (COM2,9) * east"},
  };
  for (const CaptionCase &c : cases) {
    const QString caption =
        BuildCaptionText(QString::fromLatin1(c.memo), QString::fromLatin1(c.connection), c.connection != nullptr,
                         uint8_t(c.address), c.monEnabled, c.mismatch, QString::fromLatin1(c.oldCaption));
    EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.name;
  }
}

// Minutes are multiplied by 60, so 1440 gives 86400, a whole day. The floor of two seconds applies
// after that, which is why 0 minutes also gives 2.
TEST(LogIntervalSecondsFor, IsMinutesOrSecondsAndAtLeastTwo) {
  const struct {
    int interval;
    bool seconds;
    int expected;
  } cases[] = {{1, true, 2}, {0, true, 2}, {2, true, 2}, {30, true, 30}, {1, false, 60}, {1440, false, 86400},
               {0, false, 2}};
  for (const auto &c : cases)
    EXPECT_EQ(LogIntervalSecondsFor(c.interval, c.seconds), c.expected) << c.interval << (c.seconds ? " s" : " min");
}

} // namespace
