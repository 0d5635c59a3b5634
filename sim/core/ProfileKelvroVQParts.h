#pragma once
// The pieces of the Kelvro VQ profile (ProfileKelvroVQ.h), each written from
// the family's register tables: the metering blocks, the network module,
// the on-board data logs' set-up and the time-of-use programme.
#include "core/ProfileKelvroVQ.h"

class RegisterStore;

// 0x4000 (72: frequency, voltages, currents, powers, power factors,
// unbalance, load type, demand powers as singles), 0x4048 (18: nine
// energies in 0.1 kWh), 0x405A (8: THD in 0.01 %), 0x4062 (102) and 0x40C8
// (99: harmonics 2 to 31 of each phase with odd and even THD, crest factor
// and THFF or K factor), 0x4294 (12: sequence components), 0x42A0 (9: phase
// angles in 0.1 degree), 0x4349 (56: 28 pulse counters), 0x4381 (24: AO/AI
// raw values, then their values as singles), 0x4500 and 0x4560 (96 each:
// harmonics 32 to 63), 0x4600 (6: demand currents as singles, firmware
// "1.40" on); on a VQT 0x7200 (50: five energies of each of five tariffs);
// coils 0-7 (the relays of modules 11, 31, 12, 32) and discrete inputs 0-27
// (the digital inputs of modules 11, 21, 31, 12, 22, 32).
void LoadKelvroVQReadings(RegisterStore &store, KelvroVQModel model);

// 0x0102 (13: manual IP settings, addresses as bytes, ports), the texts
// of 0x0200 to 0x029F (zero after each text, one with a Latin-1 byte), the
// mail flags, and the MAC address at 0xF060 the module answers at unit 254.
void LoadKelvroVQNetModule(RegisterStore &store);

// Logs 1 to 3 (header, 117-word register list, width table, timer block):
// log 1 three registers over two entries with a timer through 2026, log 2
// two registers with its timer off, log 3 one register with an unset timer
// (0xFFFF words).
void LoadKelvroVQDataLogs(RegisterStore &store);

// The VQT's programme: parameters 0x7800, seasons 0x7820, 14 day schedules
// from 0x7844 (42 words apart), holidays 0x7A90, daylight saving 0x7700,
// the ten-year enable 0x7AEA and years from 0x7B00 (92 words apart), and
// the holiday-code rules 0xF700 and 0xF764; the holiday tables' switch
// 0x1039 (off) and the seven words at 0x7184 the writer reads back.
void LoadKelvroVQTou(RegisterStore &store);

// The log blocks: maxima and minima (0x4136, 0x4191, 0x41E5, 0x4240) and the
// demand currents' maxima (0x4606) with time stamps; the SOE log (0x4399,
// 0x43E9 with the module code) and the alarm log (0x42A9, 0x42F9); the alarm
// flags from 0x101E and status words 0, 4 and 5 (new alarm, the pointers).
void LoadKelvroVQLogs(RegisterStore &store);
// 0x000A written to 0x1010 clears the maxima and minima; a write to the
// alarm flags sets the status's new-alarm bit to whether any flag is set.
void KelvroVQLogsWriteHook(RegisterStore &store, Table table, quint16 start, int count);

// The VQF's records: three waveform records (manual; DI 111 rising and DI
// 112 falling; a voltage sag with over-current) behind the 0x801F selector,
// each a header and 3072 samples of 50 Hz sines of the profile's voltages
// and currents from 0x8030 (the sag halves phase A from the trigger on);
// and the events 1 to the newest (0x8CFD) behind the 0x8CFE/0x8CFF window.
void LoadKelvroVQRecords(RegisterStore &store);
// 0x00AA to 0x8000 captures a record at the meter's clock (up to eight, the
// oldest then dropped); a write to 0x801F selects a record; a first record
// and a count written to 0x8CFE/0x8CFF fill the event window.
void KelvroVQRecordsWriteHook(RegisterStore &store, Table table, quint16 start, int count);
// The waveform records cleared (the clear command 0x800E): none held, the
// selected record's header and samples zeros but for its number.
void ClearKelvroVQWaveforms(RegisterStore &store);
// The event records cleared (the clear command 0x800F, with Logged 0), then
// Logged events recorded since, numbered from 1 again; the window shows
// what its selection holds of them now. A test clears the log so while a
// read of it runs.
void ClearKelvroVQEvents(RegisterStore &store, int logged);

// The records of the three data logs behind the window 0x6000 (124
// registers) and the logs' status blocks 0x6100, 0x6200, 0x6300: log 1 of
// 10000 records holds 120, log 2 of 5000 holds 30, log 3 of 60000 holds 100,
// one every interval of the log's set-up from 2026-01-01 00:00:00.
void LoadKelvroVQDataLogRecords(RegisterStore &store);
// Log Log (0 to 2) with other maximum and used records.
void SetKelvroVQDataLogRecords(RegisterStore &store, int log, quint32 maxRecords, quint32 usedRecords);
// A write to 0x6000-0x6003 fills the window with the records from the
// first written (erased cells 0xFFFF past the used records); a write of a
// log's set-up header gives its status block the new record size.
void KelvroVQDataLogWriteHook(RegisterStore &store, Table table, quint16 start, int count);
