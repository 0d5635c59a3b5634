#pragma once
// One row of the family registry (families/FamilyRegistry.h): everything the
// program knows of a device type. Add Device, the window factory and the
// [Meter_<i>] sections read the rows; the port object and the logging ask
// the device window, which answers from its row.
#include "comm/DeviceWindow.h"
#include "framework/AddressAdoption.h"
#include "logging/LogFacts.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

struct TDeviceTypeRow;
// Builds a family's window for its registry row (the model: Type.ModelIndex;
// for the -X family ModelVariant).
using TDeviceWindowClass = std::function<TDeviceWindow *(QWidget *Owner, const TDeviceTypeRow &Type)>;

struct TDeviceTypeRow {
  // DevTypeIndex: the type's place in the Add Device dialog's list, as the
  // [Meter_<i>] sections store it.
  int TypeIndex = 0;
  // DevTypeName, as the dialog lists it.
  QString Name;
  // The model the family's window is built for.
  int ModelIndex = 0;
  // The family's window with its UI frame; empty until the family is built,
  // and its type is refused until then.
  TDeviceWindowClass WindowClass;
  // LogItems in the order of the family's MonItems.
  std::vector<int> MonItemOrder;
  // The logging items offered and the summary log's facts.
  TLogFacts LogFacts;
  // Function 03 replies from address 254 are the window's (the meter answers
  // identification reads there).
  bool TakesReplyFrom254 = false;
  // Where the meters keep their own address: the window follows an
  // acknowledged write there (TFormDeviceLogic::OnWriteDone). None for a
  // type whose window stays at its address whatever is written.
  std::optional<TAddressRegister> AddressRegister;
};
