#!/usr/bin/env python3
"""Makes the large inputs that documents_bench_LargeImport measures, in the
folder given (default: the current one):

  empty-paragraphs-5m.docx   5,000,000 empty paragraphs, about 44 KB packed
                             (refused: more paragraphs than a project holds)
  empty-paragraphs-2m.docx   1,999,998 empty paragraphs, the most imported
                             (with the body and the document, as many
                             elements as a document holds)
  empty-paragraphs-2m1.docx  1,999,999 empty paragraphs, one too many
  empty-paragraphs-900k.docx   900,000 empty paragraphs
  words-60mb.txt             60 MB of text in lines of sentences
  long-paragraph.docx        one paragraph of 70,000 characters
"""
import io
import os
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def docx(path, body):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="%s"><w:body>%s</w:body>'
                   "</w:document>" % (W, body))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    docx(os.path.join(folder, "empty-paragraphs-5m.docx"), "<w:p/>" * 5_000_000)
    docx(os.path.join(folder, "empty-paragraphs-2m.docx"), "<w:p/>" * 1_999_998)
    docx(os.path.join(folder, "empty-paragraphs-2m1.docx"), "<w:p/>" * 1_999_999)
    docx(os.path.join(folder, "empty-paragraphs-900k.docx"), "<w:p/>" * 900_000)
    docx(os.path.join(folder, "long-paragraph.docx"),
         '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % ("word " * 14000))
    line = b"The quick brown fox jumps over the lazy dog near the river bank. " * 4 + b"\r\n"
    with open(os.path.join(folder, "words-60mb.txt"), "wb") as out:
        out.write(line * (60 * 1000 * 1000 // len(line)))


if __name__ == "__main__":
    main()
