# Runs a command on a virtual X screen of its own. Xvfb picks a free display
# number itself and says it once it takes connections (-displayfd): runs
# started side by side never race for one number, as xvfb-run -a's guess
# from lock files does on a busy machine.
#   bash own-screen.sh [--screen <width>x<height>x<depth>] <command> [<argument>...]
# The screen is 1280x1024x24 unless --screen says otherwise.
set -euo pipefail
screen=1280x1024x24
if [ "${1:-}" = "--screen" ]; then
    screen="$2"
    shift 2
fi
dir="$(mktemp -d)"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
number=""
read -r -t 60 number <"$dir/display" || true
if [ -z "$number" ]; then
    echo "own-screen: Xvfb did not start within 60 s" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
