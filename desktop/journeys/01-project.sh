# A project from start to end: a new English to Spanish project, an HTML
# document opened into a project, Translate Document, the translation read
# back as text, the project saved, closed and opened again from the File
# menu's list of recent files, and the translation exported as DOCX.
JOURNEY=01-project
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.html" "$F/letter.html"

jr_start

jr_step "a new English to Spanish project, closed again"
jr_new_project English/Spanish
jr_key alt+f
jr_doc_shot main-frame
jr_key Escape Escape
jr_key alt+f c

jr_step "the HTML document opened into an English to Spanish project"
jr_open_file "$F/letter.html"
jr_wait_window '^Open: letter\.html'
jr_type English/Spanish
jr_key Return
jr_wait_gone '^Open: letter\.html'

jr_step "Translate Document"
jr_translate_document
jr_doc_shot project-window

jr_step "the translation is Spanish"
jr_save_translation_as "$F/translation.txt"
jr_expect_lines "$F/translation.txt" "La casa es peque" "Mi amigo tiene un coche rojo." "Queremos aprender el idioma."

jr_step "save the project and close it"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.mtp"
jr_wait_file "$F/letter.mtp"
jr_key alt+f c

jr_step "open it again from the recent files"
jr_open_recent "$F/letter.mtp"

jr_step "export the translation as DOCX"
jr_save_translation_as "$F/letter-es.docx"
"$QZ_DOC" "$QZ_PROGRAM_DIR" "$F/letter-es.docx" "$F/letter-es.txt" || jr_fail "the DOCX does not read"
jr_expect_lines "$F/letter-es.txt" "La casa es peque" "Mi amigo tiene un coche rojo." "Queremos aprender el idioma."

jr_exit
jr_log passed
