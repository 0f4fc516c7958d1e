# A Word document made by LibreOffice (headings, lists, a table, links, a
# picture, a footnote) opened into an English to Spanish project,
# translated and saved as a Word document; LibreOffice and pandoc read both
# and find the same structure in the translation as in the source.
JOURNEY=07-structure
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_STRUCTURE_FIXTURES/sample-lo.docx" "$F/sample.docx"

jr_start

jr_step "the Word document opened into an English to Spanish project"
jr_open_file "$F/sample.docx"
jr_wait_window '^Open: sample\.docx'
jr_type English/Spanish
jr_key Return
jr_wait_gone '^Open: sample\.docx'

jr_step "Translate Document"
jr_translate_document
jr_shot structure-translated

jr_step "the translation saved as a Word document"
jr_save_translation_as "$F/sample-es.docx"
"$QZ_DOC" "$QZ_PROGRAM_DIR" "$F/sample-es.docx" "$F/sample-es.txt" || jr_fail "the DOCX does not read"
jr_expect_lines "$F/sample-es.txt" "Casa roja" "- El primer art"

jr_step "LibreOffice and pandoc find the source's structure in it"
set +e
"$QZ_STRUCTURE" "$QZ_WORK" "$F/sample.docx" "$F/sample-es.docx"
answer=$?
set -e
case $answer in
    0) ;;
    77) jr_log "SKIPPED: the structure check needs LibreOffice and pandoc" ;;
    *) jr_fail "the translation lost structure" ;;
esac

jr_exit
jr_log passed
