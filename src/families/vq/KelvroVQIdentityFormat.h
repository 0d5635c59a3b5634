#pragma once
// The value rules of the VQ's identity and network-module blocks: the
// identity's twelve characters and what they say (the model code, the
// firmware version, how versions compare), and the MAC address's text.
#include <QString>
#include <QVector>

#include <cstdint>

// ---- Identity (0xF000): twelve characters, two to a word, high byte first
inline constexpr int kKelvroVQIdentityCharacters = 12;
QString KelvroVQIdentityText(const QVector<uint16_t> &Values);
// Characters 1 and 2: the model code; 9 to 12: the firmware version.
QString KelvroVQModelCode(const QString &Identity);
QString KelvroVQFirmwareVersion(const QString &Identity);
// A VQ takes "CA", "CD"; a VQD "CB", "CC", "CG", "CH", "CM", "CN"; a VQT
// "CG", "CH"; a VQF "CM", "CN".
bool KelvroVQModelAccepts(int Model, const QString &ModelCode);

// Firmware versions are compared as texts: "1.40" < "2.01" < "2.10"; an
// empty version is below every gate.
bool KelvroVQFirmwareAtLeast(const QString &Version, const QString &Gate);
// Below "2.10" (an empty version too): the clock without the weekday, no
// parity reads on a VQD.
bool KelvroVQOldFirmware(const QString &Version);

// ---- MAC address (0xF060, three words): six hexadecimal pairs, "00-12-34-AB-CD-EF"
QString KelvroVQMacText(const QVector<uint16_t> &Values);
