# Keys that must land where a person expects them. In a project made from
# letter.txt, with the caret at the end, Replace All asks whether to go on
# from the beginning, replaces and says how many; after that message
# (closed with Escape) the first Escape closes the Replace dialog and the
# keyboard is back in the source pane. In the dictionary window's search
# field, Ctrl+V looks up the clipboard's word in place of the field's text,
# Edit > Clear takes out the character after the caret, and Undo takes back
# the last word typed, keeping the blank typed before it.
JOURNEY=16-replace-dictionary-keys
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.txt" "$F/letter.txt"

jr_start

jr_step "letter.txt opened into an English to Spanish project"
jr_open_into_project "$F/letter.txt"

jr_step "Replace All, its message, then one Escape closes the Replace dialog"
jr_key ctrl+End
jr_key alt+e r
jr_wait_window '^Replace$'
REPLACE="$JR_WINDOW"
jr_type "friend"
jr_key alt+p
jr_type "colleague"
jr_shot replace-dialog
jr_key alt+a
jr_wait_box replace-all-continue
jr_close_box Return
jr_wait_box replace-all-done
jr_close_box Escape
jr_wait_keyboard "$REPLACE"
jr_key Escape
jr_wait_gone '^Replace$' 10
jr_wait_keyboard "$JR_FRAME"
# The keyboard is back in the source pane: Ctrl+A and Ctrl+C copy its text.
jr_key ctrl+a
jr_key ctrl+c
"$QZ_CLIPBOARD" >"$QZ_WORK/clipboard.txt" || jr_fail "the clipboard could not be read"
jr_expect_lines "$QZ_WORK/clipboard.txt" "The house is small." "My colleague has a red car."

jr_step "Tools > Dictionaries, English to Spanish"
jr_key alt+t d
jr_wait_window '^Select Translator$'
jr_key Return
jr_wait_gone '^Select Translator$'

# The search field's text, read by cutting it (the field is left empty).
field_text() {
    jr_key End shift+Home ctrl+x
    "$QZ_CLIPBOARD" || jr_fail "the clipboard could not be read"
}
expect_field() {
    local text
    text="$(field_text)"
    [ "$text" = "$1" ] || jr_fail "the search field holds '$text', not '$1'"
}

jr_step "Ctrl+V in the search field looks the clipboard's word up in its place"
jr_type "house"
jr_key End shift+Home ctrl+x
jr_type "xyz"
jr_key ctrl+v
jr_shot dictionary-pasted
expect_field "house"

jr_step "Edit > Clear takes the character after the caret out of the field"
jr_type "red car"
jr_key Home
jr_key alt+e a
expect_field "ed car"

jr_step "Undo takes back the last word typed and keeps the blank before it"
jr_type "red car"
jr_key ctrl+z
expect_field "red "

jr_exit
jr_log passed
