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
of segment, and a last line with each kind's mean over the directions asked for. --out keeps, per direction,
the sources, references and translations as DIRECTION.tsv (id, kind, source, reference, translation).
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "documents.tsv")
PROGRAM = os.path.join("engine", "engine_bench_TranslateSentences")
LANG_ID = {"en": 9, "es": 10, "fr": 12, "de": 7, "it": 16, "pt": 22}
DIRECTIONS = "en-es es-en en-fr fr-en en-de de-en en-it it-en en-pt pt-en de-fr fr-de".split()
KINDS = ["heading", "name", "letter", "label", "measure", "instruction", "prose"]
MARKER_OPTION = "Unfound Word Marker"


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


def choose_marker(folder, value):
    """Makes value the default of the unknown-word marker in the folder's option files; False if none has it."""
    changed = False
    for name in os.listdir(folder):
        if not name.lower().endswith(".bop"):
            continue
        path = os.path.join(folder, name)
        raw = open(path, "rb").read()
        newline = "\r\n" if b"\r\n" in raw else "\n"
        lines = raw.decode("latin-1").split(newline)
        try:
            start = lines.index(MARKER_OPTION)
            values = lines.index("optionValues:", start)
            default = lines.index("defaultIndex:", values)
        except ValueError:
            continue
        # each value is a group "{" name, language id, name, language id ... "}"; its English name stands before 1000
        names, i = [], values + 1
        while i < default:
            if lines[i] == "group" and lines[i + 1] == "{":
                i += 2
                english = None
                while i < default and lines[i] != "}":
                    if english is None and i + 1 < default and lines[i + 1] == "1000":
                        english = lines[i]
                    i += 2
                names.append(english)
            i += 1
        if value in names and lines[default + 1].strip().isdigit():
            lines[default + 1] = str(names.index(value))
            open(path, "wb").write(newline.join(lines).encode("latin-1"))
            changed = True
    return changed


def translate(program, folder, source, target, sentences):
    env = dict(os.environ, QZ_PROGRAM_FOLDER=folder)
    done = subprocess.run([program, str(LANG_ID[source]), str(LANG_ID[target])] + sentences,
                          capture_output=True, env=env, timeout=600)
    text = done.stdout.decode("utf-8", "replace")
    if done.returncode != 0:
        fail(f"{source}-{target}: the program exited with status {done.returncode}: "
             f"{(done.stderr.decode('utf-8', 'replace') or text).strip()[-300:]}")
    answers, pos = [], 0
    line_end = re.compile(r"  \[[0-9.]+ ms\]\n")
    for sentence in sentences:
        head = sentence + " => "
        if not text.startswith(head, pos):
            fail(f"unexpected output, wanted '{head}...': '{text[pos:pos + 200]}'")
        end = line_end.search(text, pos + len(head))
        if not end:
            fail(f"no '  [<n> ms]' after '{head}'")
        answers.append(re.sub(r"  \(error -?\d+\)$", "", text[pos + len(head):end.start()]))
        pos = end.end()
    return answers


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
    program = os.path.abspath(os.path.join(build, PROGRAM))
    if not os.access(program, os.X_OK):
        fail(f"{program} not found: build first, or name the build folder with --build")
    with open(TABLE, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    work = tempfile.mkdtemp(prefix="eval-docs-")
    try:
        folder = os.path.join(work, "program")
        shutil.copytree(os.path.join(build, "program"), folder)
        if not choose_marker(folder, "None"):
            print("score.py: the unknown-word marker could not be set to None; the default output is scored",
                  file=sys.stderr)
        if out:
            os.makedirs(out, exist_ok=True)
        kinds = [k for k in KINDS if any(r["kind"] == k for r in rows)]
        print(f"{'':6} {'all':>6} " + " ".join(f"{k[:8]:>8}" for k in kinds) + f"   ({len(rows)} segments)")
        per_kind = {k: [] for k in ["all"] + kinds}
        for direction in directions:
            source, target = direction.split("-")
            sentences = [r[source] for r in rows]
            hypotheses = translate(program, folder, source, target, sentences)
            references = [r[target] for r in rows]
            scores = {"all": chrf(hypotheses, references)}
            for k in kinds:
                picked = [i for i, r in enumerate(rows) if r["kind"] == k]
                scores[k] = chrf([hypotheses[i] for i in picked], [references[i] for i in picked])
            for k, v in scores.items():
                per_kind[k].append(v)
            print(f"{direction:6} {scores['all']:6.1f} " + " ".join(f"{scores[k]:8.1f}" for k in kinds), flush=True)
            if out:
                with open(os.path.join(out, direction + ".tsv"), "w", encoding="utf-8") as f:
                    for r, h in zip(rows, hypotheses):
                        f.write("\t".join((r["id"], r["kind"], r[source], r[target], h)) + "\n")
        mean = {k: sum(v) / len(v) for k, v in per_kind.items()}
        print(f"{'mean':6} {mean['all']:6.1f} " + " ".join(f"{mean[k]:8.1f}" for k in kinds))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
