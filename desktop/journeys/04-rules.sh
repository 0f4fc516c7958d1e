# The rule editor and the debugger (the program started with DEVELOP): the
# noun phrase rule that puts an adjective after its noun is changed to put
# it before, compiled, and the sentence translated again shows the change;
# then the debugger steps through the sentence's rules.
JOURNEY=04-rules
source "$QZ_JOURNEYS/journey-lib.sh"
jr_setup
# The rules store is written: the program gets a copy of its own.
jr_own_copy ESGEN.RUL
F="$QZ_WORK/files"
SENTENCE="Red cars are fast."

# A new project with the sentence, translated; its translation written to
# the text file given.
jr_translate_sentence() {
    jr_new_project English/Spanish
    jr_type "$SENTENCE"
    jr_translate_document
    jr_save_translation_as "$1"
}

jr_start DEVELOP

jr_step "the sentence before the change"
jr_translate_sentence "$F/before.txt"
jr_expect_lines "$F/before.txt" "Coches rojos son r"

jr_step "the rule editor shows the noun phrase rules"
jr_key alt+t r
jr_wait_window '^Select Translator'
jr_key Return
jr_wait_gone '^Select Translator'
# The editor opens a step (15 pixels) right of and below the project
# window. Its buttons from the left: Add Ruleset, Edit Ruleset, Compile.
jr_click "$JR_FRAME" 63 104
jr_wait_window '^Open Ruleset'
dialog="$JR_WINDOW"
# The group "main", then the first of its rule sets (auxnodes); the letter
# n goes to the first rule set beginning with it (negation), and Down to
# the next, nounphrases. The whole name typed would find it only while the
# list's type-ahead lasts (a moment, and each rule set passed on the way
# loads its text), which a loaded machine outruns. The dialog's first click
# only wakes it: each list is clicked twice, the second time a little to
# the right (two clicks on one spot in quick succession are a double click,
# which opens the rule set clicked at once).
jr_click "$dialog" 35 38
jr_click "$dialog" 60 38
jr_click "$dialog" 244 38
jr_click "$dialog" 269 38
jr_key n
jr_key Down
jr_key alt+o
jr_wait_gone '^Open Ruleset'
jr_doc_shot rule-editor

jr_step "the last rule puts the adjective first; compiled"
# The rule text takes the keys: its seventh line is the rule.
jr_click "$JR_FRAME" 320 425
jr_key ctrl+Home Down Down Down Down Down Down Home shift+End
jr_type '<HasAttr Adjective && !Target. HasAttr Adjective+"BeforeNoun"> <HasAttr Noun> ==> <1 Target. AgreeWith = Node(2)> <2>;'
jr_click "$JR_FRAME" 91 104

jr_step "the sentence translated again has the adjective first"
jr_translate_sentence "$F/after.txt"
jr_expect_lines "$F/after.txt" "Rojos coches son r"

jr_step "the debugger steps through the sentence"
jr_key alt+r b
jr_wait_window '^Debugger$'
jr_shot debugger-start
jr_key alt+s
jr_key alt+s
jr_key alt+s
jr_doc_shot debugger
cmp -s "$QZ_WORK/debugger-start.png" "$QZ_WORK/debugger.png" && jr_fail "stepping changed nothing in the debugger"
jr_key alt+q
jr_wait_gone '^Debugger$'

jr_exit
jr_log passed
