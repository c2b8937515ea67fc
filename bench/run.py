#!/usr/bin/env python3
"""Runs the benchmarks of a build and prints each ratio next to its target.

    bench/run.py BUILD_DIR

Each ratio is measured in one run with its two sides alternating, since the machine may be
shared: benchmark times are the process's CPU time, the median of interleaved repetitions, and
commands are taken in turn with what they are compared to, the median of the turns used. Memory is measured in a process of
its own for every item kind and way of making the items, so that one does not reuse memory
another freed.
"""

import concurrent.futures
import json
import os
import resource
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
    """Each benchmark's median CPU time over its repetitions, which are interleaved, so that
    what other programs on a shared machine do affects both sides of a ratio alike."""
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"].split("/min_time")[0].split("/iterations")[0]
            times[name] = b["cpu_time"]
    return times


# Creating and restoring scale alike for every kind (one code path, which the memory rows
# exercise at 100,000 items for all four); the ratios are taken for the lightest and the
# heaviest item, so that the repetitions a loaded machine needs stay affordable.
SCALING_KINDS = (0, 2)


def manager(build):
    binary = os.path.join(build, "bench", "manager_bench")
    kinds = "|".join(str(k) for k in SCALING_KINDS)
    times = google_bench(binary, f"(CreateItems|RestoreItems)/({kinds})/", 3)
    for bench, what in (("CreateItems", "creating"), ("RestoreItems", "restoring")):
        for k in SCALING_KINDS:
            ratio = times[f"{bench}/{k}/100000"] / times[f"{bench}/{k}/1000"]
            row(f"{what} 100,000 {KINDS[k]} items / 1,000", f"{ratio:.1f}x", "<= 120x",
                ratio <= 120)
    times = google_bench(binary, "RemoveAndCreate", 2)
    ratio = times["RemoveAndCreate/100000"] / times["RemoveAndCreate/1000"]
    row("one removal + one creation at 100,000 items / at 1,000",
        f"{ratio:.2f}x ({times['RemoveAndCreate/100000']:.1f} us against "
        f"{times['RemoveAndCreate/1000']:.1f} us)", "<= 3x", ratio <= 3)


def memory(build, pool):
    """Starts the memory processes; returns a function that prints their rows. Peak memory is
    each process's own, so they may run beside each other and beside the timed benchmarks."""
    binary = os.path.join(build, "bench", "item_memory")
    runs = [(k, kind, mode) for k, kind in enumerate(KINDS) for mode in ("fresh", "restored")]

    def peak_mb(run):
        out = subprocess.run([binary, str(run[0]), "100000", run[2]], check=True,
                             capture_output=True, text=True).stdout
        return int(out.split("peak_kb=")[1].split()[0]) / 1024

    peaks = [pool.submit(peak_mb, run) for run in runs]

    def report():
        for (_, kind, mode), peak in zip(runs, peaks):
            mb = peak.result()
            row(f"peak memory, 100,000 {mode} {kind} items", f"{mb:.0f} MB", "<= 200 MB",
                mb <= 200)
    return report


def timed(command, **kwargs):
    """The command's wall-clock time and its CPU time (every thread, user and system)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   **kwargs)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def new_project(cli, path, types, count):
    subprocess.run([cli, "project", "new", path], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([cli, "project", "add", path, *types, "--count", str(count)], check=True,
                   stdout=subprocess.DEVNULL)


def numbered_copy(path, copy):
    """The project with every item's caption numbered, so that no two items are alike and every
    report is built and converted by itself."""
    with open(path, encoding="utf-8") as f:
        project = json.load(f)
    for number, item in enumerate(project["items"], 1):
        for entry in item["params"]:
            if entry["name"].lower() == "caption":
                entry["value"] = f"{entry['value']} {number}"
    with open(copy, "w", encoding="utf-8") as f:
        json.dump(project, f, ensure_ascii=False)


def reports_against_copy(cli, env, work, project, what, turns=3):
    """1,000 RTF reports against copying the same files, the two taken in turn. The target is
    judged on CPU time, which other programs on a shared machine do not inflate; the wall-clock
    ratio, which includes waiting for the disk, is shown beside it."""
    rtf = os.path.join(work, "rtf")
    cpu_ratios, wall_ratios = [], []
    for turn in range(turns):
        shutil.rmtree(rtf, ignore_errors=True)
        report_wall, report_cpu = timed(
            [cli, "report", "--project", project, "--all", "--format", "rtf", "-o", rtf], env=env)
        copy_to = os.path.join(work, f"copy{turn}")
        copy_wall, copy_cpu = timed(["cp", "-r", rtf, copy_to])
        shutil.rmtree(copy_to)
        cpu_ratios.append(report_cpu / copy_cpu)
        wall_ratios.append(report_wall / copy_wall)
    ratio = statistics.median(cpu_ratios)
    row(f"1,000 RTF reports of a project, {what} / cp -r of the same files",
        f"{ratio:.1f}x CPU ({statistics.median(wall_ratios):.1f}x wall)", "<= 8x", ratio <= 8)


def commands(build):
    cli = os.path.join(build, "host", "tarvik-cli")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    work = tempfile.mkdtemp(prefix="tarvik-bench-")
    try:
        big = os.path.join(work, "big.json")
        new_project(cli, big, [TYPE_NAMES[2]], 5000)
        add = statistics.median(
            timed([cli, "project", "add", big, TYPE_NAMES[0]], env=env)[0] for _ in range(5))
        row("project add of one item to a 5,000-item project", f"{add:.3f} s", "<= 0.15 s",
            add <= 0.15)

        # 1,000 reports, the four kinds in turn, as project add makes them: items of a kind
        # alike. Then the same project with no two items alike.
        project = os.path.join(work, "reports.json")
        new_project(cli, project, TYPE_NAMES, 250)
        reports_against_copy(cli, env, work, project, "items of a kind alike")
        distinct = os.path.join(work, "distinct.json")
        numbered_copy(project, distinct)
        reports_against_copy(cli, env, work, distinct, "no two items alike", turns=2)

        # PDF is measured and reported, on 100 reports no two alike, converted on every core.
        small = os.path.join(work, "pdf.json")
        new_project(cli, small, TYPE_NAMES, 25)
        numbered_copy(small, small)
        wall, cpu = timed([cli, "report", "--project", small, "--all", "--format", "pdf", "-o",
                           os.path.join(work, "pdf")], env=env)
        row(f"PDF reports of a project on {os.cpu_count()} cores, per report",
            f"{wall * 1000 / 100:.1f} ms wall, {cpu * 1000 / 100:.1f} ms CPU", "measured", True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as pool:
        memory_rows = memory(build, pool)
        parts = (("manager", manager), ("memory, beside the manager", lambda _: memory_rows()),
                 ("commands", commands))
        for name, part in parts:
            began = time.perf_counter()
            part(build)
            print(f"   ({name}: {time.perf_counter() - began:.0f} s)", flush=True)
    missed = [r for r in ROWS if not r[3]]
    print(f"\n{len(ROWS) - len(missed)} of {len(ROWS)} targets met in "
          f"{time.perf_counter() - start:.0f} s")
    for what, measured, target, _ in missed:
        print(f"  missed: {what}: {measured} (target {target})")


if __name__ == "__main__":
    main()
