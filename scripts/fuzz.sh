#!/usr/bin/env bash
# fuzz.sh SECONDS [RUNS] [NAME-PATTERN]: builds the libFuzzer targets with
# clang and AddressSanitizer (build-fuzz/), then runs each one for SECONDS
# (or until RUNS executions when RUNS is given and not 0), one after the
# other. The corpus of each target grows in build-fuzz/corpus/<target>;
# crashing inputs land in build-fuzz/crashes/. Keep each one as a regression
# test of the reader it broke. A target's folder may hold beside its source
# a dictionary of tokens (fuzz/<name>.dict) and a line of further options
# (fuzz/<name>.options, e.g. -max_len for long inputs); both are used, and
# so are its kept inputs (fuzz/inputs/<name>/) as seeds, read only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz.sh SECONDS [RUNS] [NAME-PATTERN]}"
runs="${2:-0}"
pattern="${3:-}"
dir="$root/build-fuzz"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DQZ_FUZZ=ON >/dev/null
mapfile -t targets < <(ninja -C "$dir" -t targets all | sed -n 's/^\([a-z]*_fuzz_[A-Za-z0-9]*\):.*/\1/p' | sort -u |
                       grep -e "${pattern}" || true)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target matches '$pattern'" >&2; exit 2; }
mkdir -p "$dir/crashes"
# Targets that open files (the document import writes, syncs and removes a
# few per run) keep their temporary folders in memory where there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
status=0
# A target that does not build is reported and the others still run.
built=()
for t in "${targets[@]}"; do
  if cmake --build "$dir" -j "${QZ_FUZZ_JOBS:-4}" --target "$t"; then
    built+=("$t")
  else
    echo "$t does not build"
    status=1
  fi
done
for t in "${built[@]}"; do
  exe="$(find "$dir" -type f -name "$t" -perm -u+x | head -n 1)"
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t"
  args=(-max_total_time="$seconds" -artifact_prefix="$dir/crashes/$t-" -print_final_stats=1)
  [ "$runs" != 0 ] && args+=(-runs="$runs")
  # The target's source folder: <library>_fuzz_<name> is <library's folder>/fuzz/<name>.cpp.
  lib="${t%%_fuzz_*}" base="${t#*_fuzz_}"
  src="$(find "$root" -path "$root/build*" -prune -o -path "*/$lib/fuzz/$base.cpp" -print | head -n 1)"
  seeds=()
  if [ -n "$src" ]; then
    [ -f "${src%.cpp}.dict" ] && args+=(-dict="${src%.cpp}.dict")
    seeds_dir="$(dirname "$src")/inputs/$base"
    [ -d "$seeds_dir" ] && seeds+=("$seeds_dir")
    if [ -f "${src%.cpp}.options" ]; then
      read -r -a extra < "${src%.cpp}.options"
      args+=("${extra[@]}")
    fi
  fi
  log="$dir/crashes/$t.log"
  rc=0
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$exe" "${args[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done|==[0-9]+==ERROR|SUMMARY)" "$log" || true
  if [ "$rc" -ne 0 ]; then
    echo "$t failed (exit $rc): see $log"
    status=1
  fi
done
exit $status
