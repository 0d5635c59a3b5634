/*
 * Turns raw identity and network words into text and answers questions about that text. The model
 * code and firmware version are cut from the identity string, so it must be built first.
 */
#include "families/vq/KelvroVQIdentityFormat.h"

#include "families/vq/KelvroVQRegisters.h"
#include "framework/FactsGates.h"
#include "framework/RegisterWords.h"

#include <QStringList>

QString KelvroVQIdentityText(const QVector<uint16_t> &Values) {
  return RegisterCharacters(Values, 0, kKelvroVQIdentityCharacters);
}

QString KelvroVQModelCode(const QString &Identity) { return Identity.left(2); }

// Position 8 counts from zero, so "CB" plus six characters plus "1.40" gives "1.40"; an identity
// of eight characters or fewer gives an empty version.
QString KelvroVQFirmwareVersion(const QString &Identity) { return Identity.mid(8, 4); }

bool KelvroVQModelAccepts(int Model, const QString &ModelCode) {
  static const QStringList codes[kKelvroVQModels]{
      {QStringLiteral("CA"), QStringLiteral("CD")},
      {QStringLiteral("CB"), QStringLiteral("CC"), QStringLiteral("CG"), QStringLiteral("CH"), QStringLiteral("CM"),
       QStringLiteral("CN")},
      {QStringLiteral("CG"), QStringLiteral("CH")},
      {QStringLiteral("CM"), QStringLiteral("CN")},
  };
  // The range test must come first, because Model indexes the array directly.
  return Model >= 0 && Model < kKelvroVQModels && codes[Model].contains(ModelCode);
}

bool KelvroVQFirmwareAtLeast(const QString &Version, const QString &Gate) { return VersionAtLeast(Version, Gate); }

bool KelvroVQOldFirmware(const QString &Version) { return !VersionAtLeast(Version, kKelvroVQFirmware210); }

QString KelvroVQMacText(const QVector<uint16_t> &Values) {
  QStringList pairs;
  // Zero padding keeps each byte at two digits: 0x0012 gives "00" and "12".
  for (const uint16_t word : Values)
    pairs << QStringLiteral("%1").arg(word >> 8, 2, 16, QLatin1Char('0')).toUpper()
          << QStringLiteral("%1").arg(word & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  return pairs.join(QLatin1Char('-'));
}
