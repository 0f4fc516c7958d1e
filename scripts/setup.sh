#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" normal
exe="$root/build/program/zentrivox"
if [ -x "$exe" ]; then
  exec "$exe" "$@"
else
  echo "Built the libraries and their tests; the program itself is not part of the build yet."
fi
