#!/usr/bin/env bash
# Refreshes the pictures in docs/screenshots/ by running the journeys with
# QZ_REFRESH_SCREENSHOTS set; the normal test run leaves them alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" normal
QZ_REFRESH_SCREENSHOTS="$root/docs/screenshots" \
    ctest --test-dir "$root/build" -L journey --output-on-failure
