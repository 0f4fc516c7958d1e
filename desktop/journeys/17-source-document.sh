# The document a project was made from, in a later session. letter.txt is
# opened into a project, which is saved as letter.mtp; the program ends and
# starts again, and letter.mtp is opened from the recent list. Save As
# with "letter.txt" typed says that it is the document the project was made
# from, with No as the default: Return leaves letter.txt as it was.
JOURNEY=17-source-document
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.txt" "$F/letter.txt"

jr_start

jr_step "letter.txt opened into a project and saved as letter.mtp"
jr_open_into_project "$F/letter.txt"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.mtp"
jr_wait_file "$F/letter.mtp"
jr_exit

jr_start

jr_step "letter.mtp opened again in a new session"
jr_open_recent "$F/letter.mtp"

jr_step "Save As letter.txt says it is the project's own document; No keeps it"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.txt"
jr_wait_box source-document-question
jr_close_box Return
cmp -s "$QZ_FIXTURES/letter.txt" "$F/letter.txt" || jr_fail "letter.txt changed although the answer was No"

jr_exit
jr_log passed
