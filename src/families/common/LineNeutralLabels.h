#pragma once
// The real-time read-outs that mean nothing on a "2LL" voltage wiring (the
// phase-to-neutral voltages, the per-phase powers and power factors, the
// neutral current), by the object names the real-time pages give them. The
// window greys them while the wiring is line to line.
#include <QStringList>

// "LabelVa", "LabelVb", … "LabelIn" (the classic family's page).
const QStringList &LineNeutralLabels();
// The same with the "_float" suffix of the VQ and -X float pages.
const QStringList &LineNeutralFloatLabels();
