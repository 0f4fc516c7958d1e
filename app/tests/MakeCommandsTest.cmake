# cmake -DTOOL=<qz_make_commands> -DWORK=<folder> -P MakeCommandsTest.cmake
# The command names' generator over small sources: a good pair of sources
# gives the header and the resource texts with numbers in place of names;
# each mistake stops it with the place and what is wrong.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")

function(run_tool menus keys result_var error_var)
  file(WRITE "${WORK}/menus.txt" "${menus}")
  file(WRITE "${WORK}/accelerators.txt" "${keys}")
  execute_process(
    COMMAND "${TOOL}" "${WORK}/out/CommandIds.h" "${WORK}/out" "${WORK}/menus.txt" "${WORK}/accelerators.txt"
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

# The good sources: an item in two menus, a command no item gives, a range
# and keys by name.
set(good_menus [=[
menu 512
  item 1101 FileMenu "~File"
end
menu 513
  item 1101 FileMenu "~File"
  item 1302 Cut "Cu~t"
end
command 1306 CutAlt
range 1222 1226 RecentFile
]=])
set(good_keys [=[
command 5033 CutKey
accel 1294
  key Ctrl+X Cut
  key Shift+Delete CutKey
end
]=])
run_tool("${good_menus}" "${good_keys}" result error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good sources refused: ${error}")
endif()
file(READ "${WORK}/out/CommandIds.h" header)
foreach(line "kFileMenu = 1101;" "kCut = 1302; // Cut" "kCutAlt = 1306;" "kCutKey = 5033;"
             "kRecentFileFirst = 1222;" "kRecentFileLast = 1226;")
  expect_in("${header}" "inline constexpr uint16_t ${line}" "the header")
endforeach()
file(READ "${WORK}/out/menus.txt" menus)
expect_in("${menus}" "  item 1302 \"Cu~t\"\n" "the resolved menus")
# The definitions become blank lines, so that line numbers stay the source's.
expect_in("${menus}" "end\n\n\n" "the resolved menus")
file(READ "${WORK}/out/accelerators.txt" keys)
expect_in("${keys}" "\naccel 1294\n  key Ctrl+X 1302\n  key Shift+Delete 5033\nend\n" "the resolved keys")

# Mistakes, each with the place and the words that must name it.
function(expect_refused name menus keys wanted)
  run_tool("${menus}" "${keys}" result error)
  if(result EQUAL 0)
    message(FATAL_ERROR "${name}: accepted")
  endif()
  expect_in("${error}" "${wanted}" "${name}: the message")
endfunction()

expect_refused("a name with two numbers" "item 1302 Cut \"Cu~t\"\nitem 1303 Cut \"~Copy\"\n" ""
               "menus.txt:2: the name Cut is already given")
expect_refused("a number with two names" "item 1302 Cut \"Cu~t\"\ncommand 1302 Snip\n" ""
               "menus.txt:2: the number 1302 already has the name Cut")
expect_refused("a key naming no command" "item 1302 Cut \"Cu~t\"\n" "accel 1\n  key Ctrl+X Cutt\nend\n"
               "accelerators.txt:2: no command is named Cutt")
expect_refused("a key by number" "item 1302 Cut \"Cu~t\"\n" "accel 1\n  key Ctrl+X 1302\nend\n"
               "accelerators.txt:2: no command is named 1302")
expect_refused("a range over a command" "item 1223 Odd \"~Odd\"\nrange 1222 1226 RecentFile\n" ""
               "menus.txt:1: command Odd lies in the range RecentFile")
expect_refused("an item without a name" "item 1302 \"Cu~t\"\n" ""
               "menus.txt:1: an item is: item <number> <Name>")
expect_refused("a name in lower case" "command 1306 cutAlt\n" ""
               "menus.txt:1: a command is: command <number> <Name>")
