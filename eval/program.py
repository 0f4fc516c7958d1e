"""Runs the build's sentence-translation program for the scripts of this folder.

The program is BUILD/engine/engine_bench_TranslateSentences <source id> <target id> <sentence>..., which
prints "<sentence> => <translation>  [<time> ms]" for each sentence, with "  (error N)" before the time when
the sentence failed. It reads its language data from the folder that QZ_PROGRAM_FOLDER names; the scripts
give it a copy of BUILD/program whose option files set the unknown-word marker, so that the build's own
folder is never written.
"""
import os
import re
import shutil
import subprocess
import tempfile

PROGRAM = os.path.join("engine", "engine_bench_TranslateSentences")
LANG_ID = {"en": 9, "es": 10, "fr": 12, "de": 7, "it": 16, "pt": 22}
DIRECTIONS = "en-es es-en en-fr fr-en en-de de-en en-it it-en en-pt pt-en de-fr fr-de".split()
MARKER_OPTION = "Unfound Word Marker"
# sentences per process: keeps each command line well under the system's limits
BATCH_LINES, BATCH_BYTES = 500, 60000


class ProgramError(RuntimeError):
    """The program failed, or did not answer in the form described above."""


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


class Program:
    """The build's program on a private copy of its program folder; use it in a with block."""

    def __init__(self, build, marker="None"):
        self.path = os.path.abspath(os.path.join(build, PROGRAM))
        if not os.access(self.path, os.X_OK):
            raise ProgramError(f"{self.path} not found: build first, or name the build folder with --build")
        source = os.path.join(build, "program")
        if not os.path.isdir(source):
            raise ProgramError(f"no program folder {source}: build the language data first")
        self.work = tempfile.mkdtemp(prefix="qz-eval-")
        self.folder = os.path.join(self.work, "program")
        shutil.copytree(source, self.folder)
        self.marker_set = choose_marker(self.folder, marker)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.work, ignore_errors=True)

    def translate(self, source, target, sentences):
        """The translations of the sentences, in order (a failed sentence gives what the program wrote)."""
        answers, start = [], 0
        while start < len(sentences):
            end, size = start, 0
            while end < len(sentences) and end - start < BATCH_LINES and (
                    end == start or size + len(sentences[end].encode()) < BATCH_BYTES):
                size += len(sentences[end].encode()) + 1
                end += 1
            answers += self._run(source, target, sentences[start:end])
            start = end
        return answers

    def _run(self, source, target, sentences):
        env = dict(os.environ, QZ_PROGRAM_FOLDER=self.folder)
        try:
            done = subprocess.run([self.path, str(LANG_ID[source]), str(LANG_ID[target])] + sentences,
                                  capture_output=True, env=env, timeout=600)
        except subprocess.TimeoutExpired:
            raise ProgramError(f"{source}-{target}: the program took more than 600 s for {len(sentences)} sentences")
        text = done.stdout.decode("utf-8", "replace")
        if done.returncode != 0:
            raise ProgramError(f"{source}-{target}: the program exited with status {done.returncode}: "
                               f"{(done.stderr.decode('utf-8', 'replace') or text).strip()[-300:]}")
        answers, pos = [], 0
        line_end = re.compile(r"  \[[0-9.]+ ms\]\n")
        for sentence in sentences:
            head = sentence + " => "
            if not text.startswith(head, pos):
                raise ProgramError(f"unexpected output, wanted '{head}...': '{text[pos:pos + 200]}'")
            end = line_end.search(text, pos + len(head))
            if not end:
                raise ProgramError(f"no '  [<n> ms]' after '{head}'")
            answers.append(re.sub(r"  \(error -?\d+\)$", "", text[pos + len(head):end.start()]))
            pos = end.end()
        return answers
