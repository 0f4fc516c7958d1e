#!/usr/bin/env bash
# Makes the office round-trip fixtures once from letter.fodt and
# thesis.fodt, flat OpenDocuments written by hand (run it again only to
# renew them): LibreOffice writes the Word files letter-lo.docx and
# thesis-lo.docx and the OpenDocuments letter-lo.odt and thesis-lo.odt from
# them. The letter holds an A4 page with 2 cm margins, a second section on a
# landscape page, headers and footers with a page-number field, a header of
# its own on the first page, a text box, a frame, a comment, a table with
# shading, borders and a merged cell, a table of contents, a date field and
# a placeholder field. The thesis holds numbered headings of two levels and
# a table of contents whose entries hold the heading's number, a tab or a
# blank, its text, a tab and a field showing its page.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="file://$work/profile"
for stem in letter thesis; do
    for format in docx odt; do
        soffice --headless "-env:UserInstallation=$profile" --convert-to "$format" --outdir "$work" "$stem.fodt"
        cp "$work/$stem.$format" "$stem-lo.$format"
    done
done
