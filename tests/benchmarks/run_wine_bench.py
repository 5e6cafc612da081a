#!/usr/bin/env python3
"""The Wine part of the benchmarks: whole-process start-up with and without the plug-in on a
simulated installation of 10, 100 and 1,000 stored entries, and the memory of both. Ten of
them at the most are the plug-in's own (one per board: it accepts no second entry for a
board); the others belong to another interface type of the suite and fill the store.

Run inside one X display (xvfb-run) with WINEPREFIX, WINEARCH=win32, WINEDEBUG and
WINEDLLOVERRIDES set; the prefix is booted here. Writes the results as JSON.

Per count, the programs run in turns (so that drift hits all alike), ROUNDS times each:
  baseline  the probe lists the entries through tarnex32.dll and makes every read validation
            makes (the reservation pass reads the names and the logical unit again) and reads
            the two names of the host's list row, without the plug-in
  replay    the same, making every library call of an accepted validation (reads, checks,
            reservations, activation, writes), without the plug-in
  plugin    the probe loads brisel32.dll as the host does and has it validate every entry
            of its type
  host      tessera-host validate: its start-up (it loads the plug-in, has it validate every
            stored entry of its type and reads the list row of each accepted one), then a
            line per entry; when the host program is built
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BASE_DIR = "C:\\brisel-bench\\quorra"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIMEOUT = 300


def run_measured(command, bin_dir):
    """Runs one Windows program under wine: wall time (ms) and output."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.perf_counter()
        process = subprocess.Popen(["wine"] + command, cwd=bin_dir, stdout=out, stderr=err,
                                   stdin=subprocess.DEVNULL)
        timer = threading.Timer(TIMEOUT, process.kill)
        timer.start()
        _, status = os.waitpid(process.pid, 0)
        elapsed = (time.perf_counter() - started) * 1000.0
        timer.cancel()
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        output = out.read().decode(errors="replace")
        if process.returncode != 0:
            raise RuntimeError(f"{command} failed ({process.returncode}): "
                               f"{err.read().decode(errors='replace')}{output}")
    return elapsed, output


def parse_probe(output):
    line = [text for text in output.splitlines() if text.startswith("entries=")][-1]
    return {key: int(value) for key, value in (item.split("=") for item in line.split())}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder of the probe, module and host")
    parser.add_argument("--out", required=True)
    parser.add_argument("--counts", default="10,100,1000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--host-command", default="validate",
                        help="tessera-host command whose start-up is measured")
    args = parser.parse_args()

    bin_dir = os.path.abspath(args.bin)
    probe = "brisel_startup_probe.exe"
    host = "tessera-host.exe" if os.path.exists(os.path.join(bin_dir, "tessera-host.exe")) else None

    subprocess.run(["wineboot", "-i"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    # Windows' dialog font, as in every prefix the project makes.
    subprocess.run(["bash", os.path.join(ROOT, "scripts", "wine-fonts.sh")], check=True)
    subprocess.run(["wineserver", "-p"])  # persistent: no server start per program
    results = {"rounds": args.rounds, "host": host, "host_command": args.host_command, "runs": []}
    try:
        for count in (int(text) for text in args.counts.split(",")):
            subprocess.run(["wine", probe, "install", BASE_DIR, str(count)], cwd=bin_dir,
                           check=True, stdin=subprocess.DEVNULL)
            kinds = {"baseline": [probe, "baseline", BASE_DIR],
                     "replay": [probe, "replay", BASE_DIR],
                     "plugin": [probe, "plugin", BASE_DIR]}
            if host:
                kinds["host"] = [host, "--answer-boxes", args.host_command]
            samples = {kind: [] for kind in kinds}
            for round_number in range(args.rounds + 1):  # the first round warms up
                for kind, command in kinds.items():
                    elapsed, out = run_measured(command, bin_dir)
                    if round_number == 0:
                        continue
                    sample = {"wall_ms": elapsed}
                    if kind != "host":
                        sample.update(parse_probe(out))
                        # Every entry of the plug-in's own type is valid: one per board.
                        if kind == "plugin" and (sample["entries"] == 0 or
                                                 sample["accepted"] != sample["entries"]):
                            raise RuntimeError(f"the plug-in accepted {sample['accepted']} "
                                               f"of its {sample['entries']} entries")
                    samples[kind].append(sample)
            run_result = {"entries": count}
            for kind, values in samples.items():
                run_result[f"{kind}_ms"] = statistics.median(v["wall_ms"] for v in values)
                if kind != "host":
                    run_result[f"probe_{kind}"] = {
                        key: statistics.median(v[key] for v in values)
                        for key in ("elapsed_us", "peak_working_set", "working_set",
                                    "peak_pagefile", "pagefile")}
            results["runs"].append(run_result)
            print(f"wine: {count} entries: " + ", ".join(
                f"{kind} {run_result[kind + '_ms']:.0f} ms" for kind in kinds), flush=True)
    finally:
        subprocess.run(["wineserver", "-k"])
    with open(args.out, "w") as handle:
        json.dump(results, handle, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
