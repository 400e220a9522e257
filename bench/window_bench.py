#!/usr/bin/env python3
"""Compares the real window with a plain Qt window holding the same widgets.

Starts both probes alternately, several times, on Qt's offscreen platform, and reports
the medians of start-up time (process start to first painted frame) and peak memory,
and the 99th percentile of click-to-repaint over every view command, with the ratios
and the targets. Ratios come from one run, since absolute times swing with load.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

TARGETS = {  # metric: largest ratio kestrova / plain window that meets the target
    "start-up (ms, median)": 1.0,
    "peak memory (MiB, median)": 1.1,
    "click to repaint (ms, p99)": 0.7,
}


# A screen the design fits at 96 dpi, as on the machines it was drawn for; on a smaller one
# the window would draw itself smaller.
SCREEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "ui", "screens", "design-fits.json")


def run_probe(path, rounds, *arguments):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen:configfile=" + os.path.abspath(SCREEN))
    start = time.monotonic_ns()
    out = subprocess.run([path, str(rounds), *arguments], env=env, check=True, capture_output=True, text=True).stdout
    figures = {"clicks": [], "paints": []}
    for line in out.splitlines():
        fields = line.split()
        if fields[0] == "first_paint_ns":
            figures["startup_ms"] = (int(fields[1]) - start) / 1e6
        elif fields[0] == "peak_rss_kib":
            figures["rss_mib"] = int(fields[1]) / 1024
        elif fields[0] == "click_ns":
            figures["clicks"].append(int(fields[1]) / 1e6)
            figures["paints"].append(int(fields[3]))
    return figures


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def write_user_months(folder, count):
    """A months.csv with `count` months of the user's, prices climbing to the close."""
    labels = [f"11:29:{second:02d}秒" for second in range(20, 60)] + ["11:30:00秒", "--打标记---", "提交时间"]
    headers = [f"2026年第{month + 1}期" for month in range(count)]
    rows = [["时间", *headers]]
    for row, label in enumerate(labels):
        if row <= 40:
            rows.append([label, *(str(88000 + 100 * month + 100 * (row // 3)) for month in range(count))])
        else:
            rows.append([label, *("" if row == 41 else "56S" for _ in range(count))])
    with open(os.path.join(folder, "months.csv"), "w", encoding="utf-8", newline="") as out:
        out.write("".join(",".join(row) + "\r\n" for row in rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="build folder holding bench/kestrova_probe and bench/reference_window")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--rounds", type=int, default=10, help="clicks of each command per run")
    parser.add_argument("--check", action="store_true", help="exit 1 when a target is missed")
    parser.add_argument("--user-months", type=int, default=0, help="months of the user's beside the built-in five")
    parser.add_argument("--curves", action="store_true", help="with the price curves window open")
    args = parser.parse_args()
    data = tempfile.TemporaryDirectory()
    if args.user_months:
        write_user_months(data.name, args.user_months)

    programs = {
        "kestrova": os.path.join(args.build, "bench", "kestrova_probe"),
        "plain": os.path.join(args.build, "bench", "reference_window"),
    }
    results = {name: [] for name in programs}
    for run in range(args.runs):
        order = list(programs) if run % 2 == 0 else list(reversed(programs))
        for name in order:
            arguments = [data.name, *(["curves"] if args.curves else [])] if name == "kestrova" else []
            results[name].append(run_probe(programs[name], args.rounds, *arguments))

    def summary(name):
        runs = results[name]
        clicks = [c for r in runs for c in r["clicks"]]
        paints = [p for r in runs for p in r["paints"]]
        return {
            "start-up (ms, median)": statistics.median(r["startup_ms"] for r in runs),
            "peak memory (MiB, median)": statistics.median(r["rss_mib"] for r in runs),
            "click to repaint (ms, p99)": percentile(clicks, 0.99),
            "click to repaint (ms, median)": statistics.median(clicks),
            "repaints per click (max)": max(paints),
        }

    ours, plain = summary("kestrova"), summary("plain")
    met = True
    print(f"{args.runs} runs each, alternating; {len(results['kestrova'][0]['clicks'])} clicks a run;"
          f" kestrova with {5 + args.user_months} months{', curves open' if args.curves else ''}\n")
    print("| figure | kestrova | plain Qt window | ratio | target |")
    print("| --- | ---: | ---: | ---: | --- |")
    for metric in ours:
        ratio = ours[metric] / plain[metric] if plain[metric] else float("nan")
        target = TARGETS.get(metric)
        verdict = ""
        if target is not None:
            ok = ratio <= target
            met &= ok
            verdict = f"≤ {target} {'met' if ok else 'MISSED'}"
        print(f"| {metric} | {ours[metric]:.2f} | {plain[metric]:.2f} | {ratio:.2f} | {verdict} |")
    return 0 if met or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
