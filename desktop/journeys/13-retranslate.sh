# A translator's round: a letter translated, three sentences corrected by
# hand in the translation pane, a word the dictionaries lacked added to a
# user dictionary. Untranslate Document then asks with No as the default
# (Return keeps everything); Yes resets every sentence and Ctrl+Z brings
# all of them back, the three corrections too. Untranslate of the other
# sentences alone and Translate Document use the new word and keep the
# three corrections.
JOURNEY=13-retranslate
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
printf 'The house is small.\nMy friend has a red car.\nWe want to learn the language.\nThe plonkert is red.\nThe dog sleeps.\n' >"$F/letter.txt"

jr_start

jr_make_user_dictionary

jr_step "the letter opened into an English to Spanish project and translated"
jr_open_into_project "$F/letter.txt"
jr_translate_document
jr_save_translation_as "$F/machine.txt"
jr_expect_lines "$F/machine.txt" "El plonkert es rojo."

# The number of lines of a translation that end with the mark typed.
corrections() { tr -d '\r' <"$1" | grep -c '!$' || true; }

jr_step "three sentences corrected by hand in the translation pane"
jr_key F6
jr_key ctrl+Home End
jr_type "!"
jr_key Down End
jr_type "!"
jr_key Down End
jr_type "!"
jr_save_translation_as "$F/corrected.txt"
[ "$(corrections "$F/corrected.txt")" -eq 3 ] || jr_fail "not three corrections: $(cat "$F/corrected.txt")"

jr_step "the unknown word added to the user dictionary"
jr_key F6
jr_key ctrl+Home Down Down Down Right Right Right Right Right Right
jr_look_up_missing_word
jr_type_new_word plonkert plonquete
jr_accept_new_word

jr_step "Untranslate Document says corrections go, with No the default"
jr_key alt+r n
jr_wait_box untranslate-corrections-question
# Return takes the default: nothing is reset.
jr_close_box Return
jr_save_translation_as "$F/kept.txt"
[ "$(corrections "$F/kept.txt")" -eq 3 ] || jr_fail "Return reset the translations: $(cat "$F/kept.txt")"

jr_step "Yes resets every sentence; Ctrl+Z brings them back"
jr_key alt+r n
jr_wait_box
jr_close_box y
jr_save_translation_as "$F/reset.txt"
[ "$(corrections "$F/reset.txt")" -eq 0 ] || jr_fail "the corrections are still there: $(cat "$F/reset.txt")"
grep -q "El plonkert es rojo." "$F/reset.txt" && jr_fail "a translation is still there: $(cat "$F/reset.txt")"
jr_key ctrl+z
jr_save_translation_as "$F/undone.txt"
[ "$(corrections "$F/undone.txt")" -eq 3 ] || jr_fail "Ctrl+Z did not bring the corrections back: $(cat "$F/undone.txt")"
jr_expect_lines "$F/undone.txt" "El plonkert es rojo."

jr_step "the other sentences untranslated and translated again"
# The source pane from the fourth sentence to the end.
jr_key ctrl+Home Down Down Down Home shift+Down shift+End
jr_key alt+r u
jr_wait_box untranslate-others-question
jr_close_box Return
jr_translate_document
jr_save_translation_as "$F/after.txt"
jr_expect_lines "$F/after.txt" "El plonquete es rojo."
[ "$(corrections "$F/after.txt")" -eq 3 ] || jr_fail "the corrections did not stay: $(cat "$F/after.txt")"

jr_exit
jr_log passed
