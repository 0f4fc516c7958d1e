# A pair chosen by typing, and options that belong to a project: a text
# file opened into an English to French project by typing the pair's name
# in the Open dialog (not the first pair of its list); then a text opened
# into an English to Spanish project whose Address option is set to
# Familiar in the Options dialog, translated, saved, closed and opened
# again: the project keeps the option and translates new text with it.
JOURNEY=09-pairs-options
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
printf 'The house is small.\r\n' >"$F/house.txt"
printf 'You have a house.\r\n' >"$F/you.txt"

jr_start

jr_step "a text opened into an English to French project by typing the pair"
jr_open_file "$F/house.txt"
jr_wait_window '^Open: house\.txt'
jr_type English/French
jr_key Return
jr_wait_gone '^Open: house\.txt'
jr_translate_document
jr_save_translation_as "$F/house-fr.txt"
jr_expect_lines "$F/house-fr.txt" "La maison est petite."
jr_key alt+f c
# The translated project asks to be saved: No.
jr_wait_box
jr_close_box n

jr_step "a text opened into an English to Spanish project"
jr_open_file "$F/you.txt"
jr_wait_window '^Open: you\.txt'
jr_type English/Spanish
jr_key Return
jr_wait_gone '^Open: you\.txt'

jr_step "the project's Address set to Familiar in Options"
jr_key alt+t o
jr_wait_window '^Options for Project: '
options="$JR_WINDOW"
jr_shot options-for-project
# The Address list is the fourth of the Translate page (the dialog is 560
# by 420 pixels): its arrow opens it, and its first value is Familiar.
jr_click "$options" 330 238
jr_key Home Return
# Saving asks for the journaling initials (General page, the field right
# of its label); the page's tab and Save are clicked, as the list keeps
# the keyboard.
jr_click "$options" 288 22
jr_click "$options" 182 77
jr_type JQ
jr_click "$options" 312 395
jr_wait_gone '^Options for Project: '

jr_step "translated with the project's option"
jr_translate_document
jr_save_translation_as "$F/you-es.txt"
jr_expect_lines "$F/you-es.txt" "Tienes una casa."

jr_step "save the project, close it and open it again"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/you.mtp"
jr_wait_file "$F/you.mtp"
jr_key alt+f c
jr_open_file "$F/you.mtp"
jr_wait_open "$F/you.mtp"

jr_step "new text translates with the kept option"
# At the end of the text, a sentence more.
jr_key ctrl+End End
jr_type " You have a dog."
jr_translate_document
jr_save_translation_as "$F/again-es.txt"
jr_expect_lines "$F/again-es.txt" "Tienes un perro." "Tienes una casa."

jr_exit
jr_log passed
