# A word the dictionaries lack: typed into a new English to Spanish
# project, translated (it passes untranslated), looked up with Translate >
# Look Up Word, which says it is missing and shows the nearest headword in
# the dictionary window; Add Word opens the entry editor for it.
#
# Adding the word to a user dictionary and translating again is not driven
# yet: the program folder has no user dictionary, and the program cannot
# make one, since Options > Select... has no translator chooser installed
# (the Dictionaries page's New... stays disabled).
JOURNEY=02-dictionary
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

jr_start

jr_step "a sentence with an unknown word, translated"
jr_new_project English-Spanish
jr_type "The plonkert is red."
jr_key alt+r d
sleep 1
jr_save_translation_as "$F/before.txt"
jr_expect_lines "$F/before.txt" "El plonkert es rojo."

jr_step "Look Up Word on the unknown word says it is missing"
# The caret into "plonkert"; Look Up Word is the eleventh item counted
# up from the end of the Translate menu.
jr_key ctrl+Home Right Right Right Right Right Right
jr_key alt+r Up Up Up Up Up Up Up Up Up Up Up Return
jr_wait_box
# The box takes no keys without a window manager: its OK is clicked.
jr_click "$JR_WINDOW" 330 61
jr_focus_frame

jr_step "the dictionary window shows the nearest headword"
# The project window came back on top: a click on the dictionary window's
# edge, right of it, brings the dictionary window forward.
jr_click "$JR_FRAME" 662 300
sleep 0.5
jr_doc_shot dictionary-window

jr_step "Add Word opens the entry editor"
# The tool buttons from the left: Search, Switch, Inflect, Copy, Edit,
# Add Word.
jr_click "$JR_FRAME" 176 115
sleep 0.5
jr_type plonkert
jr_doc_shot entry-editor
cmp -s "$QZ_WORK/dictionary-window.png" "$QZ_WORK/entry-editor.png" && jr_fail "Add Word changed nothing"
# Reject leaves the editor.
jr_key alt+r

jr_exit
jr_log passed
