#pragma once
// The tariff-energy pages of both families with tariffs, built once over
// the family's adapter (TariffEnergy.h): the current month's energy per
// tariff with the maximum demands and their stamps, or the prior month's
// energy alone. The page keeps no values: the UI frame hands it the blocks
// the window named (the family's page row routes them), and it writes the
// family's texts into its labels; a block of another start or length
// changes nothing. A click on an energy cell presets that value; a Clear
// button resets one tariff's maximum demands; Save writes the tables as
// text, CSV or a workbook. The cells and the Clear buttons work only while
// the connection polls; Save always.
#include "families/tou/TariffEnergy.h"
#include "framework/ListExport.h"
#include "framework/PageFrame.h"

class QLabel;
class QPushButton;

class TTariffEnergyPage : public TPageFrame {
  Q_OBJECT
public:
  TTariffEnergyPage(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family, TTariffMonth Month);

  const TTariffEnergyFamily &Family() const { return family_; }
  TTariffMonth Month() const { return month_; }

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;

  // The tables as the page shows them, for a file: per table a heading
  // (the group's caption in round brackets, then the tariffs) and a row per
  // quantity, its caption and the five cells' texts; an empty row between
  // the energy and the demand table. The demand stamps are not written.
  TExportRows ExportRows() const;

  // What a click on the energy label of Tag does: the password gate, the
  // question starting from the shown value, the write and the block's read-back.
  void PresetEnergy(QLabel *Cell);
  // The password gate, the question, then tariff t's reset and the demand read-back.
  void ClearDemand(int Tariff);

private:
  void BuildEnergyTable(class QVBoxLayout *Content);
  void BuildDemandTable(class QVBoxLayout *Content);
  QString LabelText(const QString &Name) const;
  void SetLabelText(const QString &Name, const QString &Text);

  const TTariffEnergyFamily &family_;
  TTariffMonth month_;
  QList<QLabel *> energyCells_;
  QList<QPushButton *> clearButtons_;
};
