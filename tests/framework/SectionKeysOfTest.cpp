// A parameter section row's keys made from a section struct's own keys:
// the keys reach the struct the window holds, keep their names, defaults
// and checks, and are made once.
#include "framework/SectionKeysOf.h"

#include <gtest/gtest.h>

namespace SectionKeysOfTest {
namespace {

struct TProgramme {
  QString Name;
  int Count = 0;
};
struct TWindow {
  int Own = 0;
  TProgramme Programme;
};

const TParameterKeys<TProgramme> &ProgrammeKeys() {
  static const TParameterKeys<TProgramme> keys{{"Name", &TProgramme::Name}, {"Count", &TProgramme::Count, 7}};
  return keys;
}

TEST(SectionKeysOf, ReachesTheSectionTheWindowHoldsAndIsMadeOnce) {
  const TParameterKeys<TWindow> &(*rowKeys)() = SectionKeysOf<&TWindow::Programme, ProgrammeKeys>;
  const TParameterKeys<TWindow> &keys = rowKeys();
  EXPECT_EQ(&keys, &rowKeys());
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Key, QStringLiteral("Name"));
  EXPECT_EQ(keys[1].Key, QStringLiteral("Count"));
  EXPECT_EQ(std::get<int>(keys[1].Default), 7);
  EXPECT_FALSE(keys[1].Check(QStringLiteral("x")).isEmpty());

  TWindow window;
  *std::get<QString *>(keys[0].Field(window)) = QStringLiteral("Winter");
  *std::get<int *>(keys[1].Field(window)) = 3;
  EXPECT_EQ(window.Programme.Name, QStringLiteral("Winter"));
  EXPECT_EQ(window.Programme.Count, 3);
  EXPECT_EQ(window.Own, 0);
}

} // namespace
} // namespace SectionKeysOfTest
