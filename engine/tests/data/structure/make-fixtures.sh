#!/usr/bin/env bash
# Makes the structure fixtures once, from sample.md and a small picture, with
# pandoc and LibreOffice (run it again only to renew them): pandoc writes the
# HTML page, an OpenDocument and a Word file; LibreOffice writes a Word file,
# an OpenDocument and an RTF file from pandoc's. Each holds headings, bold,
# italic, underline, a bulleted and a numbered list and bullets inside a
# numbered list, a table, links (some whose text is the address, one to an
# e-mail address), a picture, accented text, superscript and subscript, a
# code block and preformatted text (tabs kept), links whose text is the
# address with formatting inside it, and a footnote.
set -euo pipefail
cd "$(dirname "$0")"
source ../office-fixtures.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# An 8 by 8 blue PNG.
python3 - "$work/picture.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
raw = b''.join(b'\x00' + bytes([40, 90, 200]) * 8 for _ in range(8))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
open(sys.argv[1], 'wb').write(png)
PY
cp sample.md "$work/"
(cd "$work" && pandoc --preserve-tabs sample.md -s --self-contained -o sample-pandoc.html &&
    pandoc --preserve-tabs sample.md -o sample-pandoc.odt && pandoc --preserve-tabs sample.md -o sample-pandoc.docx)
keep_office_fixtures "$work" sample
