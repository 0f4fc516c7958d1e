# The main frame closed through a window manager (openbox on the virtual
# screen) with a changed project open: the frame's close button and Alt+F4
# ask whether to save as File > Exit does, and Cancel keeps the program, the
# window and the change. Save As under the name of the document the project
# was made from asks first, No the default. File > Exit then ends the
# program.
JOURNEY=12-frame-close
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.txt" "$F/letter.txt"

jr_wm_start

jr_start

jr_step "letter.txt opened into an English to Spanish project and changed"
jr_open_into_project "$F/letter.txt"
jr_type "Dear friend. "

jr_step "the frame's close button asks whether to save; Cancel keeps everything"
jr_click_close_button "$JR_FRAME"
jr_wait_box frame-close-button-question
jr_close_box Escape
jr_check_running
jr_wait_window '^Quorvanta Zentrivox Pro'

jr_step "Alt+F4 asks the same; Cancel keeps everything"
jr_key alt+F4
jr_wait_box frame-alt-f4-question
jr_close_box Escape
jr_check_running
jr_wait_window '^Quorvanta Zentrivox Pro'

jr_step "Save As letter.txt asks before the project replaces its own document"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.txt"
jr_wait_box save-as-own-document-question
# No is the default: Return keeps the document.
jr_close_box Return
cmp -s "$QZ_FIXTURES/letter.txt" "$F/letter.txt" || jr_fail "letter.txt changed although the answer was No"

jr_step "the change is still there: saved, the project holds it"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.mtp"
jr_wait_file "$F/letter.mtp"
jr_wait_for 30 "the typed words in $F/letter.mtp" grep -qF -- "Dear friend." "$F/letter.mtp"

jr_exit
jr_log passed
