# Paragraphs typed with real keys. In a new project's source pane: a
# sentence, Return, a second sentence, Ctrl+Home and Ctrl+End, and a third
# sentence, which follows the second; the source saved as text holds the
# two paragraphs in that order, and as DOCX it is saved too. After Translate
# Document, Ctrl+End in the translation pane puts what is typed after the
# last translated sentence.
JOURNEY=15-paragraphs
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

jr_start

jr_step "two paragraphs typed, a third sentence after Ctrl+End"
jr_new_project English/Spanish
jr_type "The car is red."
jr_key Return
jr_type "It is fast."
jr_key ctrl+Home ctrl+End
jr_type " The sky is blue."
jr_doc_shot typed-paragraphs

jr_step "the source saved as text and as DOCX"
jr_key alt+f u
jr_file_dialog '^Save Source as$' "$F/source.txt"
jr_wait_file "$F/source.txt"
jr_expect_lines "$F/source.txt" "The car is red." "It is fast. The sky is blue."
grep -q "red\.It\|red\. *It is fast" "$F/source.txt" && jr_fail "one paragraph: $(cat "$F/source.txt")"
jr_key alt+f u
jr_file_dialog '^Save Source as$' "$F/source.docx"
jr_wait_file "$F/source.docx"
"$QZ_DOC" "$QZ_PROGRAM_DIR" "$F/source.docx" "$F/source-docx.txt" || jr_fail "the DOCX does not read"
jr_expect_lines "$F/source-docx.txt" "The car is red." "It is fast. The sky is blue."

jr_step "Ctrl+End in the translation pane, then typing"
jr_translate_document
# The click lands in the translation pane (the project window stands at
# the frame's top left), on its first line.
jr_click "$JR_FRAME" 400 349
jr_key ctrl+Home ctrl+End
jr_type " Zeta."
jr_save_translation_as "$F/translation.txt"
last="$(grep -v '^[[:space:]]*$' "$F/translation.txt" | tail -n 1)"
case "$last" in
    *" Zeta.") ;;
    *) jr_fail "the typed text is not last: $(cat "$F/translation.txt")" ;;
esac

jr_exit
jr_log passed
