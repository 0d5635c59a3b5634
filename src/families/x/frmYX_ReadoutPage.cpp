/*
 * Builds tables of read-outs that are each bound to one register block, and refreshes a page from
 * them. XReadout wraps a text function so that it fetches its block from the window when asked,
 * and XReadoutTable splits the result into the grid's fields and a map from field name to block.
 * ShowRegisters asks the driver which block a reply is, uses the map to pick the labels to
 * rewrite, then calls BlockShown. Field names are the key throughout, so they must be unique
 * within a table.
 */
#include "families/x/frmYX_ReadoutPage.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/PageControls.h"

#include <QLabel>

#include <limits>

TXReadout XReadout(const QString &Caption, const QString &Name, TKelVroXBlock Block, TXBlockText Text) {
  TPageField field =
      ReadoutText<TFormKelVroXForm>(Caption, Name, [Block, Text = std::move(Text)](const TFormKelVroXForm &w) {
        const QVector<uint16_t> &words = w.Block(Block);
        // The driver keeps a block's words only when they came with its exact
        // count.
        return words.isEmpty() ? QString() : Text(w, words);
      });
  return {std::move(field), Block};
}

TXReadoutTable XReadoutTable(std::vector<TXReadoutGroup> Groups, int GroupColumns) {
  TXReadoutTable table;
  table.Table.GroupColumns = GroupColumns;
  for (TXReadoutGroup &group : Groups) {
    TPageGroup page{group.Caption, group.Name, {}, group.Columns};
    for (TXReadout &readout : group.Readouts) {
      // The name must be copied into the map before the next line moves the field away.
      table.BlockOf.insert(readout.Field.Name, readout.Block);
      page.Fields.push_back(std::move(readout.Field));
    }
    table.Table.Groups.push_back(std::move(page));
  }
  return table;
}

QStringList XReadoutNames(const TXReadoutTable &Table) {
  QStringList names;
  for (const TPageGroup &group : Table.Table.Groups)
    for (const TPageField &field : group.Fields) names << field.Name;
  return names;
}

TEnergyPreset<TKelVroXBlock> XEnergyPresets(const TXReadoutTable &Table, int Page, TKelVroXBlock Block,
                                            TModelSet Models) {
  // The factor 10 stores one decimal, so the upper limit is 4294967295 / 10 = 429496729.5, the
  // largest value that still fits 32 bits.
  static const TScaledQuestion question{SXEnergyPresetCaption, SXEnergyPresetPrompt, SXEnergyPresetSetting, 10,
                                        {0, std::numeric_limits<uint32_t>::max() / 10.0}, true};
  const QStringList labels = XReadoutNames(Table);
  return {.Block = Block, .Counters = int(labels.size()), .Question = question, .Models = Models, .Page = Page,
          .Labels = labels};
}

// The table is kept by reference, not copied, so it must outlive the page; a temporary would leave
// readouts_ dangling.
TYXReadoutPage::TYXReadoutPage(TFormDeviceUI *AOwner, const TXReadoutTable &Table, const QString &ClassName)
    : TTablePage(AOwner, Table.Table), readouts_(Table) {
  setObjectName(ClassName);
  for (const QString &name : Table.BlockOf.keys())
    if (auto *label = ControlAs<QLabel>(name))
      SetLabelColor(label, Qt::blue);
}

void TYXReadoutPage::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto *window = dynamic_cast<const TFormKelVroXForm *>(Window());
  if (!window)
    return;
  // A reply the driver can't assign to a block gives no value, and the page stays unchanged.
  const std::optional<TKelVroXBlock> block = window->Driver().ReplyBlock(StartAddr, Values);
  if (!block)
    return;
  for (const TPageGroup &group : Table().Groups)
    for (const TPageField &field : group.Fields) {
      // A name missing from the map yields -1 in place of a real block, so its field is skipped.
      if (readouts_.BlockOf.value(field.Name, TKelVroXBlock(-1)) != *block)
        continue;
      if (auto *label = ControlAs<QLabel>(field.Name))
        label->setText(field.Access.Get(*window) + field.UnitText);
    }
  BlockShown(*block);
}

void TYXReadoutPage::BlockShown(TKelVroXBlock) {}
