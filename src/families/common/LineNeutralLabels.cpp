/*
 * Builds two lists of label names, each once on first use, and returns them by reference.
 */
#include "families/common/LineNeutralLabels.h"

const QStringList &LineNeutralLabels() {
  static const QStringList names{
      QStringLiteral("LabelVa"),  QStringLiteral("LabelVb"),  QStringLiteral("LabelVc"),  QStringLiteral("LabelVnavg"),
      QStringLiteral("LabelPa"),  QStringLiteral("LabelPb"),  QStringLiteral("LabelPc"),  QStringLiteral("LabelQa"),
      QStringLiteral("LabelQb"),  QStringLiteral("LabelQc"),  QStringLiteral("LabelSa"),  QStringLiteral("LabelSb"),
      QStringLiteral("LabelSc"),  QStringLiteral("LabelPFa"), QStringLiteral("LabelPFb"), QStringLiteral("LabelPFc"),
      QStringLiteral("LabelIn")};
  return names;
}

const QStringList &LineNeutralFloatLabels() {
  // Derived from LineNeutralLabels in the same order, so a name added there appears here too:
  // "LabelVa" becomes "LabelVa_float".
  static const QStringList names = [] {
    QStringList suffixed;
    for (const QString &name : LineNeutralLabels()) suffixed << name + QStringLiteral("_float");
    return suffixed;
  }();
  return names;
}
