#!/usr/bin/env python3
"""Runs a benchmark program's --help and checks its answer: exit 0, what it
measures and its peers, every environment variable its sources read (and the
bench headers they include), and either Google Benchmark's flags or the word
that it takes none; and that a flag it does not know is refused."""
import argparse
import re
import subprocess
import sys
from pathlib import Path

GETENV = re.compile(r'getenv\("([A-Za-z0-9_]+)"\)')
BENCH_INCLUDE = re.compile(r'#include "(bench/[^"]+)"')


def variables_read(sources, root):
    names, seen = set(), set()
    pending = [Path(s) for s in sources]
    while pending:
        path = pending.pop()
        if path in seen or not path.is_file():
            continue
        seen.add(path)
        text = path.read_text(errors="replace")
        names.update(GETENV.findall(text))
        pending.extend(root / inc for inc in BENCH_INCLUDE.findall(text))
    return names


def section(text, title):
    """The lines under `title:` up to the next blank line."""
    lines = text.splitlines()
    try:
        start = lines.index(title + ":") + 1
    except ValueError:
        return None
    out = []
    for line in lines[start:]:
        if not line.strip():
            break
        out.append(line)
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True, type=Path, help="the source tree")
    ap.add_argument("program")
    ap.add_argument("sources", nargs="+")
    args = ap.parse_args()

    run = subprocess.run([args.program, "--help"], capture_output=True, text=True, timeout=120)
    faults = []
    if run.returncode != 0:
        faults.append(f"--help exits with {run.returncode}")
    out = run.stdout
    measures, peers, env = (section(out, t) for t in ("Measures", "Peers", "Environment"))
    if not measures or len(measures.split()) < 5:
        faults.append("no Measures: section saying what it measures")
    if peers is None:
        faults.append("no Peers: section")
    if env is None:
        faults.append("no Environment: section")
    else:
        for name in sorted(variables_read(args.sources, args.root)):
            if not re.search(r"^\s+" + re.escape(name) + r"\b", env, re.M):
                faults.append(f"reads {name} but its help does not list it")
    if "Google Benchmark's flags:" in out:
        if "--benchmark_filter" not in out:
            faults.append("announces Google Benchmark's flags but does not list them")
    elif "It takes no flags." not in out:
        faults.append("neither lists Google Benchmark's flags nor says it takes none")
    # A flag it does not know is an error on stderr, before anything is built.
    bad = subprocess.run([args.program, "--no-such-flag"], capture_output=True, text=True,
                         timeout=120)
    if bad.returncode == 0 or "--no-such-flag" not in bad.stderr:
        faults.append(f"an unknown flag exits with {bad.returncode} and says {bad.stderr[:200]!r}")
    if faults:
        print(f"{args.program}:", file=sys.stderr)
        for f in faults:
            print(f"  {f}", file=sys.stderr)
        print("--- its --help said:\n" + out + run.stderr, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
