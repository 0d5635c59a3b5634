#pragma once
// The three layouts of the -X family's energy pages, each value an unsigned
// register pair (high word first) of tenths of a unit:
//   real-time (18 words): Ep_imp, Ep_exp, Eq_imp, Eq_exp, Ep_total, Ep_net,
//     Eq_total, Eq_net, Es; labels "LabelEp_pos" ... with a suffix for the
//     frozen copy ("LabelEp_pos_frz");
//   tariff totals (50 words): per tariff Sharp, Peak, Valley, Normal, Total
//     (a panel each) Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es; labels "Label" +
//     page prefix + "_" + quantity + "_" + tariff ("LabelMT_Ep_pos_usual");
//   one phase (32 words): per tariff Sharp to Normal Ep_imp, Ep_exp, Eq_imp,
//     Eq_exp, the phase letter after Ep/Eq in names and captions
//     ("LabelUT_EqB_L_valley", "Eq_imp B (Valley)").
// Page prefixes: MT current month, UT prior month, ST cumulative, MTF and STF
// their frozen copies.
#include "families/x/frmYX_ReadoutPage.h"

#include <QChar>
#include <QString>

TXReadoutTable XRealTimeEnergyTable(TKelVroXBlock Block, const QString &Suffix);
TXReadoutTable XTariffTotalsTable(const QString &Prefix, TKelVroXBlock Block);
TXReadoutTable XTariffPhaseTable(const QString &Prefix, QChar Phase, TKelVroXBlock Block);
