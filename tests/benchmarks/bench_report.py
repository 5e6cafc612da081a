#!/usr/bin/env python3
"""Turns the benchmark results into the performance table: each measure, its budget and
whether it holds.

Usage: bench_report.py --native native.json [--wine wine.json] [--cores N]

native.json is Google Benchmark's JSON output (with repetitions: the medians are used). An
action's time is its whole time on the fast utility library: the module's work and the
library's calls it makes, so an upper bound of the module's own time, never a difference
that could come out at zero. A twin BM_X_Library (the same library calls replayed alone) is
shown beside it, for how much of that is the library's. wine.json is written by
run_wine_bench.py.

A figure that could not be taken (missing, an error, zero) is shown as "not measured" and
counts as not holding: the exit status is 1 when any budget fails or is not measured.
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


def load_native(path):
    """run name -> median real time in microseconds."""
    with open(path) as handle:
        data = json.load(handle)
    times, medians = {}, {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[entry["run_name"]] = to_us(entry)
        elif "real_time" in entry and entry.get("error_occurred") is not True:
            times.setdefault(entry["run_name"], []).append(to_us(entry))
    for name, values in times.items():
        if name not in medians:
            values.sort()
            medians[name] = values[len(values) // 2]
    errors = [e["run_name"] for e in data["benchmarks"] if e.get("error_occurred")]
    return medians, errors, data.get("context", {})


def measured(value):
    """A time or size that was taken: present and above zero; None otherwise."""
    return value if value is not None and value > 0 else None


def total(results, family, taken):
    """The whole time of the action on the fast library: module and library calls."""
    return measured(results.get(f"{family}/{taken}"))


def library_alone(results, family, taken):
    """The action's library calls replayed without the module, for comparison only."""
    return measured(results.get(f"{family}_Library/{taken}"))


def slope(results, family):
    """Growth exponent of the time from 100 to 100,000 taken, on a log-log scale."""
    low, high = total(results, family, 100), total(results, family, 100000)
    if low is None or high is None:
        return None
    return math.log10(high / low) / 3.0


NOT_MEASURED = "not measured"


def fmt_us(value):
    if value is None:
        return NOT_MEASURED
    if value >= MS:
        return f"{value / MS:.2f} ms"
    if value < 1.0:
        return f"{value * 1000.0:.0f} ns"
    return f"{value:.2f} µs"


def fmt_bytes(value):
    return f"{value / 1024.0:.0f} KiB" if value is not None else NOT_MEASURED


def verdict(ok):
    if ok is None:
        return NOT_MEASURED
    return "holds" if ok else "**fails**"


def holds(row):
    """A row with a budget holds only when its figure was taken and is within it."""
    return row[-1] in ("holds", "–")


def native_rows(results):
    rows = []
    for family, label in STARTUP:
        value = measured(results.get(family))
        rows.append((label, fmt_us(value), "< 2 ms", verdict(None if value is None else value < 2 * MS)))
    for family in DIALOG_ACTIONS:
        label = (FAMILY_NAMES[family] + ", 10,000 taken (module and the fast library's calls; "
                 "the library's calls replayed alone in brackets)")
        value = total(results, family, 10000)
        shown = f"{fmt_us(value)} ({fmt_us(library_alone(results, family, 10000))})"
        rows.append((label, shown, "< 1 ms", verdict(None if value is None else value < MS)))
    for family, label in (("BM_CandidateNamesWritten", "one probe's two candidate names, "
                           "written digit by digit as the name searches do"),
                          ("BM_CandidateNamesFormatted", "the same two names formatted with "
                           "\"%s%d\" (for comparison)")):
        rows.append((label, fmt_us(measured(results.get(family))), "–", "–"))
    return rows


def growth_rows(results):
    rows = []
    for families, kind, limit in ((CONSTANT, "constant", 0.2), (LINEAR, "linear", 1.25)):
        for family, label in families:
            cells = [fmt_us(total(results, family, n)) for n in TAKEN]
            exponent = slope(results, family)
            ok = None if exponent is None else exponent < limit
            shown = "–" if exponent is None else f"{exponent:.2f}"
            rows.append([label] + cells + [shown, f"{kind} (< {limit})", verdict(ok)])
    return rows


def wine_rows(wine):
    rows = []
    if wine is None:
        rows.append(("Wine: start-up with the plug-in / baseline, every count of entries",
                     NOT_MEASURED, "< 1.2", verdict(None)))
        rows.append(("Wine: plug-in's own memory", NOT_MEASURED, "< 1 MiB", verdict(None)))
        return rows
    host = wine.get("host")
    for run in wine["runs"]:
        n = run["entries"]
        pairs = [("probe with the plug-in", "plugin_ms")]
        if host:
            pairs.insert(0, (f"{host} {wine['host_command']}", "host_ms"))
        for label, key in pairs:
            ratio = ratio_of(run.get(key), run.get("baseline_ms"))
            # The budget compares the same program with and without the plug-in: the probe
            # loads it as the host does; the host program's own extra work (its list, its
            # output) is in neither the plug-in nor the baseline. It holds at every count:
            # the plug-in validates ten entries at the most (one per board), so the smallest
            # store shows its share best.
            held = key == "plugin_ms"
            rows.append((f"Wine, {n:,} entries: {label} / baseline, whole process "
                         f"({fmt_ms(run.get(key))} / {fmt_ms(run.get('baseline_ms'))})",
                         fmt_ratio(ratio), "< 1.2" if held else "–",
                         verdict(None if ratio is None else ratio < 1.2) if held else "–"))
        replay_ratio = ratio_of(run.get("plugin_ms"), run.get("replay_ms"))
        rows.append((f"Wine, {n:,} entries: probe with the plug-in / the same library calls "
                     f"without it ({fmt_ms(run.get('plugin_ms'))} / "
                     f"{fmt_ms(run.get('replay_ms'))})", fmt_ratio(replay_ratio), "–", "–"))
    for run in wine["runs"]:
        n = run["entries"]
        with_plugin, without = run["probe_plugin"], run["probe_baseline"]
        # A difference of two peaks: one at or below zero was not measured (the runs
        # disagreed), never "no memory at all".
        own_peak = measured(with_plugin["peak_working_set"] - without["peak_working_set"])
        own_private = measured(with_plugin["peak_pagefile"] - without["peak_pagefile"])
        ok = None if own_peak is None or own_private is None else (
            max(own_peak, own_private) < 1024 * 1024)
        rows.append((f"Wine, {n:,} entries: plug-in's own memory, peak working set "
                     f"{fmt_bytes(with_plugin['peak_working_set'])} − "
                     f"{fmt_bytes(without['peak_working_set'])}, peak private bytes "
                     f"{fmt_bytes(with_plugin['peak_pagefile'])} − "
                     f"{fmt_bytes(without['peak_pagefile'])}",
                     f"{fmt_bytes(own_peak)} / {fmt_bytes(own_private)}", "< 1 MiB",
                     verdict(ok)))
    return rows


def ratio_of(numerator, denominator):
    numerator, denominator = measured(numerator), measured(denominator)
    return None if numerator is None or denominator is None else numerator / denominator


def fmt_ms(value):
    return f"{value:.0f} ms" if measured(value) is not None else NOT_MEASURED


def fmt_ratio(value):
    return f"{value:.2f}" if value is not None else NOT_MEASURED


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
               "where the defaults start), the whole time on the fast library. Exponent: "
               "log-log slope from 100 to 100,000 taken (0 constant, 1 linear).")
    out.append("")
    header = ["Action"] + [f"{n:,} taken" for n in TAKEN] + ["Exponent", "Expected", "Verdict"]
    growth = growth_rows(results)
    out.append(table(header, growth))
    if errors:
        out.append("")
        out.append("Benchmarks that reported an error: " + ", ".join(sorted(set(errors))))
    failing = [row[0] for row in rows + growth if not holds(row)]
    out.append("")
    if failing:
        out.append(f"{len(failing)} of the measures do not hold (failed or not measured): "
                   + "; ".join(failing) + ".")
    else:
        out.append("Every measure with a budget was taken and holds.")
    print("\n".join(out))
    return 1 if errors or failing else 0


if __name__ == "__main__":
    sys.exit(main())
