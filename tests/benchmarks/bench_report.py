#!/usr/bin/env python3
"""Turns the benchmark results into the performance table: each measure, its budget and
whether it holds.

Usage: bench_report.py --native native.json [--wine wine.json] [--cores N]

native.json is Google Benchmark's JSON output (with repetitions: the medians are used). A
benchmark BM_X with a twin BM_X_Library (the same library calls replayed alone) gives the
module's own time as the difference. wine.json is written by run_wine_bench.py.
"""

import argparse
import json
import math
import sys

TAKEN = [0, 100, 10000, 100000]
MS = 1000.0  # microseconds per millisecond

# Families that must not grow with the names taken, and the search loops that walk the run.
CONSTANT = [
    ("BM_ValidateEntry", "validation of one stored entry"),
    ("BM_WriteEntry", "writing one entry"),
    ("BM_ReadEntry", "reading one entry"),
    ("BM_ConfigOpenExisting", "configuration dialog: open an existing entry"),
    ("BM_ConfigBusAddressUp", "configuration dialog: bus address arrow"),
    ("BM_ConfigCommitExisting", "configuration dialog: OK on an existing entry"),
    ("BM_ConfigCommitNew", "configuration dialog: OK on a new entry"),
]
LINEAR = [
    ("BM_FillDefaultRecordNamesTaken", "fill_default_record, names taken"),
    ("BM_FillDefaultRecordUnitsTaken", "fill_default_record, logical units taken"),
    ("BM_ValidateEntryWithoutVisaName", "validation mending a missing VISA name"),
    ("BM_AutoConfigureTenBoards", "automatic configuration of ten boards"),
    ("BM_ConfigOpenNew", "configuration dialog: open for a new entry (defaults)"),
    ("BM_ConfigDefaults", "configuration dialog: Defaults"),
    ("BM_ConfigLogicalUnitUp", "configuration dialog: logical unit arrow up"),
    ("BM_ConfigLogicalUnitDown", "configuration dialog: logical unit arrow down"),
    ("BM_ConfigVisaNameUp", "configuration dialog: VISA name arrow up"),
    ("BM_ConfigVisaNameDown", "configuration dialog: VISA name arrow down (from GPIB32767 at "
     "most: the arrows' range)"),
]
# The dialog actions held to 1 ms of the module's own time with 10,000 names taken.
DIALOG_ACTIONS = [
    "BM_ConfigOpenNew",
    "BM_ConfigOpenExisting",
    "BM_ConfigLogicalUnitUp",
    "BM_ConfigLogicalUnitDown",
    "BM_ConfigVisaNameUp",
    "BM_ConfigVisaNameDown",
    "BM_ConfigBusAddressUp",
    "BM_ConfigDefaults",
    "BM_ConfigCommitNew",
    "BM_ConfigCommitExisting",
]
STARTUP = [
    ("BM_Startup", "plug-in start-up, one board declared in the INI file"),
    ("BM_StartupTenBoardsEnumerated", "plug-in start-up, ten boards from the enumeration library"),
]
FAMILY_NAMES = dict(CONSTANT + LINEAR + STARTUP)


def to_us(entry):
    factor = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
    return entry["real_time"] * factor


WALKS = {}  # run name of a replay -> the replay's own cost (µs), to subtract


def load_native(path):
    """run name -> median real time in microseconds."""
    with open(path) as handle:
        data = json.load(handle)
    times, medians = {}, {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[entry["run_name"]] = to_us(entry)
                if "walk_us" in entry:
                    WALKS[entry["run_name"]] = entry["walk_us"]
        elif "real_time" in entry and entry.get("error_occurred") is not True:
            times.setdefault(entry["run_name"], []).append(to_us(entry))
            if "walk_us" in entry:
                WALKS.setdefault(entry["run_name"], entry["walk_us"])
    for name, values in times.items():
        if name not in medians:
            values.sort()
            medians[name] = values[len(values) // 2]
    errors = [e["run_name"] for e in data["benchmarks"] if e.get("error_occurred")]
    return medians, errors, data.get("context", {})


def total(results, family, taken):
    return results.get(f"{family}/{taken}")


def own(results, family, taken):
    """The module's own time: the action less its library calls replayed alone, the replay's
    own reading of its recording taken out (never below zero)."""
    whole = total(results, family, taken)
    replay = f"{family}_Library/{taken}"
    if whole is None or replay not in results:
        return whole
    library = max(results[replay] - WALKS.get(replay, 0.0), 0.0)
    return max(whole - library, 0.0)


def slope(results, family, measure):
    """Growth exponent of the time from 100 to 100,000 taken, on a log-log scale."""
    low, high = measure(results, family, 100), measure(results, family, 100000)
    if low is None or high is None or low <= 0 or high <= 0:
        return None
    return math.log10(high / low) / 3.0


def fmt_us(value):
    if value is None:
        return "–"
    if value >= MS:
        return f"{value / MS:.2f} ms"
    if value < 1.0:
        return f"{value * 1000.0:.0f} ns"
    return f"{value:.2f} µs"


def fmt_bytes(value):
    return f"{value / 1024.0:.0f} KiB" if value is not None else "–"


def verdict(ok):
    if ok is None:
        return "not measured"
    return "holds" if ok else "**fails**"


def native_rows(results):
    rows = []
    for family, label in STARTUP:
        value = results.get(family)
        rows.append((label, fmt_us(value), "< 2 ms", verdict(None if value is None else value < 2 * MS)))
    for family in DIALOG_ACTIONS:
        label = FAMILY_NAMES[family] + ", 10,000 taken (own time; whole in brackets)"
        value, whole = own(results, family, 10000), total(results, family, 10000)
        shown = f"{fmt_us(value)} ({fmt_us(whole)})" if value is not None else "–"
        rows.append((label, shown, "< 1 ms", verdict(None if value is None else value < MS)))
    for family, label in (("BM_CandidateNamesWritten", "one probe's two candidate names, "
                           "written digit by digit as the name searches do"),
                          ("BM_CandidateNamesFormatted", "the same two names formatted with "
                           "\"%s%d\" (for comparison)")):
        rows.append((label, fmt_us(results.get(family)), "–", "–"))
    return rows


def growth_rows(results):
    rows = []
    for families, kind, limit in ((CONSTANT, "constant", 0.2), (LINEAR, "linear", 1.25)):
        for family, label in families:
            measure = total if kind == "constant" else own
            cells = [fmt_us(measure(results, family, n)) for n in TAKEN]
            exponent = slope(results, family, measure)
            ok = None if exponent is None else exponent < limit
            shown = "–" if exponent is None else f"{exponent:.2f}"
            rows.append([label] + cells + [shown, f"{kind} (< {limit})", verdict(ok)])
    return rows


def wine_rows(wine):
    rows = []
    if wine is None:
        rows.append(("Wine: host start-up with the plug-in / baseline, 1,000 entries", "–",
                     "< 1.2", verdict(None)))
        rows.append(("Wine: plug-in's own memory", "–", "< 1 MiB", verdict(None)))
        return rows
    host = wine.get("host")
    for run in wine["runs"]:
        n = run["entries"]
        budget = n == 1000
        pairs = [("probe with the plug-in", "plugin_ms")]
        if host:
            pairs.insert(0, (f"{host} {wine['host_command']}", "host_ms"))
        for label, key in pairs:
            ratio = run[key] / run["baseline_ms"]
            # The budget compares the same program with and without the plug-in: the probe
            # loads it as the host does; the host program's own extra work (its list, its
            # output) is in neither the plug-in nor the baseline.
            held = budget and key == "plugin_ms"
            rows.append((f"Wine, {n:,} entries: {label} / baseline, whole process "
                         f"({run[key]:.0f} ms / {run['baseline_ms']:.0f} ms)", f"{ratio:.2f}",
                         "< 1.2" if held else "–", verdict(ratio < 1.2) if held else "–"))
        rows.append((f"Wine, {n:,} entries: probe with the plug-in / the same library calls "
                     f"without it ({run['plugin_ms']:.0f} ms / {run['replay_ms']:.0f} ms)",
                     f"{run['plugin_ms'] / run['replay_ms']:.2f}", "–", "–"))
    for run in wine["runs"]:
        n = run["entries"]
        with_plugin, without = run["probe_plugin"], run["probe_baseline"]
        own_peak = with_plugin["peak_working_set"] - without["peak_working_set"]
        own_private = with_plugin["peak_pagefile"] - without["peak_pagefile"]
        rows.append((f"Wine, {n:,} entries: plug-in's own memory, peak working set "
                     f"{fmt_bytes(with_plugin['peak_working_set'])} − "
                     f"{fmt_bytes(without['peak_working_set'])}, peak private bytes "
                     f"{fmt_bytes(with_plugin['peak_pagefile'])} − "
                     f"{fmt_bytes(without['peak_pagefile'])}",
                     f"{fmt_bytes(own_peak)} / {fmt_bytes(own_private)}", "< 1 MiB",
                     verdict(max(own_peak, own_private) < 1024 * 1024)))
    return rows


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--cores", type=int, default=0)
    args = parser.parse_args()

    results, errors, context = load_native(args.native)
    wine = None
    if args.wine:
        with open(args.wine) as handle:
            wine = json.load(handle)

    out = []
    load = context.get("load_avg") or []
    out.append(f"Machine: {args.cores or context.get('num_cpus', '?')} cores, "
               f"{context.get('mhz_per_cpu', '?')} MHz; {context.get('date', '')}; load "
               f"average {', '.join(f'{value:.1f}' for value in load) or '?'} at the start. "
               "Native times are wall-clock medians of the repetitions; on a shared machine "
               "they vary by about a quarter from run to run.")
    out.append("")
    out.append("### Budgets")
    out.append("")
    rows = native_rows(results) + wine_rows(wine)
    out.append(table(["Measure", "Result", "Budget", "Verdict"], rows))
    out.append("")
    out.append("### Growth with the names and logical units already taken")
    out.append("")
    out.append("Time per action with 0, 100, 10,000 and 100,000 taken (a contiguous run from "
               "where the defaults start). Search loops: the module's own time; the rest: the "
               "whole time, library included. Exponent: log-log slope from 100 to 100,000 "
               "taken (0 constant, 1 linear).")
    out.append("")
    header = ["Action"] + [f"{n:,} taken" for n in TAKEN] + ["Exponent", "Expected", "Verdict"]
    out.append(table(header, growth_rows(results)))
    if errors:
        out.append("")
        out.append("Benchmarks that reported an error: " + ", ".join(sorted(set(errors))))
    print("\n".join(out))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
