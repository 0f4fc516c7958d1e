#!/usr/bin/env python3
"""Lists every sentence of the regression set whose translation differs between two output folders.

Usage:
    eval/regression_compare.py [--sheet FILE] BEFORE AFTER [direction ...]

BEFORE and AFTER are folders that eval/regression_translate.py wrote (before and after a change). For each
direction found in both (or those named), it prints every changed sentence: its id and origin, the source,
the translation before and the translation after, then a count per direction and in all, so that a reader
can judge each change better, worse or neither. --sheet FILE also writes the changes as a tab-separated
table (direction, id, origin, source, before, after, verdict) with the verdict column empty, to be filled in
by the reader. The exit status is 0 whether or not sentences changed, 2 when the folders cannot be compared
(a direction missing, or the two were made from different sets).
"""
import csv
import os
import sys

DIRECTIONS = "en-es es-en en-fr fr-en en-de de-en en-it it-en en-pt pt-en de-fr fr-de".split()


def fail(message):
    print(f"regression_compare.py: {message}", file=sys.stderr)
    sys.exit(2)


def read(folder, direction):
    path = os.path.join(folder, direction + ".tsv")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def changes(before, after, direction):
    """(id, origin, source, before, after) of every sentence whose translation differs."""
    if [(r["id"], r["source"]) for r in before] != [(r["id"], r["source"]) for r in after]:
        fail(f"{direction}: the two folders were made from different sets of sentences")
    return [(b["id"], b["origin"], b["source"], b["translation"], a["translation"])
            for b, a in zip(before, after) if b["translation"] != a["translation"]]


def main(args):
    sheet, folders, directions = None, [], []
    while args:
        arg = args.pop(0)
        if arg in ("-h", "--help"):
            print(__doc__)
            return 0
        if arg == "--sheet":
            if not args:
                fail("--sheet needs a file")
            sheet = args.pop(0)
        elif arg in DIRECTIONS:
            directions.append(arg)
        elif arg.startswith("-") or len(folders) == 2:
            fail(f"unknown direction or option '{arg}'; directions: {' '.join(DIRECTIONS)}")
        else:
            folders.append(arg)
    if len(folders) != 2:
        fail("name two output folders: BEFORE AFTER (see --help)")
    for folder in folders:
        if not os.path.isdir(folder):
            fail(f"no folder '{folder}'")
    directions = directions or [d for d in DIRECTIONS if all(os.path.exists(os.path.join(f, d + ".tsv"))
                                                             for f in folders)]
    if not directions:
        fail("the two folders have no direction in common")
    summary, rows = [], []
    for direction in directions:
        before, after = read(folders[0], direction), read(folders[1], direction)
        if before is None or after is None:
            fail(f"{direction}: no {direction}.tsv in {folders[0] if before is None else folders[1]}")
        changed = changes(before, after, direction)
        summary.append((direction, len(changed), len(before)))
        if changed:
            print(f"== {direction}: {len(changed)} of {len(before)} sentences changed")
            for id_, origin, source, old, new in changed:
                print(f"{id_}  {origin}\n  source: {source}\n  before: {old}\n  after:  {new}")
            print()
        rows += [(direction,) + c for c in changed]
    for direction, n, total in summary:
        print(f"{direction}: {n} of {total} changed")
    print(f"all: {sum(n for _, n, _ in summary)} of {sum(t for _, _, t in summary)} changed")
    if sheet:
        with open(sheet, "w", encoding="utf-8", newline="\n") as f:
            f.write("direction\tid\torigin\tsource\tbefore\tafter\tverdict\n")
            for r in rows:
                f.write("\t".join(r) + "\t\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
