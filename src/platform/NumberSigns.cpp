#include "platform/NumberSigns.h"

#include <QMutex>

TNumberSigns NumberSigns(const QLocale &Locale) {
  static QBasicMutex lock;
  // Never destroyed: the locale's shared data may be gone by the time
  // statics are torn down.
  static QLocale *known = nullptr;
  static TNumberSigns signs;
  const QMutexLocker guard(&lock);
  if (!known || Locale != *known) {
    if (!known) known = new QLocale(Locale);
    else *known = Locale;
    signs = {Locale.decimalPoint(), Locale.negativeSign(), Locale.exponential(), Locale.zeroDigit()};
  }
  return signs;
}
