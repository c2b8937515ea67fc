#!/usr/bin/env python3
"""Runs the benchmarks of a build and prints each ratio next to its target.

    bench/run.py BUILD_DIR

Each ratio is measured in one run with its two sides alternating (Google Benchmark's random
interleaving of repetitions, or the commands taken in turn), and the median of the repetitions
is used, since the machine may be shared; benchmark times are the process's CPU time. Memory is measured in a process of its own for every
item kind and way of making the items, so that one does not reuse memory another freed.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

KINDS = ["rebar support", "steel stability", "steel connection", "lattice column"]
TYPE_NAMES = ["钢筋支架", "钢结构强度稳定性", "钢结构连接", "格构柱计算"]
ROWS = []


def row(what, measured, target, ok):
    ROWS.append((what, measured, target, ok))
    print(f"{'ok  ' if ok else 'MISS'} {what}: {measured}  (target {target})", flush=True)


def google_bench(binary, pattern, repetitions):
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"].split("/min_time")[0].split("/iterations")[0]
            # The process's own time: other programs on a shared machine do not count.
            medians[name] = b["cpu_time"]
    return medians


def manager(build):
    binary = os.path.join(build, "bench", "manager_bench")
    medians = google_bench(binary, "CreateItems|RestoreItems", 3)
    for bench, what in (("CreateItems", "creating"), ("RestoreItems", "restoring")):
        for k, kind in enumerate(KINDS):
            ratio = medians[f"{bench}/{k}/100000"] / medians[f"{bench}/{k}/1000"]
            row(f"{what} 100,000 {kind} items / 1,000", f"{ratio:.1f}x", "<= 120x", ratio <= 120)
    medians = google_bench(binary, "RemoveAndCreate", 3)
    ratio = medians["RemoveAndCreate/100000"] / medians["RemoveAndCreate/1000"]
    row("one removal + one creation at 100,000 items / at 1,000",
        f"{ratio:.2f}x ({medians['RemoveAndCreate/100000']:.1f} us against "
        f"{medians['RemoveAndCreate/1000']:.1f} us)", "<= 3x", ratio <= 3)


def memory(build):
    binary = os.path.join(build, "bench", "item_memory")
    for k, kind in enumerate(KINDS):
        for mode in ("fresh", "restored"):
            out = subprocess.run([binary, str(k), "100000", mode], check=True,
                                 capture_output=True, text=True).stdout
            mb = int(out.split("peak_kb=")[1].split()[0]) / 1024
            row(f"peak memory, 100,000 {mode} {kind} items", f"{mb:.0f} MB", "<= 200 MB",
                mb <= 200)


def timed(command, **kwargs):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   **kwargs)
    return time.perf_counter() - start


def new_project(cli, path, types, count):
    subprocess.run([cli, "project", "new", path], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([cli, "project", "add", path, *types, "--count", str(count)], check=True,
                   stdout=subprocess.DEVNULL)


def commands(build):
    cli = os.path.join(build, "host", "tarvik-cli")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    work = tempfile.mkdtemp(prefix="tarvik-bench-")
    try:
        big = os.path.join(work, "big.json")
        new_project(cli, big, [TYPE_NAMES[2]], 5000)
        add = statistics.median(
            timed([cli, "project", "add", big, TYPE_NAMES[0]], env=env) for _ in range(5))
        row("project add of one item to a 5,000-item project", f"{add:.3f} s", "<= 0.15 s",
            add <= 0.15)

        # 1,000 reports, the four kinds in turn, against copying the same files.
        project = os.path.join(work, "reports.json")
        new_project(cli, project, TYPE_NAMES, 250)
        rtf = os.path.join(work, "rtf")
        ratios = []
        for turn in range(2):
            shutil.rmtree(rtf, ignore_errors=True)
            report = timed([cli, "report", "--project", project, "--all", "--format", "rtf",
                            "-o", rtf], env=env)
            copy_to = os.path.join(work, f"copy{turn}")
            copy = timed(["cp", "-r", rtf, copy_to])
            shutil.rmtree(copy_to)
            ratios.append(report / copy)
        ratio = statistics.median(ratios)
        row("1,000 RTF reports of a project / cp -r of the same files", f"{ratio:.1f}x",
            "<= 8x", ratio <= 8)

        # PDF is measured and reported, on 100 reports.
        small = os.path.join(work, "pdf.json")
        new_project(cli, small, TYPE_NAMES, 25)
        pdf = timed([cli, "report", "--project", small, "--all", "--format", "pdf", "-o",
                     os.path.join(work, "pdf")], env=env)
        row("PDF reports of a project, per report", f"{pdf * 1000 / 100:.1f} ms", "measured",
            True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    start = time.perf_counter()
    for part in (manager, memory, commands):
        began = time.perf_counter()
        part(build)
        print(f"   ({part.__name__}: {time.perf_counter() - began:.0f} s)", flush=True)
    missed = [r for r in ROWS if not r[3]]
    print(f"\n{len(ROWS) - len(missed)} of {len(ROWS)} targets met in "
          f"{time.perf_counter() - start:.0f} s")
    for what, measured, target, _ in missed:
        print(f"  missed: {what}: {measured} (target {target})")


if __name__ == "__main__":
    main()
