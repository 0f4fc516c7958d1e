# A word the dictionaries lack, added by the user and then used: a user
# dictionary made in Options (Select... chooses English to Spanish, the
# Dictionaries page's New... names it, the General page takes the
# journaling initials that saving asks for); the word typed into a new
# English to Spanish project and translated (it passes untranslated);
# Translate > Look Up Word says it is missing and shows the nearest
# headword in the dictionary window; Add Word opens the entry editor, where
# Tab leads from the headword to its dictionary (the user dictionary is
# chosen), the part of speech and the translation line, and Accept writes
# the entry; the document translated again uses the new Spanish word.
JOURNEY=02-dictionary
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

jr_start

jr_make_user_dictionary

jr_step "a sentence with an unknown word, translated"
jr_new_project English/Spanish
jr_type "The plonkert is red."
jr_translate_document
jr_save_translation_as "$F/before.txt"
jr_expect_lines "$F/before.txt" "El plonkert es rojo."

jr_step "Look Up Word on the unknown word says it is missing"
# The caret into "plonkert".
jr_key ctrl+Home Right Right Right Right Right Right
jr_look_up_missing_word

jr_step "the dictionary window shows the nearest headword"
# The dictionary window stays in front with the keyboard: the clicks
# below land on its tool bar, not on the project window.
jr_doc_shot dictionary-window

jr_step "Add Word opens the entry editor; the new word goes to the user dictionary"
jr_type_new_word plonkert plonquete
jr_doc_shot entry-editor
cmp -s "$QZ_WORK/dictionary-window.png" "$QZ_WORK/entry-editor.png" && jr_fail "Add Word changed nothing"
jr_accept_new_word

jr_step "the document translated again uses the new word"
# Translate Document leaves translated sentences alone: Untranslate
# Document first, which asks (Yes).
jr_key alt+r n
jr_wait_box
jr_close_box
jr_translate_document
jr_save_translation_as "$F/after.txt"
jr_expect_lines "$F/after.txt" "El plonquete es rojo."
grep -q plonkert "$F/after.txt" && jr_fail "the translation still holds the English word: $(cat "$F/after.txt")"

jr_exit
jr_log passed
