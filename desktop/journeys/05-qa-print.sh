# Quality assurance and printing (the program started with DEVELOP): the
# translations of a project are taken as its QA references and saved; in
# the saved copy opened again one translation is changed, and the QA
# report lists that sentence. Then the project is printed Line by Line to
# a PDF that holds both texts. On the way, the Options dialog.
JOURNEY=05-qa-print
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"
cp "$QZ_FIXTURES/letter.html" "$F/letter.html"
# The desktop's viewer that the report is opened with: this one keeps a
# copy of the file it is given.
mkdir -p "$QZ_WORK/bin"
cat >"$QZ_WORK/bin/xdg-open" <<VIEWER
#!/bin/sh
cp "\$1" "$F/viewed-report.txt"
VIEWER
chmod +x "$QZ_WORK/bin/xdg-open"
export PATH="$QZ_WORK/bin:$PATH"

jr_start DEVELOP

jr_step "a translated document whose translations become the QA references"
jr_open_file "$F/letter.html"
jr_wait_window '^Open: letter\.html'
jr_type English/Spanish
jr_key Return
jr_wait_gone '^Open: letter\.html'
jr_translate_document
# Translate > All is better, the menu's last item; it asks first, then
# says how many references changed. Cancel is its default button: Tab
# goes to OK and the space bar presses it.
jr_key alt+r Up Return
jr_wait_box
jr_key Tab
jr_close_box space
jr_wait_box
jr_close_box

jr_step "saved, closed, and the saved copy opened again"
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/letter.mtp"
jr_wait_file "$F/letter.mtp"
jr_key alt+f c
jr_open_recent "$F/letter.mtp"

jr_step "a translation changed, and the QA report lists it"
# The end of the first translated sentence: a click into the translation
# pane of the project window, which fills the frame's first place.
jr_click "$JR_FRAME" 40 346
jr_key End
jr_type " Hola"
# Translate > QA Report, third from the end.
jr_key alt+r Up Up Up Return
jr_wait_file "$F/viewed-report.txt"
jr_expect_lines "$F/viewed-report.txt" "Number Incorrect:1" "The house is small." "Hola"

jr_step "printed Line by Line to a PDF"
jr_key alt+f p l
jr_file_dialog '^Print$' "$F/letter.pdf"
jr_wait_file "$F/letter.pdf"
pdftotext "$F/letter.pdf" "$F/letter-pdf.txt" || jr_fail "pdftotext cannot read the PDF"
jr_expect_lines "$F/letter-pdf.txt" "My friend has a red car." "Mi amigo tiene un coche rojo." \
    "We want to learn the language." "Queremos aprender el idioma."

jr_step "the Options dialog"
jr_key alt+t o
jr_wait_window 'Options'
jr_doc_shot options
jr_key Escape
jr_wait_gone 'Options'

jr_exit
jr_log passed
