#pragma once
// What the -X device window hands its UI frame: every function-03 block it
// received, decoded or not, so the page on show can refresh.
#include <QVector>

#include <cstdint>

class TKelVroXFrameView {
public:
  virtual ~TKelVroXFrameView() = default;
  virtual void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) = 0;
};
