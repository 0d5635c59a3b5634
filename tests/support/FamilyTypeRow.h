#pragma once
// The registry row of a framework family's window class TForm and model
// Model, as the window factory hands it to the window: a test that builds
// a window itself passes it so the window answers from its row (address
// register, log facts, type name) as one built from the registry does.
#include "families/FamilyRegistry.h"

#include <QObject>

#include <map>
#include <memory>

template <class TForm> const TDeviceTypeRow &FamilyTypeRow(int Model) {
  static std::map<int, const TDeviceTypeRow *> rows;
  if (const auto known = rows.find(Model); known != rows.end()) return *known->second;
  for (const TDeviceTypeRow &row : DeviceTypeRows()) {
    if (row.ModelIndex != Model || !row.WindowClass) continue;
    // The row whose window class builds a TForm.
    TDeviceWindow *window = row.WindowClass(nullptr, row);
    const std::unique_ptr<QObject> built(window->WindowObject());
    if (dynamic_cast<TForm *>(window)) return *(rows[Model] = &row);
  }
  qFatal("No registry row builds this window class for model %d", Model);
}
