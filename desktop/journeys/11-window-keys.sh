# The project window from the keyboard. A project opened from letter.txt and
# translated; F6 moves to the translation pane, where Ctrl+A and Ctrl+C put
# the translation on the clipboard with LF line ends and no padding. Save
# Translation As with "letter" typed asks before it would replace letter.txt,
# the project's own document, which No leaves as it was. A change, then
# Ctrl+W asks whether to save, and Cancel keeps the window. Find Next with
# the Find dialog open shows the match, and after the "searched" message the
# Find dialog has the keyboard again.
JOURNEY=11-window-keys
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.txt" "$F/letter.txt"

jr_start

jr_step "letter.txt opened into an English to Spanish project"
jr_open_into_project "$F/letter.txt"
jr_shot project-window-start

jr_step "Translate Document, F6, Ctrl+A, Ctrl+C"
jr_translate_document
jr_key F6
jr_key ctrl+a
jr_key ctrl+c
"$QZ_CLIPBOARD" >"$QZ_WORK/clipboard.txt" || jr_fail "the clipboard could not be read"
jr_expect_lines "$QZ_WORK/clipboard.txt" "La casa es peque" "Mi amigo tiene un coche rojo." "Queremos aprender el idioma."
grep -q $'\r' "$QZ_WORK/clipboard.txt" && jr_fail "the copied text has CR line ends"
grep -q ' $' "$QZ_WORK/clipboard.txt" && jr_fail "the copied text has blanks at line ends: $(cat -A "$QZ_WORK/clipboard.txt")"
# Three lines: the translation, not the source the pane started in.
[ "$(grep -c . "$QZ_WORK/clipboard.txt")" -eq 3 ] || jr_fail "not three lines: $(cat -A "$QZ_WORK/clipboard.txt")"

jr_step "Save Translation As with 'letter' typed asks before replacing letter.txt"
jr_key alt+f t
jr_file_dialog '^Save Translation as$' "$F/letter"
jr_wait_box replace-question
# No is the default button: Return keeps the file.
jr_close_box Return
cmp -s "$QZ_FIXTURES/letter.txt" "$F/letter.txt" || jr_fail "letter.txt changed although the answer was No"
[ ! -e "$F/letter" ] || jr_fail "a file named 'letter' was written"

jr_step "a change, then Ctrl+W asks whether to save; Cancel keeps the window"
jr_key End
jr_type "!"
jr_key ctrl+w
jr_wait_box close-question
jr_close_box Escape

jr_step "Find Next with the Find dialog open shows the match"
jr_key ctrl+Home
jr_key ctrl+f
jr_wait_window '^Find$'
FIND="$JR_WINDOW"
jr_type "amigo"
jr_key Return
jr_shot find-match
jr_step "after the 'searched' message the Find dialog has the keyboard"
jr_key Return
jr_wait_box searched
jr_close_box Return
jr_wait_keyboard "$FIND"
jr_key Escape
jr_wait_gone '^Find$'

jr_exit
jr_log passed
