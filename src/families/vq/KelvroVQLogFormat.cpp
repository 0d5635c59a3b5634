#include "families/vq/KelvroVQLogFormat.h"

#include <iterator>

namespace KelvroVQ {

namespace {

const QString SUnknownModule = QStringLiteral("??");
const QString kSoeModules[] = {QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                               QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};

} // namespace

QString MaxMinValueText(int Row, uint16_t Raw, const TKelvroVQContext &Context) {
  if (Row <= 5) return FormatVoltage(Raw, Context);
  if (Row <= 8) return FormatCurrent(Raw, Context);
  switch (Row) {
  case 9:
  case 14: return FormatActivePower(Raw, Context);
  case 10:
  case 15: return FormatReactivePower(Raw, Context);
  case 11:
  case 16: return FormatApparentPower(Raw, Context);
  case 12: return FormatPowerFactor(Raw);
  case 13: return FormatFrequency(Raw);
  case 17:
  case 18: return FormatUnbalance(Raw);
  default: return FormatHarmonicPercent(Raw);
  }
}

QString SoeModuleText(uint16_t Module) {
  return Module >= 1 && Module <= std::size(kSoeModules) ? kSoeModules[Module - 1] : SUnknownModule;
}

QString LogPointerText(uint16_t Pointer, int Records) { return QString::number(Pointer == 0 ? Records : Pointer); }

} // namespace KelvroVQ
