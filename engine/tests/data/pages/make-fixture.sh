#!/usr/bin/env bash
# Makes pages.rtf once from pages.fodt with LibreOffice (run it again only to
# renew it): an A4 page with 2 cm margins, a header and a footer with a
# page-number field, a comment, and a second section on a landscape page
# with a header of its own.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to rtf --outdir "$work" pages.fodt
cp "$work/pages.rtf" .
