#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" normal
exe="$root/build/program/zentrivox"
if [ ! -x "$exe" ]; then
  echo "setup: the build did not make $exe" >&2
  exit 1
fi
exec "$exe" "$@"
