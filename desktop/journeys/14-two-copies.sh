# Two copies of the program on one project. The first makes letter.mtp and
# keeps it open; a second copy started on the same project is told that it
# is open elsewhere and opens it read-only. Another program then changes
# letter.mtp on disk: the first copy's Save asks before it replaces the
# file, with No as the default, and Return leaves the file as it is.
JOURNEY=14-two-copies
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.txt" "$F/letter.txt"

jr_start

jr_step "letter.txt opened into a project and saved as letter.mtp"
jr_open_into_project "$F/letter.txt"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.mtp"
jr_wait_file "$F/letter.mtp"

jr_step "a second copy started on letter.mtp is told it is open elsewhere"
(cd "$F" && QZ_IDLE_ANSWERS="" exec "$QZ_WORK/program/zentrivox" "$F/letter.mtp") >"$QZ_WORK/second.log" 2>&1 &
SECOND=$!
second_box=""
# The second copy's message box: the window of its process with the
# keyboard, narrower than its frame.
find_second_box() {
    local id width
    id="$(xdotool getwindowfocus 2>/dev/null || true)"
    [ -n "$id" ] && [ "$(xdotool getwindowpid "$id" 2>/dev/null || true)" = "$SECOND" ] || return 1
    width="$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Width: *//p')"
    [ -n "$width" ] && [ "$width" -lt 900 ] || return 1
    second_box="$id"
}
jr_wait_for 60 "the second copy did not ask" find_second_box
jr_shot open-elsewhere-question
# Yes (the default): the project opens read-only.
xdotool key --clearmodifiers Return
box_gone() { ! xdotool search --onlyvisible --pid "$SECOND" 2>/dev/null | grep -qx "$second_box"; }
jr_wait_for 60 "the second copy's question did not close" box_gone
jr_wait_for 60 "the second copy did not open the project" jr_holds_open "$F/letter.mtp" "$SECOND"
kill "$SECOND"
wait "$SECOND" || true

jr_step "letter.mtp changed by another program: Save asks, No the default"
printf '\r\n' >>"$F/letter.mtp"
cp "$F/letter.mtp" "$QZ_WORK/changed.mtp"
# Without a window manager the keyboard goes back to the first copy by hand:
# a click into its source pane.
xdotool windowfocus --sync "$JR_FRAME"
jr_click "$JR_FRAME" 300 150
jr_key ctrl+Home
jr_type "Dear friend. "
jr_key alt+f s
jr_wait_box changed-on-disk-question
jr_close_box Return
cmp -s "$F/letter.mtp" "$QZ_WORK/changed.mtp" || jr_fail "Save replaced the file changed on disk"

jr_exit
jr_log passed
