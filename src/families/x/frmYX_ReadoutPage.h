#pragma once
// The -X family's readings pages that are grids of read-outs (energy,
// voltage eligibility, THD, sequence, device information, system status).
// Each read-out shows the words of one block: when the window hands the page
// on show a block its row routes there (ShowRegisters), the page writes the
// read-outs of that block only, from the words as they arrived, and leaves
// the others as they were; so no value on a page is made of an older block,
// and a page built anew shows its empty labels until its blocks come. Value
// labels are blue.
#include "families/x/KelVroXRegisters.h"
#include "framework/FamilyDescriptor.h"
#include "framework/TablePage.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

class TFormKelVroXForm;

// The text of a read-out from its block's words (the window gives the ratios).
using TXBlockText = std::function<QString(const TFormKelVroXForm &Window, const QVector<uint16_t> &Words)>;

struct TXReadout {
  TPageField Field;
  TKelVroXBlock Block;
};

// A read-out of Block, captioned Caption and named Name, showing Text of the
// block's words.
TXReadout XReadout(const QString &Caption, const QString &Name, TKelVroXBlock Block, TXBlockText Text);

struct TXReadoutGroup {
  QString Caption;
  QString Name;
  std::vector<TXReadout> Readouts;
  int Columns = 1;
};

// A page's table and the block each read-out shows.
struct TXReadoutTable {
  TPageTable Table;
  QHash<QString, TKelVroXBlock> BlockOf;
};
TXReadoutTable XReadoutTable(std::vector<TXReadoutGroup> Groups, int GroupColumns = 1);
// The names of the table's read-outs, in table order (the value labels of
// an energy page, each of which presets its counter when clicked).
QStringList XReadoutNames(const TXReadoutTable &Table);
// An energy page's preset row (Page of the declaration, on Models): its
// read-outs are the counters from Block's start in table order, a click on
// one asks the counter's new value: an unsigned 32-bit count of 0.1 kWh
// (kvarh, kVAh), a negative preset or one beyond the registers refused,
// never wrapped; the unit may be typed after the number.
TEnergyPreset<TKelVroXBlock> XEnergyPresets(const TXReadoutTable &Table, int Page, TKelVroXBlock Block,
                                            TModelSet Models);

class TYXReadoutPage : public TTablePage {
  Q_OBJECT
public:
  // ClassName: the page's class, its object name.
  TYXReadoutPage(TFormDeviceUI *AOwner, const TXReadoutTable &Table, const QString &ClassName);

  // The read-outs of the reply's block, from its words.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  // After the read-outs of Block were written: a page that colours its labels
  // by their text.
  virtual void BlockShown(TKelVroXBlock Block);

private:
  const TXReadoutTable &readouts_;
};
