#!/usr/bin/env bash
# Builds and runs every test, in the normal build and in the build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="${QZ_TEST_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
failed=""
for kind in normal sanitize; do
  "$root/scripts/build.sh" "$kind"
  dir="$root/build"; [ "$kind" = sanitize ] && dir="$root/build-asan"
  echo "== tests ($kind build)"
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure; then
    status=1
    # The second run's output buries the first one's failures: name them
    # again at the end, where a reader of the log looks first.
    list="$dir/Testing/Temporary/LastTestsFailed.log"
    failed+="$kind build:"$'\n'
    if [ -f "$list" ]; then failed+="$(sed 's/^/  /' "$list")"$'\n'; fi
  fi
done
if [ "$status" -ne 0 ]; then
  echo "== failed tests"
  printf '%s' "$failed"
fi
exit $status
