# cmake -DTOOL=<qz_make_commands> -DWORK=<folder> -P MakeCommandsTest.cmake
# The generator of the command and resource names over small sources: good
# sources give the headers and the resource texts with numbers in place of
# names (or the names left out); each mistake stops it with the place and
# what is wrong.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")

function(run_tool menus keys result_var error_var)
  file(WRITE "${WORK}/menus.txt" "${menus}")
  file(WRITE "${WORK}/accelerators.txt" "${keys}")
  file(WRITE "${WORK}/windows.txt" "${ARGN}")
  execute_process(
    COMMAND "${TOOL}" "${WORK}/out/CommandIds.h" "${WORK}/out/ResourceIds.h" "${WORK}/out/ResourceNameTable.h"
            "${WORK}/out" "${WORK}/menus.txt" "${WORK}/accelerators.txt" "${WORK}/windows.txt"
    RESULT_VARIABLE result ERROR_VARIABLE error)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${error_var} "${error}" PARENT_SCOPE)
endfunction()

function(expect_in text wanted what)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${wanted}\":\n${text}")
  endif()
endfunction()

# The good sources: an item in two menus, a command no item gives, a range,
# keys by name and a standard key, menus and tables by name, and help
# contexts with their pages.
set(good_menus [=[
menu 512 BarNoDocument
  item 1101 FileMenu "~File"
end
menu 513 BarDocument
  item 1101 FileMenu "~File"
  item 1302 Cut "Cu~t"
end
helpcontext 13 OptionsDictionaries options.html#dictionaries
helpcontext 10 ProjectWindow project.html
command 1306 CutAlt twin Cut
range 1222 1226 RecentFile
]=])
set(good_keys [=[
command 5033 CutKey
accel 1294 Dictionary
  key Ctrl+X Cut
  key Shift+Delete CutKey
  standard Cut Cut
end
]=])
run_tool("${good_menus}" "${good_keys}" result error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good sources refused: ${error}")
endif()
file(READ "${WORK}/out/CommandIds.h" header)
expect_in("${header}" "{kCutAlt, kCut}," "the header's twins")
foreach(line "kFileMenu = 1101;" "kCut = 1302; // Cut" "kCutAlt = 1306;" "kCutKey = 5033;"
             "kRecentFileFirst = 1222;" "kRecentFileLast = 1226;")
  expect_in("${header}" "inline constexpr uint16_t ${line}" "the header")
endforeach()
file(READ "${WORK}/out/menus.txt" menus)
expect_in("${menus}" "menu 513\n  item 1101 \"~File\"\n  item 1302 \"Cu~t\"\n" "the resolved menus")
# The definitions become blank lines, so that line numbers stay the source's.
expect_in("${menus}" "end\n\n\n" "the resolved menus")
file(READ "${WORK}/out/accelerators.txt" keys)
expect_in("${keys}" "\naccel 1294\n  key Ctrl+X 1302\n  key Shift+Delete 5033\n  standard Cut 1302\nend\n"
          "the resolved keys")
# Menus, tables and help contexts by name; each help context with its page.
file(READ "${WORK}/out/ResourceIds.h" ids)
foreach(line "namespace mnu {\ninline constexpr uint16_t kBarNoDocument = 512;\ninline constexpr uint16_t kBarDocument = 513;\n"
             "namespace acc {\ninline constexpr uint16_t kDictionary = 1294;\n"
             "inline constexpr int32_t kOptionsDictionaries = 13;\ninline constexpr int32_t kProjectWindow = 10;\n"
             "    {kOptionsDictionaries, \"options.html\", \"dictionaries\"},\n    {kProjectWindow, \"project.html\", \"\"},\n")
  expect_in("${ids}" "${line}" "the resource header")
endforeach()

# Mistakes, each with the place and the words that must name it.
function(expect_refused name menus keys wanted)
  run_tool("${menus}" "${keys}" result error ${ARGN})
  if(result EQUAL 0)
    message(FATAL_ERROR "${name}: accepted")
  endif()
  expect_in("${error}" "${wanted}" "${name}: the message")
endfunction()

expect_refused("a name with two numbers" "item 1302 Cut \"Cu~t\"\nitem 1303 Cut \"~Copy\"\n" ""
               "menus.txt:2: the command name Cut is already given")
expect_refused("a number with two names" "item 1302 Cut \"Cu~t\"\ncommand 1302 Snip\n" ""
               "menus.txt:2: the command number 1302 already has the name Cut")
expect_refused("a key naming no command" "item 1302 Cut \"Cu~t\"\n" "accel 1 Keys\n  key Ctrl+X Cutt\nend\n"
               "accelerators.txt:2: no command is named Cutt")
expect_refused("a key by number" "item 1302 Cut \"Cu~t\"\n" "accel 1 Keys\n  key Ctrl+X 1302\nend\n"
               "accelerators.txt:2: no command is named 1302")
expect_refused("a range over a command" "item 1223 Odd \"~Odd\"\nrange 1222 1226 RecentFile\n" ""
               "menus.txt:1: command Odd lies in the range RecentFile")
expect_refused("an item without a name" "item 1302 \"Cu~t\"\n" ""
               "menus.txt:1: an item is: item <number> <Name>")
expect_refused("a twin naming no command" "command 1306 CutAlt twin Snip\n" ""
               "menus.txt:1: the twin of CutAlt names no command: Snip")
expect_refused("a name in lower case" "command 1306 cutAlt\n" ""
               "menus.txt:1: a command is: command <number> <Name>")
expect_refused("a menu without a name" "menu 1200\nend\n" "" "menus.txt:1: a menu is: menu <number> <Name>")
expect_refused("a menu name twice" "menu 1200 File\nend\nmenu 1300 File\nend\n" ""
               "menus.txt:3: the menu name File is already given")
expect_refused("a table without a name" "" "accel 256\nend\n" "accelerators.txt:1: an accelerator table is: accel <number> <Name>")
expect_refused("a standard key the platform lacks" "item 1302 Cut \"Cu~t\"\n" "accel 1 Keys\n  standard Snip Cut\nend\n"
               "accelerators.txt:2: a standard key is: standard <Key> <Name>")
expect_refused("a standard key naming no command" "item 1302 Cut \"Cu~t\"\n" "accel 1 Keys\n  standard Cut Cutt\nend\n"
               "accelerators.txt:2: no command is named Cutt")
expect_refused("a help context number twice" "helpcontext 3 Find find.html#find\nhelpcontext 3 Replace find.html\n" ""
               "menus.txt:2: the help context number 3 already has the name Find")
expect_refused("a help context without a page" "helpcontext 3 Find find\n" ""
               "menus.txt:1: a help context is: helpcontext <number> <Name> <page>.html[#<anchor>]")

# Resources: a dialog with its controls, the children a control makes, a
# string, a bitmap and a pointer, each with its name after its number.
set(good_windows [=[
dialog 1500 RuleEditor "Rule Editor" 720 440
  button 50 Add "Add Ruleset"
  listbox 61 Stages "" 0 0 120 48
  edit 54 Text
end
controls 22 EntryPanel
  control 23 Compound
end
string 1503 Deleting "Deleting ruleset: "
bitmap 1501 CompileUp re-compile-up.xpm
pointer 300 World1 world1.xpm 7 7
]=])
run_tool("" "" result error "${good_windows}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good resources refused: ${error}")
endif()
file(READ "${WORK}/out/ResourceIds.h" header)
foreach(line "namespace dlg {\ninline constexpr uint16_t kRuleEditor = 1500; // Rule Editor\n"
             "namespace ctl::ruleEditor {\ninline constexpr uint16_t kAdd = 50;\n"
             "inline constexpr uint16_t kStages = 61;\ninline constexpr uint16_t kText = 54;\n"
             "namespace ctl::entryPanel {\ninline constexpr uint16_t kCompound = 23;\n"
             "namespace str {\ninline constexpr uint16_t kDeleting = 1503;\n"
             "namespace bmp {\ninline constexpr uint16_t kCompileUp = 1501;\n"
             "namespace ptr {\ninline constexpr uint16_t kWorld1 = 300;\n")
  expect_in("${header}" "${line}" "the resource header")
endforeach()
# A set of children is no dialog.
string(FIND "${header}" "kEntryPanel" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a set of children became a dialog:\n${header}")
endif()
file(READ "${WORK}/out/ResourceNameTable.h" table)
foreach(line "{0, 1500, \"RuleEditor\"}" "{1500, 50, \"Add\"}" "{22, 23, \"Compound\"}" "{0, 300, \"World1\"}")
  expect_in("${table}" "${line}" "the name table")
endforeach()
file(READ "${WORK}/out/windows.txt" windows)
expect_in("${windows}" "dialog 1500 \"Rule Editor\" 720 440\n  button 50 \"Add Ruleset\"\n"
          "the resolved resources")
expect_in("${windows}" "  listbox 61 \"\" 0 0 120 48\n  edit 54\nend\n" "the resolved resources")
# The set of children becomes blank lines, so that line numbers stay the source's.
expect_in("${windows}" "end\n\n\n\nstring 1503 \"Deleting ruleset: \"\nbitmap 1501 re-compile-up.xpm\n"
          "the resolved resources")
expect_in("${windows}" "pointer 300 world1.xpm 7 7\n" "the resolved resources")

expect_refused("a control without a name" "" "" "windows.txt:2: a control is: <kind> <number> <Name>"
               "dialog 1 Box \"Box\" 10 10\n  button 5 \"~OK\"\nend\n")
expect_refused("a control number twice in a dialog" "" "" "windows.txt:3: the control number 5 already has the name Patterns"
               "dialog 1 Box \"Box\" 10 10\n  listbox 5 Patterns \"\"\n  button 5 Right \">\"\nend\n")
expect_refused("a control name twice in a dialog" "" "" "windows.txt:3: the control name Ok is already given"
               "dialog 1 Box \"Box\" 10 10\n  button 1 Ok \"~OK\"\n  button 2 Ok \"~OK\"\nend\n")
expect_refused("a string number twice" "" "" "windows.txt:2: the string number 1301 already has the name NotFound"
               "string 1301 NotFound \"Not found.\"\nstring 1301 WordNotFound \"Not found.\"\n")
expect_refused("a string without a name" "" "" "windows.txt:1: a string is: string <number> <Name>"
               "string 1301 \"Not found.\"\n")
expect_refused("a bitmap without a name" "" "" "windows.txt:1: a bitmap is: bitmap <number> <Name> <file>"
               "bitmap 1501 re-compile-up.xpm\n")
expect_refused("a dialog without an end" "" "" "windows.txt:1: Box has no end"
               "dialog 1 Box \"Box\" 10 10\n  button 1 Ok \"~OK\"\n")
expect_refused("a dialog named like a word of C++" "" "" "windows.txt:1: the name New spells a word of C++"
               "dialog 1 New \"New\" 10 10\nend\n")
expect_refused("a set of children named like a dialog" "" "" "windows.txt:3: the dialog or controls name Box is already given"
               "dialog 1 Box \"Box\" 10 10\nend\ncontrols 22 Box\nend\n")
