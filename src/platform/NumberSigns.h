#pragma once
// The signs a locale writes numbers with, asked of the locale once and kept
// while the same locale is passed again. A system locale asks the system for
// each sign every time (and for five of them in every conversion), which
// the program's texts, formatted and read back for every logged value, do
// not need: the system locale does not change while the program runs.
#include <QLocale>
#include <QString>

struct TNumberSigns {
  QString Decimal;
  QString Minus;
  QString Exponential;
  QString Zero;
};

TNumberSigns NumberSigns(const QLocale &Locale);
