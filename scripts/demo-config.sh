#!/usr/bin/env bash
# Writes or updates the demo's "Pelora.ini" (and on a first start the parameter
# files that name the demo meters' inputs): usage demo-config.sh CONFIG PORT DISCOVERY_PORT.
# A first start gets one connection, "Demo", to the simulator on 127.0.0.1:PORT
# with a Kelvro-PY, a Kelvro+, a Quvex 240, a Kelvro VQT, a Kelvro-HZ and a Kelvro-SJ
# window on it, asking the next request as soon as the simulator answered
# (QueryInterval 0: six windows share the connection). DeviceAllSaved
# keeps the windows at exit as saved devices, so they are there again at the
# next start. A later call only points the connection "Demo" at PORT and
# the LAN search ([LanSearch] Port) at DISCOVERY_PORT; everything else is the
# user's.
set -euo pipefail
config=$1
port=$2
discovery=$3
if [ ! -e "$config" ]; then
  printf '[Comm]\r\nComCount=1\r\nDeviceAllSaved=1\r\n\r\n[Port_0]\r\nName=Demo\r\nType=1\r\nHost=127.0.0.1\r\nPort=%s\r\nQueryInterval=0\r\n\r\n[Monitoring]\r\nMonCount=6\r\n\r\n[Meter_0]\r\nPortID=Demo\r\nDevTypeIndex=5\r\nDevTypeName=Kelvro-PY\r\nDevAddr=2\r\nDevMemo=Demo PY\r\nMonEnabled=0\r\n\r\n[Meter_1]\r\nPortID=Demo\r\nDevTypeIndex=13\r\nDevTypeName=Kelvro+\r\nDevAddr=3\r\nDevMemo=Demo Kelvro+\r\nMonEnabled=0\r\n\r\n[Meter_2]\r\nPortID=Demo\r\nDevTypeIndex=15\r\nDevTypeName=Quvex 240\r\nDevAddr=4\r\nDevMemo=Demo Quvex 240\r\nMonEnabled=0\r\n\r\n[Meter_3]\r\nPortID=Demo\r\nDevTypeIndex=10\r\nDevTypeName=Kelvro VQT\r\nDevAddr=5\r\nDevMemo=Demo VQT\r\nMonEnabled=0\r\n\r\n[Meter_4]\r\nPortID=Demo\r\nDevTypeIndex=3\r\nDevTypeName=Kelvro-HZ\r\nDevAddr=6\r\nDevMemo=Demo Kelvro-HZ\r\nMonEnabled=0\r\n\r\n[Meter_5]\r\nPortID=Demo\r\nDevTypeIndex=6\r\nDevTypeName=Kelvro-SJ\r\nDevAddr=7\r\nDevMemo=Demo Kelvro-SJ\r\nMonEnabled=0\r\n' \
    "$port" > "$config"
  # The demo's input channels get names (the meters keep none), so the VQT's
  # pulse and analog inputs and the SJ's pulse inputs show on their pages: the
  # inputs the simulated meters count or measure, in the parameter files the
  # windows load at start. A file that exists is the user's and stays.
  pmt="$(dirname "$config")/PMT"
  mkdir -p "$pmt"
  if [ ! -e "$pmt/Demo VQT (Demo,5).pmt" ]; then
    printf '[KelVroVQ_PulseInput]\r\nDI111_Name=Cold water\r\nDI112_Name=Boiler gas\r\nDI211_Name=Sub-meter\r\nDI111_Category=Water\r\nDI112_Category=Gas\r\nDI211_Category=Energy\r\nDI111_Unit=m3\r\nDI112_Unit=m3\r\nDI211_Unit=kWh\r\nDI111_Ratio=0.01\r\nDI112_Ratio=0.1\r\nDI211_Ratio=1.0\r\n\r\n[KelVroVQ_AnalogInput]\r\nAI311_Name=Supply temperature\r\nAI312_Name=Control voltage\r\nAI311_Category=Temperature\r\nAI312_Category=Electricity\r\nAI311_Unit=\302\260C\r\nAI312_Unit=V\r\nAI311_Ratio=1.0\r\nAI312_Ratio=0.001\r\nAI311_Offset=0.0\r\nAI312_Offset=0.0\r\n' \
      > "$pmt/Demo VQT (Demo,5).pmt"
  fi
  if [ ! -e "$pmt/Demo Kelvro-SJ (Demo,7).pmt" ]; then
    printf '[KelVroSJ_PulseInput]\r\nDI1_Name=Main water\r\nDI3_Name=Gas\r\nDI4_Name=PV inverter\r\nDI1_Category=Water\r\nDI3_Category=Gas\r\nDI4_Category=Energy\r\nDI1_Unit=m3\r\nDI3_Unit=m3\r\nDI4_Unit=kWh\r\nDI1_Ratio=0.01\r\nDI3_Ratio=0.1\r\nDI4_Ratio=1.0\r\n' \
      > "$pmt/Demo Kelvro-SJ (Demo,7).pmt"
  fi
  echo "Wrote $config: connection \"Demo\" to the simulator on 127.0.0.1:$port with a Kelvro-PY at address 2, a Kelvro+ at address 3, a Quvex 240 at address 4, a Kelvro VQT at address 5, a Kelvro-HZ at address 6 and a Kelvro-SJ at address 7."
else
  # The "Demo" connection's Port and the [LanSearch] Port follow the simulator.
  awk -v port="$port" -v discovery="$discovery" '
    { text = $0; sub(/\r$/, "", text) }
    text ~ /^\[/ { section = text }
    { line[NR] = $0; owner[NR] = section; clean[NR] = text }
    text == "Name=Demo" { demo[section] = 1 }
    END {
      for (i = 1; i <= NR; ++i) {
        cr = line[i] ~ /\r$/ ? "\r" : ""
        if (demo[owner[i]] && clean[i] ~ /^Port=/) print "Port=" port cr
        else if (tolower(owner[i]) == "[lansearch]" && tolower(clean[i]) ~ /^port=/) print "Port=" discovery cr
        else print line[i]
      }
    }' "$config" > "$config.new"
  if cmp -s "$config" "$config.new"; then rm "$config.new"
  else mv "$config.new" "$config"; echo "Set the ports of connection \"Demo\" and of the LAN search in $config to $port and $discovery."; fi
fi
# Find Device must search the simulator on loopback only, never the LAN.
if ! grep -qi '^\[LanSearch\]' "$config"; then
  printf '\r\n[LanSearch]\r\nBroadcastAddress=127.0.0.1\r\nPort=%s\r\n' "$discovery" >> "$config"
fi
