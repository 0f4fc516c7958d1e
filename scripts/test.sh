#!/usr/bin/env bash
# Builds and runs every test in the normal build and in the build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the tests of the code
# that runs on several threads in the build with ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="${QZ_TEST_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A race fails its test at the first report.
export TSAN_OPTIONS=halt_on_error=1
status=0
failed=""
# run_tests <kind> <folder> [ctest arguments...]
run_tests() {
  local kind="$1" dir="$2"
  shift 2
  echo "== tests ($kind build)"
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@"; then
    status=1
    # A later run's output buries an earlier one's failures: name them
    # again at the end, where a reader of the log looks first.
    local list="$dir/Testing/Temporary/LastTestsFailed.log"
    failed+="$kind build:"$'\n'
    if [ -f "$list" ]; then failed+="$(sed 's/^/  /' "$list")"$'\n'; fi
  fi
}
"$root/scripts/build.sh" normal
run_tests normal "$root/build"
"$root/scripts/build.sh" sanitize
run_tests sanitize "$root/build-asan"
# The thread-checked build makes only the programs of its tests and the
# program folder they load.
"$root/scripts/build.sh" tsan qz_thread_tests
run_tests tsan "$root/build-tsan" -L threads
if [ "$status" -ne 0 ]; then
  echo "== failed tests"
  printf '%s' "$failed"
fi
exit $status
