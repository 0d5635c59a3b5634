#pragma once
// The -L family's settings sections as tables: the settings block (the
// "General" page) and the DO block with the module baud rate (the "Digital
// I/O" page of the Kelvro-PY). The decoder, the writers, the parameter file
// and the pages' range hints and lists all read these rows.
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/SettingsTable.h"

const TSettingsTable<TFormKelvroLForm> &KelvroLGeneralSettings();
const TSettingsTable<TFormKelvroLForm> &KelvroLDigitalIOSettings();
