#pragma once
// The VQ family's "Device Information" page (all four models): the model
// code and name, the hardware and software versions, the default frequency,
// the serial number (from firmware "1.40") and the expansion modules fitted,
// one row per slot with its type and versions. It has no commands.
#include "framework/TablePage.h"

#include <QStringList>
#include <QVector>

#include <cstdint>

class TMaxMinList;

class TFrameYQ_MeterInfo : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_MeterInfo(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // Eight rows: the I/O module slots 0 to 5, the network and field-bus modules 6 and 7.
  TMaxMinList *ListViewModule = nullptr;

  // The read-outs anew, and the module rows from the module block.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  // "CA1A (Kelvro VQ 1A)": the identity's characters 1 to 4, then the model name.
  static QString DeviceNameText(const QString &Identity);
  // Row Entry of the module block: type ("A0 (ZEM-DQ1A)", or "" for an
  // empty slot), hardware and software version ("1.00").
  static QStringList ModuleRow(const QVector<uint16_t> &Modules, int Entry);
  // The serial number's 32 characters from firmware "1.40", else "".
  static QString SerialNumberText(const QVector<uint16_t> &Serial, const QString &Firmware);
};
