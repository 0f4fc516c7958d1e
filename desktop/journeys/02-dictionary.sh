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

jr_step "a user dictionary made in the Options dialog"
jr_key alt+t o
jr_wait_window '^Default Options for Application$'
options="$JR_WINDOW"
# Se~lect... chooses the language pair.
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
[ -s "$QZ_WORK/program/ESmywords.CDS" ] || jr_fail "New... made no dictionary file"
# Saving asks for the journaling initials (General page, the field right
# of its label; the dialog is 560 by 420 pixels).
jr_wait_window '^Default Options for Application$'
jr_key alt+g
jr_click "$options" 182 77
jr_type JQ
jr_key alt+s
jr_wait_gone '^Default Options for Application$'

jr_step "a sentence with an unknown word, translated"
jr_new_project English/Spanish
jr_type "The plonkert is red."
jr_translate_document
jr_save_translation_as "$F/before.txt"
jr_expect_lines "$F/before.txt" "El plonkert es rojo."

jr_step "Look Up Word on the unknown word says it is missing"
# The caret into "plonkert"; Look Up Word is the eleventh item counted
# up from the end of the Translate menu.
jr_key ctrl+Home Right Right Right Right Right Right
jr_key alt+r Up Up Up Up Up Up Up Up Up Up Up Return
jr_wait_box
# The box has the keyboard: Return closes it.
jr_close_box

jr_step "the dictionary window shows the nearest headword"
# The dictionary window stays in front with the keyboard: the clicks
# below land on its tool bar, not on the project window.
jr_doc_shot dictionary-window

jr_step "Add Word opens the entry editor; the new word goes to the user dictionary"
# The tool buttons from the left: Search, Switch, Inflect, Copy, Edit,
# Add Word.
jr_click "$JR_FRAME" 176 115
jr_type plonkert
# Tab to the dictionary list, whose Down key chooses the user dictionary
# (after GEN); Tab to the part of speech (Noun), Tab to the translation.
jr_key Tab Down Tab Tab
jr_type plonquete
jr_doc_shot entry-editor
cmp -s "$QZ_WORK/dictionary-window.png" "$QZ_WORK/entry-editor.png" && jr_fail "Add Word changed nothing"
jr_key alt+a
jr_find_box && jr_fail "Accept was refused with a message"
[ -s "$QZ_WORK/program/ESmywords.CDS" ] || jr_fail "no user dictionary file"
# The dictionary window is closed; the project window comes back.
jr_key alt+f c
jr_wait_gone 'Dictionary$'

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
