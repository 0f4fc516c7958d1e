# A project from start to end: a new English to Spanish project, an HTML
# document opened into a project, Translate Document, the translation read
# back as text, the project saved, closed and opened again from the File
# menu's list of recent files, the translation exported as DOCX, and a
# Greek word and an arrow typed into the source and saved.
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

jr_step "a Greek word and an arrow typed into the source are kept in the project"
jr_key ctrl+Home
jr_type "λόγος → "
jr_key alt+f s
# Inside the project a character without a Windows-1252 code is its escape.
typed="$(printf '\x813BB;\x813CC;\x813B3;\x813BF;\x813C2; \x812192; ')"
jr_wait_for 30 "the typed characters in $F/letter.mtp" grep -qF -- "$typed" "$F/letter.mtp"

jr_exit
jr_log passed
