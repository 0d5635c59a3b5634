/*
 * Declares the digital input page: four state read-outs without a text function, four counters
 * decoded from the last pulse counter reply, and a button that runs the clear command. The states
 * are filled from outside the table and keep their own colours, so only the counter panel is
 * turned blue.
 */
#include "families/sj/frmYJ_DIDO.h"

#include "families/sj/KelvroSJCommands.h"
#include "families/sj/frmYJ_Fields.h"

namespace {

using namespace KelvroSJFields;

// A state: its text and colour come with the discrete inputs, not with a block.
TPageField DIState(int Input) {
  return TPageField{TFieldKind::Readout, QStringLiteral("DI %1:").arg(Input), QStringLiteral("LabelDI%1").arg(Input)};
}

TPageField DICounter(int Input) {
  return ReadoutText<W>(QStringLiteral("DI %1 Counter:").arg(Input), QStringLiteral("LabelDI%1Counter").arg(Input),
                        [Input](const W &w) {
                          const QVector<uint16_t> &words = w.Block(TKelvroSJBlock::PulseCounters);
                          // A counter takes two words: DI 3 starts at word 4 and needs word 5 as
                          // well, and a shorter reply leaves its text empty. The signed cast shows
                          // 0xFFFFFFFF as -1.
                          const int at = 2 * (Input - 1);
                          return at + 1 < words.size() ? QString::number(int32_t(DWordAt(words, at))) : QString();
                        });
}

} // namespace

TFrameYJ_DIDO::TFrameYJ_DIDO(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The states take their own colours.
  ShowValuesInBlue(*this, {QStringLiteral("Panel1")});
}

const TPageTable &TFrameYJ_DIDO::Table() {
  static const TPageTable table{
      .Groups = {Group("Panel20", {DIState(1), DIState(2), DIState(3), DIState(4)}),
                 Group("Panel1", {DICounter(1), DICounter(2), DICounter(3), DICounter(4)})},
      .Buttons = {{QStringLiteral("ButtonClearDICounters"), QStringLiteral("Clear DI Counters"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroSJCommand::ClearDICounters);
                   }}},
      .GroupColumns = 2};
  return table;
}
