#!/usr/bin/env python3
"""Turns Google Benchmark JSON files (--benchmark_out) into Markdown tables for RESULTS.md."""
import json
import sys

COUNTERS = ["x_sqlite", "x_payload", "x_payload_viewed", "bytes_per_rec", "payload_per_rec", "first_call_ms",
            "events_per_day", "records_per_folder", "file_MB"]


def cell(value):
    if isinstance(value, float):
        return f"{value:.3g}" if value < 1000 else f"{value:.0f}"
    return str(value)


def table(path):
    data = json.load(open(path))
    rows = ["| benchmark | time | iterations | " + " | ".join(COUNTERS) + " |",
            "|---|---|---|" + "---|" * len(COUNTERS)]
    for b in data["benchmarks"]:
        name = b["name"].split("/iterations")[0].split("/min_time")[0].split("/manual_time")[0]
        if b.get("error_occurred"):
            rows.append(f"| {name} | error: {b.get('error_message', '')} | | " + " | " * len(COUNTERS))
            continue
        time = f"{b['real_time']:.3g} {b['time_unit']}"
        rows.append(f"| {name} | {time} | {b['iterations']} | "
                    + " | ".join(cell(b[c]) if c in b else "" for c in COUNTERS) + " |")
    return "\n".join(rows)


for path in sys.argv[1:]:
    print(f"### {path.rsplit('/', 1)[-1].removesuffix('.json')}\n")
    print(table(path))
    print()
