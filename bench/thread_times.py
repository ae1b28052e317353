#!/usr/bin/env python3
"""Where a program's threads spend a run: each thread's time on a processor,
waiting for one (runnable, not running) and blocked (asleep: for print-
document's rendering threads, waiting for the printing thread to take
their pages; for the printing thread, waiting for a page or for the band
helpers), read from /proc every few milliseconds while it runs. Threads
are grouped by name: the program's first thread (the printing thread),
print-document's "page renderer" threads and the render plug-in's "band
helper" threads.

usage: bench/thread_times.py COMMAND [ARG...]
Prints one line per group, then the run's wall time, on standard output;
the command's own output is thrown away. Exits with the command's status.
"""
import os
import subprocess
import sys
import time

POLL_SECONDS = 0.005
TICKS = os.sysconf("SC_CLK_TCK")


def read_task(pid, tid):
    """(name, start in seconds since boot, run s, runnable-waiting s), or None once gone."""
    base = "/proc/%d/task/%s/" % (pid, tid)
    try:
        with open(base + "comm") as f:
            name = f.read().strip()
        with open(base + "schedstat") as f:
            run_ns, wait_ns = (int(v) for v in f.read().split()[:2])
        with open(base + "stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        start = int(fields[19]) / TICKS  # field 22, after pid and name
    except (OSError, ValueError, IndexError):
        return None
    return name, start, run_ns / 1e9, wait_ns / 1e9


def uptime():
    with open("/proc/uptime") as f:
        return float(f.read().split()[0])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    began = uptime()
    child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}  # tid -> [name, start, run, wait, last seen]
    while child.poll() is None:
        now = uptime()
        try:
            tids = os.listdir("/proc/%d/task" % child.pid)
        except OSError:
            tids = []
        for tid in tids:
            task = read_task(child.pid, tid)
            if task is None:
                continue
            name, start, run, wait = task
            seen[int(tid)] = [name, start, run, wait, now]
        time.sleep(POLL_SECONDS)
    wall = uptime() - began
    groups = {}
    for tid, (name, start, run, wait, last) in sorted(seen.items()):
        group = "printing thread" if tid == child.pid else name
        life = max(last - start, run + wait)
        groups.setdefault(group, []).append((run, wait, life - run - wait))
    order = ["printing thread", "page renderer", "band helper"]
    for group in sorted(groups, key=lambda g: (order.index(g) if g in order else len(order), g)):
        threads = groups[group]
        run, wait, blocked = (sum(t[i] for t in threads) / len(threads) for i in range(3))
        who = group if len(threads) == 1 else "%s threads (%d), each" % (group, len(threads))
        print("%s: on a processor %.2f s (%.0f %% of the run), waiting for a processor %.2f s, blocked %.2f s (%.0f %%)"
              % (who, run, 100 * run / wall, wait, blocked, 100 * blocked / wall))
    print("the run: %.2f s" % wall)
    sys.exit(child.returncode)


if __name__ == "__main__":
    main()
