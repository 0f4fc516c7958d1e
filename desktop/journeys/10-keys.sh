# The keys every desktop program has. In a project window: a sentence typed
# into the source pane, "big" selected with Shift and the arrow keys and
# copied with Ctrl+C, the sentence translated, a click into the translation
# pane, "big" pasted twice before its full stop with Ctrl+V, the second paste
# taken back with Ctrl+Z, and Ctrl+S, which asks a name for the new project
# and saves it; the translation holds "big" once. In the dictionary
# window's search field: Ctrl+V pastes "house" copied in the project (the
# field held the word looked up, "The"), Shift and the arrows select its
# last two letters and Ctrl+C copies them; pasted before the source's full
# stop and saved with Ctrl+S, the project holds "bigse.".
JOURNEY=10-keys
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

jr_start

jr_step "a sentence typed, its last word copied with Ctrl+C"
jr_new_project English/Spanish
jr_type "The house is big."
jr_key Left shift+Left shift+Left shift+Left
jr_key ctrl+c
jr_translate_document

jr_step "pasted twice into the translation, the second paste undone"
# The click lands right of the translation's only line (the project window
# stands at the frame's top left): the caret goes to its end.
jr_click "$JR_FRAME" 400 349
jr_key Left
jr_key ctrl+v ctrl+v
jr_key ctrl+z

jr_step "Ctrl+S names and saves the new project"
jr_key ctrl+s
jr_file_dialog '^Save .* As$' "$F/keys.mtp"
jr_wait_file "$F/keys.mtp"
jr_save_translation_as "$F/translation.txt"
jr_expect_lines "$F/translation.txt" "La casa es grandebig."
grep -qF "bigbig" "$F/translation.txt" && jr_fail "Ctrl+Z left the second paste: $(cat "$F/translation.txt")"

jr_step "a word copied in the source pane, pasted into the dictionary's search field"
# "house": the caret after "The ", five letters to the right selected.
jr_click "$JR_FRAME" 400 107
jr_key Home Right Right Right Right
jr_key shift+Right shift+Right shift+Right shift+Right shift+Right
jr_key ctrl+c
# Look Up Word on "The" (the caret at the start, nothing selected); it is
# the eleventh item counted up from the end of the Translate menu.
jr_key Home
jr_key alt+r Up Up Up Up Up Up Up Up Up Up Up Return
# The dictionary window opens inside the frame, in front, and keeps the
# keyboard in its search field.
jr_key ctrl+v
jr_key End shift+Left shift+Left
jr_key ctrl+c
jr_doc_shot dictionary-field
# Closed, it gives the keyboard back to the project window.
jr_key alt+f c

jr_step "what the field copied, pasted before the source's full stop and saved with Ctrl+S"
jr_click "$JR_FRAME" 400 107
jr_key Left
jr_key ctrl+v
jr_key ctrl+s
jr_wait_for 30 "the pasted letters in $F/keys.mtp" grep -qF "bigse." "$F/keys.mtp"

jr_exit
jr_log passed
