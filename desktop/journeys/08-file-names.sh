# File names with accented letters and with letters the program's own text
# cannot write, as a person types them into the file dialogs: an HTML
# document named "Guía" opened and translated, its translation saved as
# "traducción.docx" and as a Greek-named text file, the project saved as
# "Proyecto año.mtp", closed and opened again from the recent files, and
# the program started again on the project's name. The program's temporary
# folder has an accented name too. (Names are written as escapes here.) On
# the way, F1 shows the help pages of the Open dialog and the project window.
JOURNEY=08-file-names
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
export LC_ALL=C.UTF-8
export TMPDIR="$QZ_WORK/"$'tempor\xc3\xa1l'
mkdir -p "$TMPDIR"
guia=$'Gu\xc3\xada'
translation=$'traducci\xc3\xb3n.docx'
greek=$'\xce\xb1\xce\xb2.txt'
project=$'Proyecto a\xc3\xb1o.mtp'
cp "$QZ_FIXTURES/letter.html" "$F/$guia.html"

jr_start

jr_step "the accented document opened into an English to Spanish project"
jr_open_file "$F/$guia.html"
jr_wait_window "^Open: $guia\\.html"
open_dialog="$JR_WINDOW"

jr_step "F1 in the Open dialog shows its help page"
jr_key F1
jr_wait_window '^Opening a Project or a Document'
xdotool windowfocus --sync "$open_dialog"
jr_wait_keyboard "$open_dialog"
jr_idle
jr_type English/Spanish
jr_key Return
jr_wait_gone '^Open: '

jr_step "F1 in the project window shows the page of project windows"
jr_key F1
jr_wait_window '^Working in a Project Window'
# The help page comes up with the keyboard and stays open beside the
# program; the user goes back to the program's window (there is no window
# manager to do it on a click).
jr_wait_keyboard "$JR_WINDOW"
xdotool windowfocus --sync "$JR_FRAME"
jr_wait_keyboard "$JR_FRAME"

jr_step "Translate Document"
jr_translate_document

jr_step "the translation saved under accented and Greek names"
jr_save_translation_as "$F/$translation"
"$QZ_DOC" "$QZ_PROGRAM_DIR" "$F/$translation" "$F/translation.txt" || jr_fail "the DOCX does not read"
jr_expect_lines "$F/translation.txt" "La casa es peque" "Mi amigo tiene un coche rojo."
jr_save_translation_as "$F/$greek"
jr_expect_lines "$F/$greek" "Queremos aprender el idioma."

jr_step "save the project, close it and open it from the recent files"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/$project"
jr_wait_file "$F/$project"
jr_key alt+f c
jr_open_recent "$F/$project"
jr_shot project-window
jr_save_translation_as "$F/again.txt"
jr_expect_lines "$F/again.txt" "La casa es peque" "Queremos aprender el idioma."

jr_step "no file was written under a name that is not UTF-8"
for f in "$F"/*; do
    printf '%s' "${f##*/}" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || jr_fail "a file name is not UTF-8: ${f##*/}"
done
jr_exit

jr_step "the project named on the command line"
rm -f "$F/$greek"
jr_start "$F/$project"
jr_wait_open "$F/$project"
jr_save_translation_as "$F/$greek"
jr_expect_lines "$F/$greek" "Mi amigo tiene un coche rojo."
jr_exit
jr_log passed
