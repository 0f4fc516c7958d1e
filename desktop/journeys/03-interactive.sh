# Interactive translation: "play" in "They play the piano." has several
# meanings; choosing another one in the Interactive dialog changes the
# translation, and the choice survives saving and opening the project.
# On the way, the Inflections window shows a word's forms.
JOURNEY=03-interactive
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

jr_start

jr_step "a sentence typed into a new project and translated"
jr_new_project English/Spanish
jr_type "They play the piano."
jr_translate_document
jr_save_translation_as "$F/before.txt"
jr_expect_lines "$F/before.txt" "el piano."

jr_step "another meaning of 'play' in the Interactive dialog"
jr_key alt+r i
jr_wait_window 'Interactive$'
dialog="$JR_WINDOW"
# The first word of the sentence is clicked, the Right key moves to the
# second ("play"), and the last of its four meanings ("tocar", below
# "reproducir", the one in use) is clicked.
jr_click "$dialog" 15 50
jr_key Right
jr_click "$dialog" 70 301
jr_shot interactive-choice
jr_key alt+o
jr_wait_gone 'Interactive$'

jr_step "the translation has changed"
jr_save_translation_as "$F/after.txt"
cmp -s "$F/before.txt" "$F/after.txt" && jr_fail "the translation is still '$(cat "$F/after.txt")'"
jr_log "before: $(cat "$F/before.txt"); after: $(cat "$F/after.txt")"

jr_step "saved, closed and opened again, the choice is kept"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/piano.mtp"
jr_wait_file "$F/piano.mtp"
jr_key alt+f c
jr_open_recent "$F/piano.mtp"
jr_save_translation_as "$F/reopened.txt"
cmp -s "$F/after.txt" "$F/reopened.txt" ||
    jr_fail "after opening again the translation is '$(cat "$F/reopened.txt")', not '$(cat "$F/after.txt")'"

jr_step "the Inflections window shows the forms of a verb"
jr_key alt+t i
jr_wait_window '^Select Translator'
jr_key Return
jr_wait_gone '^Select Translator'
jr_type speak
jr_key Return
jr_doc_shot inflections-window

jr_exit
jr_log passed
