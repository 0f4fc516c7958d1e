#!/usr/bin/env bash
# Makes the page and layout fixture once, from layout.fodt, with LibreOffice
# (run it again only to renew it): layout-lo.odt is LibreOffice's own
# OpenDocument of the flat file. It holds an A4 page with 2 cm margins, a
# first page of its own header and footer, a second page style (landscape)
# begun by a heading, headers and footers with page-number fields, a table
# of contents, a date field and a template's placeholder field, a frame and
# a text box anchored to the page, a shape with text, a comment, a section,
# a table with shading, borders and a merged cell, a caption and a footnote.
# changes-lo.odt, from changes.fodt, holds tracked changes: a deletion and
# an insertion.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to odt --outdir "$work" layout.fodt changes.fodt
cp "$work/layout.odt" layout-lo.odt
cp "$work/changes.odt" changes-lo.odt
