#pragma once
// The VQ family's two "I/O Modules" settings pages (all four models), one
// page class over the module designators of its position:
//   TFrameYQ_IOModules1Settings  ZEM-DQ1A, ZEM-DQ2A, ZEM-DQ3A (M11_, M21_, M31_)
//   TFrameYQ_IOModules2Settings  ZEM-DQ1B, ZEM-DQ2B, ZEM-DQ3B (M12_, M22_, M32_)
// Each shows all three modules, fitted or not: the DI types and pulse
// constant of each, the relay type, output mode ("Latch", "Momentary") and
// on time of ZEM-DQ1x and ZEM-DQ3x, the digital outputs and the two analog
// outputs' sources and type of ZEM-DQ2x, the analog-input type of ZEM-DQ3x.
// The AO and AI types are disabled below firmware "1.40" (still loaded and
// saved). "Update Device" sends the page's modules through their writer.
#include "framework/TablePage.h"

class TFrameYQ_IOModulesSettings : public TTablePage {
  Q_OBJECT
public:
  // Column 0: the x1 modules, 1: the x2 modules.
  TFrameYQ_IOModulesSettings(TFormDeviceUI *AOwner, int Column);
  static const TPageTable &Table(int Column);
};

class TFrameYQ_IOModules1Settings : public TFrameYQ_IOModulesSettings {
  Q_OBJECT
public:
  explicit TFrameYQ_IOModules1Settings(TFormDeviceUI *AOwner) : TFrameYQ_IOModulesSettings(AOwner, 0) {}
};

class TFrameYQ_IOModules2Settings : public TFrameYQ_IOModulesSettings {
  Q_OBJECT
public:
  explicit TFrameYQ_IOModules2Settings(TFormDeviceUI *AOwner) : TFrameYQ_IOModulesSettings(AOwner, 1) {}
};
