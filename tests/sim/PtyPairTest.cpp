// The pty pair helper that every suite uses to put an RTU master and the
// simulator on one line.
#include "LineClient.h"

#include "support/PtyPair.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(PtyPair, CarriesBytesBothWaysAndOutlivesAClosedEnd) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
  EXPECT_EQ(QFileInfo(pty.linkA()).symLinkTarget(), pty.deviceA());
  EXPECT_TRUE(pty.deviceB().startsWith("/dev/"));
  LineClient a;
  ASSERT_TRUE(a.openRtu(pty.deviceA()));
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    LineClient b;
    ASSERT_TRUE(b.openRtu(pty.linkB()));
    ASSERT_TRUE(a.send("\x01\x02\x03"));
    EXPECT_EQ(b.receive(3).bytes(), QByteArray("\x01\x02\x03"));
    ASSERT_TRUE(b.send("\xfe"));
    EXPECT_EQ(a.receive(1).bytes(), QByteArray("\xfe"));
  }
}

} // namespace
