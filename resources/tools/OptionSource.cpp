/*
 * Converts the option source to Windows-1252 and reads it once, line by line, appending to the
 * ".bop" text as it goes. The state of the open option, held in open, values and hasDefault,
 * decides which keyword may come next: an option line, its values, then its default. NameGroup
 * turns the names of an option or a value into a braced block, with language numbers from
 * LanguageOfCode. A failure stops at once and leaves the text built so far in bop, so bop counts
 * only when the result is true.
 */
#include "resources/tools/OptionSource.h"

#include <sstream>
#include <vector>

#include "core/CodeConvert.h"
#include "core/ToolFiles.h"

namespace {


// The place in the list makes the number, from en = 1000 and es = 1001 to pt = 1005, so reordering
// the codes changes the files written. The comparison is case-sensitive, and 0 stands for an
// unknown code.
int LanguageOfCode(const std::string& code) {
    static const char* const kCodes[] = {"en", "es", "de", "fr", "it", "pt"};
    for (int i = 0; i < 6; ++i)
        if (code == kCodes[i]) return 1000 + i;
    return 0;
}

// A name group: the English name, then "| code: text" pieces.
bool NameGroup(const std::string& text, std::string& group, std::string& why) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // Without a further bar, npos goes on as the length and takes the rest of the text. A
        // piece is pushed before the loop can end, so pieces[0] exists even for empty text.
        pieces.push_back(TrimBlanks(text.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (pieces[0].empty()) {
        why = "missing English name";
        return false;
    }
    // "Yes | de: Ja" becomes the lines {, Yes, 1000, Ja, 1002 and }.
    group = "{\n" + pieces[0] + "\n1000\n";
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::size_t colon = pieces[i].find(':');
        const int language = colon == std::string::npos ? 0 : LanguageOfCode(TrimBlanks(pieces[i].substr(0, colon)));
        const std::string name = colon == std::string::npos ? std::string() : TrimBlanks(pieces[i].substr(colon + 1));
        // 1000 is refused because the English name already stands first in the group.
        if (language == 0 || language == 1000 || name.empty()) {
            why = "expected \"<language code>: <name>\" after \"|\", not \"" + pieces[i] + "\"";
            return false;
        }
        group += name + "\n" + std::to_string(language) + "\n";
    }
    group += "}\n";
    return true;
}

} // namespace

bool BuildOptionFileText(const std::string& utf8, const std::string& sourceName, std::string& bop,
                         std::string& error) {
    std::istringstream in(Win1252FromUtf8(utf8));
    std::string raw;
    bop = "OptionFile\n1\n2\n";
    bool open = false;       // an option block is being written
    int values = 0;          // values of the open option
    bool hasDefault = false; // the open option has its default
    int options = 0;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        error = sourceName + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    // Runs before each new option and once after the last line. With no option open it succeeds,
    // which lets the first option through.
    const auto close = [&]() {
        if (!open) return true;
        if (values == 0) return fail("the option before has no values");
        if (!hasDefault) return fail("the option before has no default");
        open = false;
        return true;
    };
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::size_t blank = line.find_first_of(" \t");
        const std::string keyword = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : TrimBlanks(line.substr(blank));
        std::string group, why;
        if (keyword == "option") {
            if (!close()) return false;
            if (!NameGroup(rest, group, why)) return fail(why);
            bop += "optionDescription:\noptionName:\n" + group + "optionValues:\n";
            open = true;
            values = 0;
            hasDefault = false;
            ++options;
        } else if (keyword == "value") {
            // A default ends the value list, so a later value needs a new option line first.
            if (!open || hasDefault) return fail("\"value\" outside an option's value list");
            if (!NameGroup(rest, group, why)) return fail(why);
            bop += "group\n" + group;
            ++values;
        } else if (keyword == "default") {
            if (!open || hasDefault) return fail("\"default\" outside an option");
            // The length and digit tests come first so that std::stoi can neither throw nor
            // overflow. With two values "1" passes and "2" fails; with none even "0" fails.
            if (rest.empty() || rest.size() > 3 || rest.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(rest) >= values)
                return fail("the default must be the index of one of the option's values");
            bop += "end\ndefaultIndex:\n" + rest + "\n";
            hasDefault = true;
        } else {
            return fail("unknown line \"" + keyword + "\"");
        }
    }
    if (!close()) return false;
    if (options == 0) {
        error = sourceName + ": no options";
        return false;
    }
    // This "end" closes the whole file; the one before each defaultIndex closes only a value list.
    bop += "end\n";
    return true;
}
