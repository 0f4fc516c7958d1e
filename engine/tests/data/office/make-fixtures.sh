#!/usr/bin/env bash
# Makes the office round-trip fixtures once from letter.fodt, a flat
# OpenDocument written by hand (run it again only to renew them):
# LibreOffice writes the Word file letter-lo.docx and the OpenDocument
# letter-lo.odt from it. Each holds an A4 page with 2 cm margins, a second
# section on a landscape page, headers and footers with a page-number field,
# a header of its own on the first page, a text box, a frame, a comment, a
# table with shading, borders and a merged cell, a table of contents, a date
# field and a placeholder field.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="file://$work/profile"
for format in docx odt; do
    soffice --headless "-env:UserInstallation=$profile" --convert-to "$format" --outdir "$work" letter.fodt
    cp "$work/letter.$format" "letter-lo.$format"
done
