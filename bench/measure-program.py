#!/usr/bin/python3
"""Measures the real program (build/pelora) with a plant of 128 meters.

Each run copies the program into a fresh program folder with a generated
"Pelora.ini" (128 Modbus TCP connections to one pelora-sim on 127.0.0.1, a
device window per connection, at most 20 open windows, every meter logging
every item its model offers to text files, or with --format to CSV files or
workbooks, every LOG_INTERVAL_S seconds), starts it offscreen with the probe of bench/probe
loaded (LD_PRELOAD), and prints what the probe measured:

  start   the start-up: splash end (the main window is created) to the main
          window shown with its 128 device windows (windows_shown), and to the
          first quiet moment after it, when the open windows' first pages are
          built (settled); with the time before it (loading the program and
          its libraries, creating the application, showing the splash).
  cycle   the start, then the idle program's CPU before Connect, Connect, Start
          Data Logging, polling and logging, Stop Data Logging, Disconnect,
          and the idle program's CPU again (percent of one core, over
          --idle seconds each, after --settle seconds left alone); with the
          window thread's longest pass from Start Data Logging to the end of
          the polling (start_logging_longest_pass_ms), and the records the
          logging wrote, counted in the files (records: data rows of every
          category; devices_logged: the devices with a record). A cycle run
          whose logging wrote no record fails the measurement.
  windows the start, Connect, then the device windows driven as a user does
          while the connections poll: every window brought to the front in
          turn as the Window menu's list does it
          (window_activation_longest_pass_ms: the window thread's longest
          pass meanwhile), then every page of one window of each of the
          plant's models opened (page_open_longest_pass_ms); with the pass
          watch's own CPU over each walk (*_pass_watch_cpu_pct, percent of a
          core), then Disconnect.

Before the measured runs one run starts the program and ends it with Exit, so
the device windows' parameter files exist in "PMT/" as a user's would (and the
libraries are in the page cache). Plants: "L" (Kelvro-PY, -L family windows)
and "X" (Kelvro-HZ, -X family windows), one meter to a connection, "M"
(eight device types of six families, eight meters to a connection, 16
connections, logging every MIXED_LOG_INTERVAL_MIN minutes, which the load
check of eight meters with every item passes) and "A" (all sixteen device
types in turn, eight meters to a connection, 16 connections).

Usage: bench/measure-program.py [--build DIR] [--program FILE] [--mode start|cycle|windows] [--plant L X M A]
                                [--format text|csv|workbook] [--runs N]
(--program measures another build of the program, e.g. an older one, with
this build's probe and simulator.)
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

# A plant: its meters' (device type name, type index, simulator profile), one per slave address from 1.
PLANTS = {"L": [("Kelvro-PY", 5, "kelvro-py")], "X": [("Kelvro-HZ", 3, "kelvro-hz")],
          "M": [("Kelvro-HZ", 3, "kelvro-hz"), ("Kelvro-PY", 5, "kelvro-py"), ("Kelvro-SJ", 6, "kelvro-sj"),
                ("Kelvro VQ", 8, "kelvro-vq"), ("Kelvro VQT", 10, "kelvro-vqt"), ("Kelvro", 12, "kelvro"),
                ("Kelvro+", 13, "kelvro-plus"), ("Quvex 220", 14, "quvex-220")],
          "A": [("Kelvro-HU", 0, "kelvro-hu"), ("Kelvro-HV", 1, "kelvro-hv"), ("Kelvro-HW", 2, "kelvro-hw"),
                ("Kelvro-HZ", 3, "kelvro-hz"), ("Kelvro-PJ", 4, "kelvro-pj"), ("Kelvro-PY", 5, "kelvro-py"),
                ("Kelvro-SJ", 6, "kelvro-sj"), ("Kelvro-SG", 7, "kelvro-sg"), ("Kelvro VQ", 8, "kelvro-vq"),
                ("Kelvro VQD", 9, "kelvro-vqd"), ("Kelvro VQT", 10, "kelvro-vqt"), ("Kelvro VQF", 11, "kelvro-vqf"),
                ("Kelvro", 12, "kelvro"), ("Kelvro+", 13, "kelvro-plus"), ("Quvex 220", 14, "quvex-220"),
                ("Quvex 240", 15, "quvex-240")]}
DEVICES = 128
# Meters on one connection: a plant of several types puts eight on each.
MAX_PER_CONNECTION = 8
VISIBLE_WINDOWS = 20
# Every item of a -X meter takes seven reads, 5.95 s at the load check's
# 850 ms a network read: the shortest interval that fits one meter a line.
LOG_INTERVAL_S = 6
MIXED_LOG_INTERVAL_MIN = 2
# A token for each item a device type can offer: a type takes those of its own items.
EVERY_ITEM = ",".join(["1"] * 11)
FORMATS = {"text": 0, "csv": 1, "workbook": 2}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_ini(folder, plant, sim_port, log_format):
    meters = PLANTS[plant]
    per_connection = min(len(meters), MAX_PER_CONNECTION)
    connections = DEVICES // per_connection
    lines = ["[Comm]", f"ComCount={connections}", f"MaxMDIChildCount={VISIBLE_WINDOWS}", "DeviceAllSaved=1"]
    for i in range(connections):
        lines += [f"[Port_{i}]", f"Name=Line {i}", "Type=1", "Host=127.0.0.1", f"Port={sim_port}", "QueryInterval=500"]
    lines += ["[Monitoring]", f"MonCount={DEVICES}"]
    interval = [f"MonUnitIsSec=1", f"MonIntervalMin={LOG_INTERVAL_S}"] if len(meters) == 1 else \
        ["MonUnitIsSec=0", f"MonIntervalMin={MIXED_LOG_INTERVAL_MIN}"]
    for i in range(DEVICES):
        name, type_index, _ = meters[i % len(meters)]
        lines += [f"[Meter_{i}]", f"PortID=Line {i // per_connection}", f"DevTypeIndex={type_index}",
                  f"DevTypeName={name}", f"DevAddr={i % len(meters) + 1}", f"DevMemo=Meter {i}", "MonEnabled=1",
                  f"MonItems={EVERY_ITEM}"] + interval + \
                 [f"LogFileFormat={FORMATS[log_format]}", f"LogFileName=Meter{i}", f"LogFilePath={log_folder(folder)}"]
    with open(os.path.join(folder, "Pelora.ini"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def log_folder(folder):
    return os.path.join(folder, "Logs")


def count_records(folder):
    """The data rows of every log file under folder (header and "EOF" rows
    not counted), and the devices ("Meter<i>") with at least one."""
    records, devices = 0, set()
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if name.endswith((".txt", ".csv")):
                with open(path, encoding="utf-8", errors="replace") as f:
                    rows = [line for line in f.read().splitlines()[1:] if line and line != "EOF"]
            elif name.endswith(".xlsx"):
                rows = workbook_rows(path)
            else:
                continue
            records += len(rows)
            if rows:
                devices.add(name.split(".")[0])
    return records, len(devices)


def workbook_rows(path):
    """The data rows of a log workbook: rows below the header whose first cell is not "EOF"."""
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    rows = []
    for sheet in book.worksheets:
        for row in sheet.iter_rows(min_row=2, max_col=1, values_only=True):
            if row and row[0] is not None and row[0] != "EOF":
                rows.append(row)
    book.close()
    return rows


def wait_serving(port):
    for _ in range(100):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def run_program(args, folder, mode, env_extra, timeout, wrap=()):
    wrap = list(wrap)
    out = os.path.join(folder, "probe.txt")
    env = dict(os.environ)
    env.update({"QT_QPA_PLATFORM": "offscreen", "HOME": os.path.join(folder, "home"),
                "XDG_CONFIG_HOME": os.path.join(folder, "home", ".config"),
                "LD_PRELOAD": args.probe,
                "PELORA_PROBE_OUT": out, "PELORA_PROBE_MODE": mode, "PELORA_PROBE_WINDOWS": str(DEVICES),
                "PELORA_PROBE_PAGE_WINDOWS": str(len(PLANTS[args.plant_now]))})
    env.update(env_extra)
    if os.path.exists(out):
        os.remove(out)
    process = subprocess.run(wrap + [os.path.join(folder, "pelora")], env=env, timeout=timeout,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    results = {}
    if os.path.exists(out):
        for line in open(out):
            key, _, value = line.partition(" ")
            results[key] = float(value)
    results["exit_code"] = process.returncode
    return results


def measure(args, plant):
    args.plant_now = plant
    runs = []
    with tempfile.TemporaryDirectory(prefix="pelora-measure-") as folder:
        shutil.copy2(args.program, os.path.join(folder, "pelora"))
        shutil.copytree(os.path.join(os.path.dirname(args.program), "TMPL"), os.path.join(folder, "TMPL"))
        os.makedirs(os.path.join(folder, "home", ".config"))
        sim_port = free_port()
        profiles = []
        for slave, (_, _, profile) in enumerate(PLANTS[plant], 1):
            profiles += ["--profile", f"{slave}={profile}"]
        sim = subprocess.Popen([os.path.join(args.build, "sim", "pelora-sim"), "--demo", "--tcp", str(sim_port)] + profiles,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_serving(sim_port):
                sys.exit("pelora-sim does not serve")
            write_ini(folder, plant, sim_port, args.format)
            # Ends with Exit, which writes the parameter files.
            run_program(args, folder, "start", {"PELORA_PROBE_EXIT": "close"}, 120)
            poll = args.poll or (15 if len(PLANTS[plant]) == 1 else 45)
            for _ in range(args.runs):
                env = {"PELORA_PROBE_IDLE_S": str(args.idle), "PELORA_PROBE_SETTLE_S": str(args.settle),
                       "PELORA_PROBE_POLL_S": str(poll)}
                timeout = args.timeout or 60 + 3 * args.idle + 3 * args.settle + poll + \
                    (600 if args.mode == "windows" else 0)
                shutil.rmtree(log_folder(folder), ignore_errors=True)
                run = run_program(args, folder, args.mode, env, timeout, args.wrap.split())
                if args.mode == "cycle":
                    run["records"], run["devices_logged"] = count_records(log_folder(folder))
                    if run["records"] == 0:
                        sys.exit(f"plant {plant}: the logging wrote no record (logging_running "
                                 f"{run.get('logging_running', 'not measured')}): its figures would be polling only")
                runs.append(run)
        finally:
            sim.terminate()
            sim.wait()
    return runs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(here), "build"))
    parser.add_argument("--program", help="the program to measure (default: the build's)")
    parser.add_argument("--probe", help="the probe library (default: the build's)")
    parser.add_argument("--mode", choices=["start", "cycle", "windows"], default="start")
    parser.add_argument("--plant", nargs="+", choices=sorted(PLANTS), default=["L", "X"])
    parser.add_argument("--format", choices=list(FORMATS), default="text", help="the log files' format")
    parser.add_argument("--wrap", default="", help="command the measured runs run under, e.g. 'perf record -g -o FILE --'")
    parser.add_argument("--timeout", type=int, default=0, help="seconds a measured run may take")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=int, default=20, help="seconds of each idle measurement")
    parser.add_argument("--settle", type=int, default=5, help="seconds left alone before each idle measurement")
    parser.add_argument("--poll", type=int, help="seconds of polling and logging (default 15; plant M 45, which"
                        " its first records, eight meters' every item a line, take)")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program or os.path.join(args.build, "pelora"))
    args.probe = os.path.abspath(args.probe or os.path.join(args.build, "bench", "libpelora-probe.so"))
    with open("/proc/loadavg") as f:
        print("load average:", " ".join(f.read().split()[:3]))
    for plant in args.plant:
        runs = measure(args, plant)
        keys = []
        for run in runs:
            keys += [k for k in run if k not in keys]
        types = ", ".join(name for name, _, _ in PLANTS[plant])
        print(f"plant {plant} ({types}), {args.format} logs, {len(runs)} runs: min / median / max")
        for key in keys:
            values = sorted(run[key] for run in runs if key in run)
            print(f"  {key:40s} {values[0]:10.3f} {values[len(values) // 2]:10.3f} {values[-1]:10.3f}")


if __name__ == "__main__":
    main()
