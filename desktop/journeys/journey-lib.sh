# Shared steps of the journeys: start the program from a folder of its own
# on the virtual X screen that own-screen.sh made, send it real keys and clicks
# through xdotool, wait for its windows by title, and take pictures.
# Nothing waits a fixed time: after each key or click the journey asks the
# program whether it has caught up (jr_idle), and every other wait is a
# bounded loop on a condition that fails with a message.
#
# A journey script sets JOURNEY (its name) and sources this file; CTest
# passes the paths below in the environment:
#   QZ_PROGRAM      the built program
#   QZ_PROGRAM_DIR  the build's program folder (its data is linked, not copied)
#   QZ_GRAB         the screen-grab tool
#   QZ_WORK         a scratch folder for this journey (emptied first)
#   QZ_FIXTURES     the journeys' input files
# QZ_KEEP_SCREENSHOT=<folder> keeps the pictures there.
set -euo pipefail

: "${QZ_PROGRAM:?}" "${QZ_PROGRAM_DIR:?}" "${QZ_GRAB:?}" "${QZ_WORK:?}"

JR_PID=""
JR_STEP="start"

jr_log() { printf '[%s %3ss] %s\n' "$JOURNEY" "$SECONDS" "$*"; }

jr_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        printf '  %s "%s"\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null || true)"
    done
}

jr_fail() {
    jr_log "FAILED at '$JR_STEP': $*"
    jr_log "visible windows:"
    jr_windows || true
    local focus
    focus="$(xdotool getwindowfocus 2>/dev/null || true)"
    jr_log "keyboard: ${focus:-none} \"$(xdotool getwindowname "$focus" 2>/dev/null || true)\""
    "$QZ_GRAB" "$QZ_WORK/failure.png" >/dev/null 2>&1 || true
    if [ -n "${QZ_KEEP_SCREENSHOT:-}" ]; then
        mkdir -p "$QZ_KEEP_SCREENSHOT"
        cp -f "$QZ_WORK/failure.png" "$QZ_KEEP_SCREENSHOT/$JOURNEY-failure.png" 2>/dev/null || true
    fi
    [ -f "$QZ_WORK/program.log" ] && { jr_log "program output:"; sed 's/^/  /' "$QZ_WORK/program.log" | tail -40; }
    [ -n "$JR_PID" ] && kill "$JR_PID" 2>/dev/null || true
    exit 1
}

jr_step() { JR_STEP="$*"; jr_log "$*"; }

# A folder of its own for the program: the executable copied (a link would
# lead it back to the build's folder), the data linked, settings and user
# data kept inside the scratch folder.
jr_setup() {
    rm -rf "$QZ_WORK"
    mkdir -p "$QZ_WORK/program" "$QZ_WORK/config" "$QZ_WORK/data" "$QZ_WORK/files"
    # One ln for all the links: a process per file is slow on a busy machine.
    local f links=()
    for f in "$QZ_PROGRAM_DIR"/*; do
        case "${f##*/}" in
            zentrivox | KELDA.CFG | *-journal | *-wal | *-shm) ;;
            *) links+=("$f") ;;
        esac
    done
    ln -s "${links[@]}" "$QZ_WORK/program/"
    cp "$QZ_PROGRAM" "$QZ_WORK/program/zentrivox"
    export XDG_CONFIG_HOME="$QZ_WORK/config" XDG_DATA_HOME="$QZ_WORK/data" HOME="$QZ_WORK"
    export QT_QPA_PLATFORM=xcb
    unset QZ_TEST_RUN QZ_REPORT_FIRST_PAINT
    # The program's answers to jr_idle, a line each.
    export QZ_IDLE_ANSWERS="$QZ_WORK/idle-answers.txt"
}

# Data files the program writes into its folder (user dictionaries, rules
# being edited) must be its own: the linked one is replaced by a copy.
jr_own_copy() {
    local name="$1"
    rm -f "$QZ_WORK/program/$name"
    cp -r "$QZ_PROGRAM_DIR/$name" "$QZ_WORK/program/$name"
}

jr_start() {
    jr_step "start the program $*"
    rm -f "$QZ_IDLE_ANSWERS"
    JR_IDLE_ASKED=0
    (cd "$QZ_WORK/files" && exec "$QZ_WORK/program/zentrivox" "$@") >"$QZ_WORK/program.log" 2>&1 &
    JR_PID=$!
    jr_wait_window '^Quorvanta Zentrivox Pro'
    JR_FRAME="$JR_WINDOW"
}

# Finds an open message box: a window of the program that is not its
# frame, titled like the program or (some questions of the tools) not
# titled; its id goes to JR_WINDOW.
jr_find_box() {
    local id name
    for id in $(xdotool search --onlyvisible --class '^zentrivox$' 2>/dev/null); do
        [ "$id" != "$JR_FRAME" ] || continue
        # xdotool names an untitled window by its class.
        name="$(xdotool getwindowname "$id" 2>/dev/null || echo '?')"
        case "$name" in
            "" | zentrivox | "Quorvanta Zentrivox Pro")
                JR_WINDOW="$id"
                return 0
                ;;
        esac
    done
    return 1
}

# Waits for a message box; its picture is kept under the name given.
jr_wait_box() {
    local limit=60
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        jr_check_running
        if jr_find_box; then
            jr_idle
            [ -z "${1:-}" ] || jr_shot "$1"
            return 0
        fi
        sleep 0.2
    done
    jr_fail "no message box within ${limit}s"
}

# Answers the open message box with a key (Return unless told) and waits
# for it to close.
jr_close_box() {
    local box="$JR_WINDOW" end=$((SECONDS + 30))
    jr_key "${1:-Return}"
    while xdotool getwindowname "$box" >/dev/null 2>&1 &&
        xdotool search --onlyvisible --class '^zentrivox$' 2>/dev/null | grep -qx "$box"; do
        [ $SECONDS -lt $end ] || jr_fail "the message box did not close"
        sleep 0.2
    done
}


# Whether the program has ended (an ended child that is not yet waited for
# still answers kill -0).
jr_ended() {
    local pid comm state
    kill -0 "$JR_PID" 2>/dev/null || return 0
    read -r pid comm state _ <"/proc/$JR_PID/stat" 2>/dev/null || return 0
    [ "$state" = Z ]
}

# Fails when the program has ended on its own, with how it ended.
jr_check_running() {
    if [ -n "$JR_PID" ] && jr_ended; then
        local rc=0
        wait "$JR_PID" || rc=$?
        JR_PID=""
        jr_fail "the program ended on its own (exit status $rc)"
    fi
}

# Waits until a visible window's title matches the extended regular
# expression, and answers its id; fails after the time limit (seconds).
jr_wait_window() {
    local pattern="$1" limit="${2:-60}" id
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        jr_check_running
        id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -1 || true)"
        if [ -n "$id" ]; then
            JR_WINDOW="$id"
            # The program gives a window it opens the keyboard itself (there
            # is no window manager to do it) and paints it.
            jr_idle
            return 0
        fi
        sleep 0.2
    done
    jr_fail "no window like '$pattern' within ${limit}s"
}

# Waits up to LIMIT seconds until the command succeeds; fails with the
# message otherwise.
jr_wait_for() {
    local limit="$1" what="$2"
    shift 2
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        jr_check_running
        "$@" && return 0
        sleep 0.1
    done
    jr_fail "$what within ${limit}s"
}

# Whether the program (or the process given second) holds the file open.
jr_holds_open() {
    local fd
    for fd in /proc/"${2:-$JR_PID}"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null || true)" = "$1" ] && return 0
    done
    return 1
}

# Waits until the program holds the file open (a project window keeps its
# project file open while it is open) and has shown it.
jr_wait_open() {
    jr_wait_for "${2:-60}" "the program did not open $1" jr_holds_open "$1"
    jr_idle
}

# Whether the window with the id has the keyboard.
jr_has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }

# Waits until the window with the id has the keyboard.
jr_wait_keyboard() { jr_wait_for "${2:-30}" "window $1 did not get the keyboard" jr_has_keyboard "$1"; }

# Waits until no visible window's title matches (the program gives the
# keyboard back to the window below).
jr_wait_gone() {
    local pattern="$1" limit="${2:-60}"
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        if ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; then
            jr_idle
            return 0
        fi
        sleep 0.2
    done
    jr_fail "a window like '$pattern' is still open after ${limit}s"
}

# Whether the program has given the answer to the request with the number.
jr_answered() {
    local answers=()
    [ -f "$QZ_IDLE_ANSWERS" ] && mapfile -t answers <"$QZ_IDLE_ANSWERS"
    [ "${#answers[@]}" -ge "$1" ]
}

# Waits until the program has handled every key and click sent so far and
# what they led to (windows shown, painted and given the keyboard, work
# done) and has nothing left to do: it answers SIGUSR1 with a line in
# QZ_IDLE_ANSWERS once it is so.
jr_idle() {
    jr_check_running
    JR_IDLE_ASKED=$((JR_IDLE_ASKED + 1))
    kill -USR1 "$JR_PID" 2>/dev/null || jr_check_running
    jr_wait_for 60 "the program did not become idle" jr_answered "$JR_IDLE_ASKED"
}

jr_key() { xdotool key --clearmodifiers --delay 60 "$@"; jr_idle; }
# Letters the keyboard map lacks are typed by mapping a spare key to each in
# turn; the program must read each new map before the key, which takes
# longer on a loaded machine, so such text is typed slowly.
jr_type() {
    local delay=25
    LC_ALL=C.UTF-8 grep -q -P '[^\x00-\x7F]' <<<"$1" && delay=150
    xdotool type --clearmodifiers --delay "$delay" "$1"
    jr_idle
}

# Clicks at a point of a window (pixels from its top left corner).
# The pointer moves first and clicks once the program has seen it move: a
# window that has not yet seen the pointer enter may take the click for the
# move.
jr_click() {
    local id="$1" x="$2" y="$3"
    xdotool mousemove --window "$id" "$x" "$y"
    jr_idle
    xdotool click 1
    jr_idle
}

# Takes a picture of the screen; fails if it looks blank.
jr_shot() {
    local name="$1" out colours
    out="$("$QZ_GRAB" "$QZ_WORK/$name.png")" || jr_fail "no picture of the screen"
    colours="${out#colours: }"
    [ "$colours" -ge 16 ] || jr_fail "the picture '$name' looks blank ($colours colours)"
    if [ -n "${QZ_KEEP_SCREENSHOT:-}" ]; then
        mkdir -p "$QZ_KEEP_SCREENSHOT"
        cp -f "$QZ_WORK/$name.png" "$QZ_KEEP_SCREENSHOT/$name.png"
    fi
}

# Takes a picture for the README's gallery. The journeys refresh
# docs/screenshots/ only on request: run them with QZ_REFRESH_SCREENSHOTS
# set to that folder (scripts/screenshots.sh does so).
jr_doc_shot() {
    local name="$1"
    jr_shot "$name"
    if [ -n "${QZ_REFRESH_SCREENSHOTS:-}" ]; then
        mkdir -p "$QZ_REFRESH_SCREENSHOTS"
        cp -f "$QZ_WORK/$name.png" "$QZ_REFRESH_SCREENSHOTS/$name.png"
    fi
}

# Waits until a file exists and is not empty.
jr_wait_file() {
    local path="$1" limit="${2:-60}"
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        [ -s "$path" ] && return 0
        sleep 0.2
    done
    jr_fail "no file $path within ${limit}s"
}

# Ends the program through File > Exit and checks that it ended well.
jr_exit() {
    jr_step "exit through the File menu"
    jr_key alt+f
    # The program ends on this key: it is not asked whether it is idle.
    xdotool key --clearmodifiers x
    local end=$((SECONDS + 60))
    while kill -0 "$JR_PID" 2>/dev/null; do
        [ $SECONDS -lt $end ] || jr_fail "the program did not end after Exit"
        # A question about unsaved work is answered No.
        if jr_find_box; then
            xdotool key --clearmodifiers n
        fi
        sleep 0.2
    done
    local rc=0
    wait "$JR_PID" || rc=$?
    JR_PID=""
    [ "$rc" -eq 0 ] || jr_fail "the program ended with $rc"
}

JR_WM_PID=""
trap '[ -n "$JR_PID" ] && kill "$JR_PID" 2>/dev/null; [ -n "$JR_WM_PID" ] && kill "$JR_WM_PID" 2>/dev/null; true' EXIT

# Starts a window manager (openbox) on the virtual screen, for the journeys
# that drive what only a window manager gives: title bars, their close
# buttons, Alt+F4. It is ready once it has taken the screen's
# _NET_SUPPORTING_WM_CHECK property.
jr_wm_start() {
    jr_step "start the window manager"
    command -v openbox >/dev/null || jr_fail "openbox is needed (scripts/deps.sh installs it)"
    openbox --sm-disable >"$QZ_WORK/openbox.log" 2>&1 &
    JR_WM_PID=$!
    local end=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $end ] || jr_fail "the window manager did not start: $(cat "$QZ_WORK/openbox.log")"
        kill -0 "$JR_WM_PID" 2>/dev/null || jr_fail "the window manager ended: $(cat "$QZ_WORK/openbox.log")"
        sleep 0.1
    done
}

# Clicks the close button of a window's title bar, which the window manager
# draws at the right end of the bar above the window.
# (xwininfo gives the window's place on the screen; xdotool's geometry of a
# window inside a manager's frame counts the frame's offset twice.)
jr_click_close_button() {
    local id="$1" x y width
    x="$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left X: *//p')"
    y="$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p')"
    width="$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')"
    xdotool mousemove $((x + width - 9)) $((y - 10))
    jr_idle
    xdotool click 1
}

# Answers a file dialog whose title matches: the whole path typed into its
# name box, then Return.
jr_file_dialog() {
    local title="$1" path="$2"
    jr_wait_window "$title"
    xdotool key --clearmodifiers ctrl+a
    jr_type "$path"
    jr_key Return
    jr_wait_gone "$title"
}

jr_open_file() {
    jr_key alt+f o
    jr_file_dialog '^Open$' "$1"
}

# A document opened into a project on a language pair: the Open Project
# dialog (titled with the file's name) takes the pair's name typed, then OK.
jr_open_into_project() {
    local path="$1" pair="${2:-English/Spanish}" name
    name="$(sed 's/[.[\*^$]/\\&/g' <<<"${path##*/}")"
    jr_open_file "$path"
    jr_wait_window "^Open: $name"
    jr_type "$pair"
    jr_key Return
    jr_wait_gone "^Open: $name"
}

# A new project on a language pair: its name typed in the Select
# Translator list (the list finds an entry by its first letters), then OK.
# Project windows live inside the frame, so what shows that one opened is
# the dialog's closing without a message.
jr_new_project() {
    local pair="${1:-English/Spanish}"
    jr_key alt+f n
    jr_wait_window '^Select Translator'
    jr_type "$pair"
    jr_key Return
    jr_wait_gone '^Select Translator'
}

# Translate > Translate Document, done: its progress dialog has closed.
jr_translate_document() {
    jr_key alt+r d
    jr_wait_gone '^Translate Document$' 300
}

# The project file opened again from the first of the File menu's recent
# files; its window is open once the program holds the file.
jr_open_recent() {
    jr_key alt+f 1
    jr_wait_open "$1"
}

# File > Save Translation As (its letter is T) into the path given.
jr_save_translation_as() {
    jr_key alt+f t
    jr_file_dialog '^Save Translation as$' "$1"
    jr_wait_file "$1"
}

# Fails unless the text file holds each of the lines given.
jr_expect_lines() {
    local file="$1" line
    shift
    for line in "$@"; do
        grep -qF -- "$line" "$file" || {
            jr_log "$file holds:"
            sed 's/^/  /' "$file"
            jr_fail "no '$line' in $file"
        }
    done
}

# A user dictionary "mywords" of English to Spanish made in the Options
# dialog: Se~lect... chooses the language pair, the Dictionaries page's
# New... names the dictionary, and the General page takes the journaling
# initials that saving asks for. The dictionary's file is looked for in
# JR_USER_DICTS: the program folder unless a journey says otherwise.
jr_make_user_dictionary() {
    jr_step "a user dictionary made in the Options dialog"
    jr_key alt+t o
    jr_wait_window '^Default Options for Application$'
    local options="$JR_WINDOW"
    jr_key alt+l
    jr_wait_window '^Select Translator'
    jr_type English/Spanish
    jr_key Return
    jr_wait_gone '^Select Translator'
    # Alt and the tab's letter choose a page.
    jr_wait_window '^Default Options for Application$'
    jr_shot options-selected
    jr_key alt+d
    jr_key alt+n
    jr_wait_window '^New Dictionary$'
    jr_type mywords
    jr_key Tab
    jr_type "Words of my own"
    jr_key alt+o
    jr_wait_gone '^New Dictionary$'
    [ -s "${JR_USER_DICTS:-$QZ_WORK/program}/ESmywords.CDS" ] || jr_fail "New... made no dictionary file"
    # The initials: the General page's field right of its label (the
    # dialog is 560 by 420 pixels).
    jr_wait_window '^Default Options for Application$'
    jr_key alt+g
    jr_click "$options" 182 77
    jr_type JQ
    jr_key alt+s
    jr_wait_gone '^Default Options for Application$'
}

# Translate > Look Up Word on the word at the caret, which the dictionaries
# lack: the message that says so is closed (Return), and the dictionary
# window stays in front with the nearest headword and the keyboard. Look Up
# Word is the eleventh item counted up from the end of the Translate menu.
jr_look_up_missing_word() {
    jr_key alt+r Up Up Up Up Up Up Up Up Up Up Up Return
    jr_wait_box
    jr_close_box
}

# Add Word in the dictionary window (the sixth tool button from the left:
# Search, Switch, Inflect, Copy, Edit, Add Word) with the headword and its
# translation typed: Tab leads to the dictionary list (the user
# dictionaries only; Down keeps the only one), then to the part of speech
# (Noun) and to the translation.
jr_type_new_word() {
    jr_click "$JR_FRAME" 176 115
    jr_type "$1"
    jr_key Tab Down Tab Tab
    jr_type "$2"
}

# Accept in the entry editor writes the word into the user dictionary;
# the dictionary window is closed and the project window comes back.
jr_accept_new_word() {
    jr_key alt+a
    jr_find_box && jr_fail "Accept was refused with a message"
    [ -s "${JR_USER_DICTS:-$QZ_WORK/program}/ESmywords.CDS" ] || jr_fail "no user dictionary file"
    jr_key alt+f c
    jr_wait_gone 'Dictionary$'
}
