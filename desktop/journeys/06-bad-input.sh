# Bad input on the way: a damaged project file, a truncated DOCX, an empty
# DOCX and a file that is not a document are each refused with a clear
# message, the program goes on working, and a project saved before is
# untouched.
JOURNEY=06-bad-input
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
F="$QZ_WORK/files"

# The bad files: half of a real DOCX and a picture here; the damaged
# project is made from the saved one below.
"$QZ_DOC" "$QZ_PROGRAM_DIR" "$QZ_FIXTURES/letter.html" "$F/letter.docx" || jr_fail "no DOCX to cut"
head -c $(($(stat -c %s "$F/letter.docx") / 2)) "$F/letter.docx" >"$F/truncated.docx"

jr_start

jr_step "a new English to Spanish project, typed and saved"
jr_new_project
jr_type "The house is small."
jr_key alt+f a
jr_file_dialog '^Save .* As$' "$F/kept.mtp"
jr_wait_file "$F/kept.mtp"
kept_sum="$(md5sum <"$F/kept.mtp")"
# A project file whose second half is lost.
head -c $(($(stat -c %s "$F/kept.mtp") / 2)) "$F/kept.mtp" >"$F/damaged.mtp"
jr_key alt+f c

jr_step "open the damaged project file"
jr_open_file "$F/damaged.mtp"
jr_wait_box damaged-project-message
jr_close_box

jr_step "open the truncated DOCX"
jr_open_file "$F/truncated.docx"
jr_wait_window '^Open: truncated\.docx'
jr_key Return
jr_wait_box
jr_close_box

jr_step "open an empty DOCX"
: >"$F/empty.docx"
jr_open_file "$F/empty.docx"
jr_wait_window '^Open: empty\.docx'
jr_key Return
jr_wait_box
jr_close_box

jr_step "open a picture"
"$QZ_GRAB" "$F/picture.png" >/dev/null
jr_open_file "$F/picture.png"
jr_wait_window '^Open: picture\.png'
jr_key Return
jr_wait_box
jr_close_box

jr_step "the saved project is untouched and still opens"
[ "$(md5sum <"$F/kept.mtp")" = "$kept_sum" ] || jr_fail "kept.mtp changed"
jr_open_file "$F/kept.mtp"
jr_wait_open "$F/kept.mtp"
jr_shot project-window
jr_exit
jr_log passed
