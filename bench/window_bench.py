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
import time

TARGETS = {  # metric: largest ratio kestrova / plain window that meets the target
    "start-up (ms, median)": 1.1,
    "peak memory (MiB, median)": 1.1,
    "click to repaint (ms, p99)": 0.7,
}


def run_probe(path, rounds):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.monotonic_ns()
    out = subprocess.run([path, str(rounds)], env=env, check=True, capture_output=True, text=True).stdout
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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="build folder holding bench/kestrova_probe and bench/reference_window")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--rounds", type=int, default=10, help="clicks of each command per run")
    parser.add_argument("--check", action="store_true", help="exit 1 when a target is missed")
    args = parser.parse_args()

    programs = {
        "kestrova": os.path.join(args.build, "bench", "kestrova_probe"),
        "plain": os.path.join(args.build, "bench", "reference_window"),
    }
    results = {name: [] for name in programs}
    for run in range(args.runs):
        order = list(programs) if run % 2 == 0 else list(reversed(programs))
        for name in order:
            results[name].append(run_probe(programs[name], args.rounds))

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
    print(f"{args.runs} runs each, alternating; {len(results['kestrova'][0]['clicks'])} clicks a run\n")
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
