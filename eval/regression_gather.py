#!/usr/bin/env python3
"""Makes the regression set of ordinary sentences, eval/regression/<language>.tsv.

Usage, from the repository's root:
    eval/regression_gather.py [--man-per-language N]

Each language's file gathers, in this order and without repeats:
  written     eval/regression/written/<language>.txt: sentences we wrote, one a line
  test        the sentences and expected translations of the engine's translation tables
              (engine/tests/*_test.cpp), under the language each row names
  document    the cells of eval/documents.tsv that are not held out
  help        the sentences of the help pages (resources/help/*.html; English)
  man         sentences of the manual pages installed in /usr/share/man in that language, drawn at random
              with a fixed seed, N per language (default 700)
Every sentence is kept in Windows-1252, on one line; sentences of the shared development sets in
../shared/eval and the held-out rows of documents.tsv are left out, so that the sets stay apart. The
result is committed: the installed pages of another system may differ, and the set must stay the same
from one measurement to the next.
"""
import csv
import glob
import html
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SET = os.path.join(HERE, "regression")
LANGUAGES = ["en", "es", "fr", "de", "it", "pt"]
CONSTANT = {"English": "en", "Spanish": "es", "French": "fr", "German": "de", "Italian": "it",
            "Portuguese": "pt"}

# Words that show which language a sentence of a translated manual page is in: its pages often leave a
# sentence in English.
COMMON = {
    "en": "the of and to is are in that for with this be by not or it an as can",
    "es": "el la los las de que y en es un una para con por del se al no como",
    "fr": "le la les de des et est un une pour dans que qui du en pas sur par au",
    "de": "der die das und ist nicht ein eine zu den mit von für auf wird werden im sie",
    "it": "il lo la gli le di che e è un una per con del della non sono come nel",
    "pt": "o os a as de que e é um uma para com do da não em por se ao",
}
COMMON = {k: set(v.split()) for k, v in COMMON.items()}


def fail(message):
    print(f"regression_gather.py: {message}", file=sys.stderr)
    sys.exit(2)


def fits(text):
    try:
        text.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def tidy(text):
    """One line, typographic hyphens and minus signs as written, blanks folded."""
    text = re.sub(".\b", "", text)  # overstrike from the formatter
    for a, b in (("\u2010", "-"), ("\u2011", "-"), ("\u2212", "-"), ("\u00ad", ""), ("\u00a0", " ")):
        text = text.replace(a, b)
    return re.sub(r"\s+", " ", text).strip()


def language_of(text):
    words = re.findall(r"[^\W\d_]+", text.lower())
    counts = {k: sum(w in v for w in words) for k, v in COMMON.items()}
    best = max(counts, key=counts.get)
    return best if counts[best] > 0 else None


# --- sentences we wrote ---------------------------------------------------------------------------------
def written(lang):
    path = os.path.join(SET, "written", lang + ".txt")
    if not os.path.exists(path):
        return []
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                out.append((f"written:{number}", line.strip()))
    return out


# --- the engine's translation tables ---------------------------------------------------------------------
LITERAL = r'"(?:[^"\\]|\\.)*"'
LITERALS = rf"((?:{LITERAL}\s*)+)"
LANG_NAME = r"k(English|Spanish|French|German|Italian|Portuguese)(?:Id)?"
ROW_WITH_LANGUAGES = re.compile(rf"\{{\s*{LANG_NAME}\s*,\s*{LANG_NAME}\s*,\s*{LITERALS},\s*{LITERALS}\}}")
# English-Spanish tables are written as {"English", "Spanish"} rows
ROW_OF_TWO = re.compile(rf"\{{\s*{LITERALS},\s*{LITERALS}\}}")


def c_string(literals):
    """The bytes of adjacent C string literals, decoded as UTF-8; None if they are not text."""
    data = bytearray()
    for body in re.findall(LITERAL, literals):
        i, body = 0, body[1:-1]
        while i < len(body):
            c = body[i]
            if c != "\\":
                data.append(ord(c))  # the source was read byte for byte
                i += 1
                continue
            e = body[i + 1]
            if e == "x":
                m = re.match(r"[0-9A-Fa-f]{1,2}", body[i + 2:])
                data.append(int(m.group(0), 16))
                i += 2 + len(m.group(0))
            else:
                data += {"n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"', "'": b"'"}.get(e, b"?")
                i += 2
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return None


def test_rows():
    """(language, origin, text) of every row of the engine's translation tables."""
    out = []
    for path in sorted(glob.glob(os.path.join(ROOT, "engine", "tests", "*_test.cpp"))):
        name = os.path.basename(path)
        code = open(path, encoding="latin-1").read()
        for m in ROW_WITH_LANGUAGES.finditer(code):
            line = code.count("\n", 0, m.start()) + 1
            for lang, text in ((CONSTANT[m.group(1)], c_string(m.group(3))),
                               (CONSTANT[m.group(2)], c_string(m.group(4)))):
                out.append((lang, f"test:{name}:{line}", text))
        if name == "EnglishSpanish_test.cpp":
            # the file's tables run both ways: the side that reads more as Spanish is the Spanish one
            for m in ROW_OF_TWO.finditer(code):
                line = code.count("\n", 0, m.start()) + 1
                a, b = c_string(m.group(1)), c_string(m.group(2))
                if a is None or b is None or spanishness(a) == spanishness(b):
                    continue
                english, spanish = (a, b) if spanishness(a) < spanishness(b) else (b, a)
                out.append(("en", f"test:{name}:{line}", english))
                out.append(("es", f"test:{name}:{line}", spanish))
    return out


def spanishness(text):
    words = re.findall(r"[^\W\d_]+", text.lower())
    return (sum(w in COMMON["es"] for w in words) - sum(w in COMMON["en"] for w in words)
            + 2 * bool(re.search("[\u00e1\u00e9\u00ed\u00f3\u00fa\u00f1\u00bf\u00a1]", text)))


def ordinary_test_sentence(text):
    """A table row that reads as text (not a path, a code or a single token)."""
    return text is not None and "\n" not in text and len(text.split()) >= 2 and re.search(r"[^\W\d_]{2}", text)


# --- the document segments ---------------------------------------------------------------------------------
def documents():
    """(language, origin, text) of the development rows' cells, and the set of the held-out rows' cells."""
    with open(os.path.join(HERE, "documents.tsv"), encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    held_out = {r[lang] for r in rows if r.get("set") == "held-out" for lang in LANGUAGES}
    return [(lang, f"document:{r['id']}", r[lang]) for r in rows if r.get("set") != "held-out"
            for lang in LANGUAGES], held_out


# --- the help pages ------------------------------------------------------------------------------------------
def help_sentences():
    out = []
    for path in sorted(glob.glob(os.path.join(ROOT, "resources", "help", "*.html"))):
        page = open(path, encoding="utf-8", errors="replace").read()
        page = re.sub(r"(?is)<(script|style|pre|code|kbd)\b.*?</\1>", " ", page)
        for block in re.findall(r"(?is)<(?:p|li|dd|td|h[1-6])\b[^>]*>(.*?)</(?:p|li|dd|td|h[1-6])>", page):
            text = tidy(html.unescape(re.sub(r"<[^>]+>", " ", block)))
            text = re.sub(r" ([,.;:!?)])", r"\1", text)
            for s in sentences(text):
                if prose(s):
                    out.append((f"help:{os.path.basename(path)}", s))
    return out


# --- the manual pages ------------------------------------------------------------------------------------------
def render(path):
    env = dict(os.environ, MANWIDTH="5000", LC_ALL="C.UTF-8")
    env.pop("MAN_KEEP_FORMATTING", None)
    done = subprocess.run(["man", "-E", "UTF-8", "--nj", "--nh", "-l", path], capture_output=True, env=env,
                          timeout=60)
    return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""


def paragraphs(page):
    """The indented text lines of a rendered page outside its synopsis, each one paragraph."""
    out, skip = [], False
    for line in page.split("\n"):
        if not line.strip():
            continue
        if not line.startswith(" "):  # a section heading
            skip = bool(re.match(r"(SYNOPSIS|SINOPSIS|ÜBERSICHT|SINOSSI|SINOPSE|RESUMO)", line.strip()))
            continue
        if not skip:
            out.append(tidy(line))
    return out


SENTENCE_END = re.compile(r"(?<=[.!?])\s+(?=[\"'«»„“(¿¡]?[A-ZÀ-Ý])")
ABBREVIATION = re.compile(r"(?:\b(?:e\.g|i\.e|etc|z\.B|bzw|usw|vgl|ggf|d\.h|p\.ex|p\.e|ex|cf|vs|Nr|No|Mr|Mrs|Dr|Sr|Sra|Prof|Abs|S)\.|\b[A-Za-z]\.)$")


def sentences(paragraph):
    parts, out = SENTENCE_END.split(paragraph), []
    for part in parts:
        if out and ABBREVIATION.search(out[-1]):
            out[-1] += " " + part
        else:
            out.append(part)
    return out


def prose(s):
    """A sentence of running text: 4 to 40 words, a capital first, a full stop last, mostly words."""
    words = s.split()
    if not 4 <= len(words) <= 40 or not re.match(r"[\"'«„“(¿¡]?[A-ZÀ-Ý]", s) or not re.search(r"[.!?][\"'»“”)]?$", s):
        return False
    odd = sum(1 for w in words if re.search(r"[/=<>{}\[\]|\\_$@#*`~^%]|--|\w\.\w|\(\d\)", w))
    return odd <= 2 and odd * 5 <= len(words) and fits(s)


def man_pages(lang):
    top = "/usr/share/man" if lang == "en" else f"/usr/share/man/{lang}"
    if lang == "en":
        # the pages translated into the other languages, in English, so that both sides cover one ground
        names = set()
        for other in LANGUAGES[1:]:
            for p in glob.glob(f"/usr/share/man/{other}/man[1-8]/*"):
                names.add(os.path.relpath(p, f"/usr/share/man/{other}"))
        return sorted(os.path.join(top, n) for n in names if os.path.exists(os.path.join(top, n)))
    return sorted(glob.glob(os.path.join(top, "man[1-8]", "*")))


def man_sentences(lang):
    out = []
    for path in man_pages(lang):
        page = re.sub(r"\.gz$", "", os.path.basename(path))
        for paragraph in paragraphs(render(path)):
            for s in sentences(paragraph):
                if prose(s) and language_of(s) == lang:
                    out.append((f"man:{page}", s))
    return out


def shared_dev_sentences():
    out = set()
    for path in glob.glob(os.path.join(ROOT, "..", "shared", "eval", "*.tsv")):
        with open(path, encoding="utf-8") as f:
            for line in f:
                out.update(c.strip() for c in line.rstrip("\n").split("\t")[1:])
    return out


def main(args):
    per_language = 700
    while args:
        arg = args.pop(0)
        if arg == "--man-per-language" and args and args[0].isdigit():
            per_language = int(args.pop(0))
        elif arg in ("-h", "--help"):
            print(__doc__)
            return 0
        else:
            fail(f"unknown argument '{arg}'")
    if not glob.glob("/usr/share/man/*/man1"):
        fail("no translated manual pages under /usr/share/man")
    # neither the shared development sets nor the held-out document segments are read for changes
    tests, (docs, held_out) = test_rows(), documents()
    exclude = shared_dev_sentences() | held_out
    for lang in LANGUAGES:
        rows, seen = [], set(exclude)

        def add(origin, text):
            text = tidy(text or "")
            if text and text not in seen and fits(text) and "\t" not in text:
                seen.add(text)
                rows.append((origin, text))

        for origin, text in written(lang):
            add(origin, text)
        for l, origin, text in tests:
            if l == lang and ordinary_test_sentence(text):
                add(origin, text)
        for l, origin, text in docs:
            if l == lang:
                add(origin, text)
        if lang == "en":
            for origin, text in help_sentences():
                add(origin, text)
        found = [(o, t) for o, t in man_sentences(lang) if t not in seen]
        unique = list(dict((t, o) for o, t in found).items())
        random.Random(94).shuffle(unique)
        for text, origin in sorted(unique[:per_language], key=lambda x: (x[1], x[0])):
            add(origin, text)
        path = os.path.join(SET, lang + ".tsv")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("id\torigin\ttext\n")
            for number, (origin, text) in enumerate(rows, 1):
                f.write(f"{lang}{number:04d}\t{origin}\t{text}\n")
        kinds = {}
        for origin, _ in rows:
            kinds[origin.split(":")[0]] = kinds.get(origin.split(":")[0], 0) + 1
        print(f"{lang}: {len(rows)} sentences (" + ", ".join(f"{k} {v}" for k, v in kinds.items()) +
              f"; {len(unique)} manual-page sentences to draw from)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
