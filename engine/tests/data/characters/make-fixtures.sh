#!/usr/bin/env bash
# Makes the fixtures of characters Windows-1252 has no code for once, from
# characters.md, with pandoc and LibreOffice (run it again only to renew
# them): pandoc writes the HTML page, an OpenDocument and a Word file;
# LibreOffice writes a Word file, an OpenDocument and an RTF file from
# pandoc's. Each holds an arrow, Greek and Cyrillic words and a character
# beyond U+FFFF inside English text, in a heading, a list and a table.
set -euo pipefail
cd "$(dirname "$0")"
source ../office-fixtures.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp characters.md "$work/"
(cd "$work" && pandoc characters.md -s -o characters-pandoc.html &&
    pandoc characters.md -o characters-pandoc.odt && pandoc characters.md -o characters-pandoc.docx)
keep_office_fixtures "$work" characters
