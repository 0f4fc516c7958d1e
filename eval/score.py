#!/usr/bin/env python3
"""Scores the program on the document segments of eval/documents.tsv.

Usage, from the repository's root after a build:
    eval/score.py [--build DIR] [--out DIR] [direction ...]

Directions: en-es es-en en-fr fr-en en-de de-en en-it it-en en-pt pt-en de-fr fr-de (default: all twelve).
Every row of documents.tsv holds one segment in the six languages, so each direction takes one language
column as source and another as reference. The build's sentence-translation program
(BUILD/engine/engine_bench_TranslateSentences <source id> <target id> <sentence>...) translates the source
column with a copy of BUILD/program whose option files set the unknown-word marker to "None". The output is
a table of chrF (character n-grams 1 to 6, beta 2, over the whole column) per direction, overall and per kind
of segment, and a last line with each kind's mean over the directions asked for: first for the development
rows, then, in a table of its own, for the rows whose `set` column says held-out. --out keeps, per direction,
the sources, references and translations as DIRECTION.tsv (id, kind, source, reference, translation, set).
"""
import csv
import os
import sys
from collections import Counter

sys.dont_write_bytecode = True  # leave no __pycache__ beside the scripts
from program import DIRECTIONS, Program, ProgramError  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "documents.tsv")
KINDS = ["heading", "name", "letter", "label", "measure", "instruction", "prose"]
HELD_OUT = "held-out"


def fail(message):
    print(f"score.py: {message}", file=sys.stderr)
    sys.exit(2)


def char_ngrams(text, n):
    text = text.replace(" ", "")
    return Counter(text[i:i + n] for i in range(len(text) - n + 1))


def chrf(hypotheses, references, order=6, beta=2.0):
    """Corpus chrF: n-gram matches summed over all segments, precision and recall averaged over n."""
    sums = [[0, 0, 0] for _ in range(order)]  # matched, in hypotheses, in references
    for hyp, ref in zip(hypotheses, references):
        for n in range(1, order + 1):
            h, r = char_ngrams(hyp, n), char_ngrams(ref, n)
            sums[n - 1][0] += sum((h & r).values())
            sums[n - 1][1] += sum(h.values())
            sums[n - 1][2] += sum(r.values())
    precision = sum(m / h for m, h, _ in sums if h) / order
    recall = sum(m / r for m, _, r in sums if r) / order
    if precision + recall == 0:
        return 0.0
    return 100 * (1 + beta ** 2) * precision * recall / (beta ** 2 * precision + recall)


def main(args):
    build, out, directions = "build", None, []
    while args:
        arg = args.pop(0)
        if arg in ("-h", "--help"):
            print(__doc__)
            return 0
        if arg in ("--build", "--out"):
            if not args:
                fail(f"{arg} needs a folder")
            if arg == "--build":
                build = args.pop(0)
            else:
                out = args.pop(0)
        elif arg in DIRECTIONS:
            directions.append(arg)
        else:
            fail(f"unknown direction or option '{arg}'; directions: {' '.join(DIRECTIONS)}")
    directions = directions or DIRECTIONS
    with open(TABLE, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    # the development rows first, then those held out: segments no change was made for, kept to see whether
    # what helped the development rows helps text of the same kinds that nobody tuned on
    sets = [("", [r for r in rows if r.get("set") != HELD_OUT]),
            (HELD_OUT, [r for r in rows if r.get("set") == HELD_OUT])]
    sets = [(name, picked) for name, picked in sets if picked]
    try:
        with Program(build) as program:
            if not program.marker_set:
                print("score.py: the unknown-word marker could not be set to None; the default output is scored",
                      file=sys.stderr)
            if out:
                os.makedirs(out, exist_ok=True)
            results = {name: {} for name, _ in sets}
            print_header(sets[0][1], sets[0][0])
            for direction in directions:
                source, target = direction.split("-")
                hypotheses = dict(zip((r["id"] for r in rows),
                                      program.translate(source, target, [r[source] for r in rows])))
                for name, picked in sets:
                    results[name][direction] = score_by_kind(picked, [hypotheses[r["id"]] for r in picked], target)
                print_row(direction, results[sets[0][0]][direction], flush=True)
                if out:
                    with open(os.path.join(out, direction + ".tsv"), "w", encoding="utf-8") as f:
                        for r in rows:
                            f.write("\t".join((r["id"], r["kind"], r[source], r[target], hypotheses[r["id"]],
                                               r.get("set") or "")) + "\n")
            print_mean(results[sets[0][0]])
            for name, picked in sets[1:]:
                print()
                print_header(picked, name)
                for direction in directions:
                    print_row(direction, results[name][direction])
                print_mean(results[name])
    except ProgramError as e:
        fail(str(e))
    return 0


def score_by_kind(rows, hypotheses, target):
    """chrF over all the rows and over each kind's rows; a kind the rows lack is None."""
    references = [r[target] for r in rows]
    scores = {"all": chrf(hypotheses, references)}
    for k in KINDS:
        picked = [i for i, r in enumerate(rows) if r["kind"] == k]
        scores[k] = chrf([hypotheses[i] for i in picked], [references[i] for i in picked]) if picked else None
    return scores


def cell(value):
    return f"{value:8.1f}" if value is not None else f"{'-':>8}"


def print_header(rows, name):
    what = f"{len(rows)} {name + ' ' if name else ''}segments"
    print(f"{'':6} {'all':>6} " + " ".join(f"{k[:8]:>8}" for k in KINDS) + f"   ({what})")


def print_row(direction, scores, flush=False):
    print(f"{direction:6} {scores['all']:6.1f} " + " ".join(cell(scores[k]) for k in KINDS), flush=flush)


def print_mean(by_direction):
    columns = {}
    for scores in by_direction.values():
        for k, v in scores.items():
            if v is not None:
                columns.setdefault(k, []).append(v)
    mean = {k: (sum(columns[k]) / len(columns[k]) if k in columns else None) for k in ["all"] + KINDS}
    print(f"{'mean':6} {mean['all']:6.1f} " + " ".join(cell(mean[k]) for k in KINDS))

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
