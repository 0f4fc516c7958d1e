#!/usr/bin/env python3
"""Translates the regression set of ordinary sentences with a build, into a folder of outputs.

Usage, from the repository's root after a build:
    eval/regression_translate.py [--build DIR] [--jobs N] OUTPUT [direction ...]

Directions: en-es es-en en-fr fr-en en-de de-en en-it it-en en-pt pt-en de-fr fr-de (default: all twelve).
Each direction translates the file of its source language, eval/regression/<source>.tsv, with the build's
sentence-translation program (BUILD/engine/engine_bench_TranslateSentences) on a copy of BUILD/program whose
option files set the unknown-word marker to "None", and writes OUTPUT/<direction>.tsv: a header line, then
id, origin, source and translation, tab-separated, one sentence a line. N directions run at a time
(default 2). Translate the set before a change and after it, into two folders, and compare them with
eval/regression_compare.py.
"""
import concurrent.futures
import csv
import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ beside the scripts
from program import DIRECTIONS, Program, ProgramError  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SET = os.path.join(HERE, "regression")
HEADER = ["id", "origin", "source", "translation"]


def fail(message):
    print(f"regression_translate.py: {message}", file=sys.stderr)
    sys.exit(2)


def read_set(language):
    path = os.path.join(SET, language + ".tsv")
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def translate_direction(program, direction, out):
    source, target = direction.split("-")
    rows = read_set(source)
    translations = program.translate(source, target, [r["text"] for r in rows])
    with open(os.path.join(out, direction + ".tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(HEADER) + "\n")
        for r, t in zip(rows, translations):
            f.write("\t".join((r["id"], r["origin"], r["text"], t.replace("\t", " "))) + "\n")
    return len(rows)


def main(args):
    build, jobs, out, directions = "build", 2, None, []
    while args:
        arg = args.pop(0)
        if arg in ("-h", "--help"):
            print(__doc__)
            return 0
        if arg in ("--build", "--jobs"):
            if not args:
                fail(f"{arg} needs a value")
            value = args.pop(0)
            if arg == "--build":
                build = value
            elif value.isdigit() and int(value) > 0:
                jobs = int(value)
            else:
                fail(f"--jobs needs a number above 0, not '{value}'")
        elif arg in DIRECTIONS:
            directions.append(arg)
        elif arg.startswith("-") or out is not None:
            fail(f"unknown direction or option '{arg}'; directions: {' '.join(DIRECTIONS)}")
        else:
            out = arg
    if out is None:
        fail("name the output folder (see --help)")
    directions = directions or DIRECTIONS
    os.makedirs(out, exist_ok=True)
    try:
        with Program(build) as program:
            if not program.marker_set:
                print("regression_translate.py: the unknown-word marker could not be set to None; "
                      "the program's default is used", file=sys.stderr)
            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
                done = {d: pool.submit(translate_direction, program, d, out) for d in directions}
                for direction in directions:
                    print(f"{direction}: {done[direction].result()} sentences", flush=True)
    except ProgramError as e:
        fail(str(e))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
