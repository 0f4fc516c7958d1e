# The first word on a read-only install (the program folder is not the
# user's to write) with no user dictionary yet: Add Word in the dictionary
# window says how to make one and writes nothing; a user dictionary made
# in Options (after a new start) goes to the user's data folder; the word
# added then goes there, the program folder stays as it was, and the
# translation uses it.
JOURNEY=18-first-word
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
JR_USER_DICTS="$QZ_WORK/data/zentrivox"
chmod a-w "$QZ_WORK/program"
trap 'chmod u+w "$QZ_WORK/program" 2>/dev/null; [ -n "$JR_PID" ] && kill "$JR_PID" 2>/dev/null; true' EXIT
program_files="$(ls -A "$QZ_WORK/program")"
program_unchanged() {
    [ "$(ls -A "$QZ_WORK/program")" = "$program_files" ] ||
        jr_fail "the program folder changed: $(ls -A "$QZ_WORK/program" | tr '\n' ' ')"
}

jr_start

jr_step "a sentence with an unknown word, looked up"
jr_new_project English/Spanish
jr_type "The plonkert is red."
jr_key ctrl+Home Right Right Right Right Right Right
jr_look_up_missing_word

jr_step "Add Word without a user dictionary says how to make one"
# Add Word, the sixth tool button from the left.
jr_click "$JR_FRAME" 176 115
jr_wait_box first-word-no-dictionary
jr_close_box
program_unchanged
jr_find_box && jr_fail "a second message followed"

jr_exit
program_unchanged

# Started again, so that the windows open where they did the first time.
jr_start
jr_make_user_dictionary
program_unchanged

jr_step "the word added goes to the new user dictionary"
jr_new_project English/Spanish
jr_type "The plonkert is red."
jr_key ctrl+Home Right Right Right Right Right Right
jr_look_up_missing_word
jr_type_new_word plonkert plonquete
jr_shot first-word-editor
jr_accept_new_word
program_unchanged

jr_step "the translation uses the new word"
jr_translate_document
jr_save_translation_as "$F/after.txt"
jr_expect_lines "$F/after.txt" "El plonquete es rojo."
program_unchanged

jr_exit
jr_log passed
