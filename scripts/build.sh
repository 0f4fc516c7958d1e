#!/usr/bin/env bash
# build.sh [normal|sanitize|tsan] [targets...]: configures and builds one
# build type (all of it, or the targets named).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-normal}"
# Paths below the checkout are hashed relative to it, so a compiler cache
# filled from one checkout serves another.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug information names the build folder; leaving it out of the hash lets
# checkouts in other folders share the cache (paths in the debug information
# stay relative to the base folder).
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The test programs use a precompiled GoogleTest header; ccache caches those
# compiles only when told to take the header by content.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
case "$kind" in
  # Optimised, with line tables only (-g1): full debug information made a
  # third of the compile time, and a backtrace still names functions, files
  # and lines.
  normal)   dir="$root/build";      flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  # A debug build (assertions on) with light optimisation and line tables
  # only: the translation tests run two to three times faster under the
  # sanitizers than unoptimised, for a third more compile time of the
  # libraries (the test programs stay unoptimised), and reports still name
  # functions, files and lines.
  sanitize) dir="$root/build-asan"; flags=(-DQZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1") ;;
  # Light optimisation and line tables only: quick to build, and reports
  # still name files and lines.
  tsan)     dir="$root/build-tsan"; flags=(-DQZ_TSAN=ON -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O1 -g1 -DNDEBUG") ;;
  *) echo "usage: build.sh [normal|sanitize|tsan] [targets...]" >&2; exit 2 ;;
esac
if [ "$kind" != normal ]; then
  # The sanitizer and thread-checked builds copy the normal build's data
  # rather than make it with their own, slower tools: that data is made
  # (or found up to date) first.
  "$root/scripts/build.sh" normal qz_resources
  flags+=("-DQZ_DATA_FROM=$root/build/program")
fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "${QZ_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
