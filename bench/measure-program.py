#!/usr/bin/python3
"""Measures the real program (build/pelora) with a plant of 128 meters.

Each run copies the program into a fresh program folder with a generated
"Pelora.ini" (128 Modbus TCP connections to one pelora-sim on 127.0.0.1, a
device window per connection, at most 20 open windows, every meter logging to
text files every 5 s), starts it offscreen with the probe of bench/probe
loaded (LD_PRELOAD), and prints what the probe measured:

  start   the start-up: splash end (the main window is created) to the main
          window shown with its 128 device windows (windows_shown), and to the
          first quiet moment after it, when the open windows' first pages are
          built (settled); with the time before it (loading the program and
          its libraries, creating the application, showing the splash).
  cycle   the start, then the idle program's CPU before Connect, Connect, Start
          Data Logging, polling and logging, Stop Data Logging, Disconnect,
          and the idle program's CPU again (percent of one core, over
          --idle seconds each, after --settle seconds left alone).

Before the measured runs one run starts the program and ends it with Exit, so
the device windows' parameter files exist in "PMT/" as a user's would (and the
libraries are in the page cache). Plants: "L" (Kelvro-PY, -L family windows)
and "X" (Kelvro-HZ, -X family windows).

Usage: bench/measure-program.py [--build DIR] [--program FILE] [--mode start|cycle] [--plant L X] [--runs N]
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

PLANTS = {"L": ("Kelvro-PY", 5, "kelvro-py"), "X": ("Kelvro-HZ", 3, "kelvro-hz")}
DEVICES = 128
VISIBLE_WINDOWS = 20
LOG_INTERVAL_S = 5


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_ini(folder, plant, sim_port):
    name, type_index, _ = PLANTS[plant]
    lines = ["[Comm]", f"ComCount={DEVICES}", f"MaxMDIChildCount={VISIBLE_WINDOWS}", "DeviceAllSaved=1"]
    for i in range(DEVICES):
        lines += [f"[Port_{i}]", f"Name=Line {i}", "Type=1", "Host=127.0.0.1", f"Port={sim_port}", "QueryInterval=500"]
    lines += ["[Monitoring]", f"MonCount={DEVICES}"]
    logs = os.path.join(folder, "Logs")
    for i in range(DEVICES):
        lines += [f"[Meter_{i}]", f"PortID=Line {i}", f"DevTypeIndex={type_index}", f"DevTypeName={name}", "DevAddr=1",
                  f"DevMemo=Meter {i}", "MonEnabled=1", "MonUnitIsSec=1", f"MonIntervalMin={LOG_INTERVAL_S}",
                  "LogFileFormat=0", f"LogFileName=Meter{i}", f"LogFilePath={logs}"]
    with open(os.path.join(folder, "Pelora.ini"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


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
                "PELORA_PROBE_OUT": out, "PELORA_PROBE_MODE": mode, "PELORA_PROBE_WINDOWS": str(DEVICES)})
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
    runs = []
    with tempfile.TemporaryDirectory(prefix="pelora-measure-") as folder:
        shutil.copy2(args.program, os.path.join(folder, "pelora"))
        shutil.copytree(os.path.join(os.path.dirname(args.program), "TMPL"), os.path.join(folder, "TMPL"))
        os.makedirs(os.path.join(folder, "home", ".config"))
        sim_port = free_port()
        sim = subprocess.Popen([os.path.join(args.build, "sim", "pelora-sim"), "--demo", "--tcp", str(sim_port),
                                "--profile", "1=" + PLANTS[plant][2]],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_serving(sim_port):
                sys.exit("pelora-sim does not serve")
            write_ini(folder, plant, sim_port)
            # Ends with Exit, which writes the parameter files.
            run_program(args, folder, "start", {"PELORA_PROBE_EXIT": "close"}, 120)
            for _ in range(args.runs):
                env = {"PELORA_PROBE_IDLE_S": str(args.idle), "PELORA_PROBE_SETTLE_S": str(args.settle),
                       "PELORA_PROBE_POLL_S": str(args.poll)}
                timeout = args.timeout or 60 + 3 * args.idle + 3 * args.settle + args.poll
                runs.append(run_program(args, folder, args.mode, env, timeout, args.wrap.split()))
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
    parser.add_argument("--mode", choices=["start", "cycle"], default="start")
    parser.add_argument("--plant", nargs="+", choices=sorted(PLANTS), default=sorted(PLANTS))
    parser.add_argument("--wrap", default="", help="command the measured runs run under, e.g. 'perf record -g -o FILE --'")
    parser.add_argument("--timeout", type=int, default=0, help="seconds a measured run may take")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=int, default=20, help="seconds of each idle measurement")
    parser.add_argument("--settle", type=int, default=5, help="seconds left alone before each idle measurement")
    parser.add_argument("--poll", type=int, default=15, help="seconds of polling and logging")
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
        print(f"plant {plant} ({PLANTS[plant][0]}), {len(runs)} runs: min / median / max")
        for key in keys:
            values = sorted(run[key] for run in runs if key in run)
            print(f"  {key:40s} {values[0]:10.3f} {values[len(values) // 2]:10.3f} {values[-1]:10.3f}")


if __name__ == "__main__":
    main()
