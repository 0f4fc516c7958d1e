// Names the program's commands and resources once and makes the resource
// texts the window layer reads:
//   qz_make_commands <command header> <resource header> <name table>
//                    <output folder> <source.txt>...
// The sources (resources/ui/*.txt) give every command, dialog, control,
// string, bitmap and pointer its number and its name in one place:
//   item <number> <Name> "<text>"   a menu item and the command it gives
//   command <number> <Name> [twin <Name>]
//                                    a command no menu item gives; a twin
//                                    is the same command as the one named,
//                                    under a number of its own that a
//                                    window's key gives
//   range <first> <last> <Name>      numbers the program hands out at run
//                                    time (NameFirst to NameLast)
//   menu <number> <Name> ... end     a menu bar or popup menu
//   accel <number> <Name> ... end    an accelerator table
//   key <key> <Name>                 an accelerator key, by command name
//   standard <Key> <Name>            the platform's keys of a standard
//                                    command (Copy, Save ...), by name
//   helpcontext <number> <Name> <page>[#<anchor>]
//                                    a help context and the page (and
//                                    place on it) that it opens
//   dialog <number> <Name> "<title>" <width> <height> ... end
//   <kind> <number> <Name> ["<text>" [<x> <y> <width> <height>]]
//                                    a control, inside a dialog
//   controls <number> <Name> ... end
//                                    the children a control makes itself
//                                    (numbered within that control): names
//                                    only, no definition for the reader
//   string <number> <Name> "<text>"
//   bitmap <number> <Name> <file>.xpm
//   pointer <number> <Name> <file>.xpm <hot x> <hot y>
// The command header declares cmd::k<Name> for each command; the resource
// header dlg::k<Name> for each dialog, ctl::<dialog>::k<Name> for its
// controls (the dialog's name with a small first letter), str::k<Name>,
// bmp::k<Name>, ptr::k<Name>, mnu::k<Name> for the menus, acc::k<Name> for
// the accelerator tables, and hlp::k<Name> for the help contexts with
// hlp::kPages, the page of each; the name table lists every resource name
// with its number for the tests. The output folder gets each source as the
// resource reader takes it: items and keys with their numbers, the names
// of the other definitions left out, the command and range lines left
// blank, and the help contexts' lines too (so that a resource error's line number is
// the source's). A name
// given two numbers, a number given two names, a definition without a name,
// a key naming no command and a range that covers a command stop the build.

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TNamed {
    std::string name;
    long number = 0;
    std::string where; // file:line of its definition
    std::string text;  // a menu item's text or a dialog's title, for the header's comment
};

struct TTwin {
    std::string name;    // the twin
    std::string command; // the command it is the same as
    std::string where;
};

struct TRange {
    std::string name;
    long first = 0;
    long last = 0;
    std::string where;
};

struct THelp {
    std::string name;
    long number = 0;
    std::string page;
    std::string anchor;
};

struct TSource {
    std::string path;
    std::vector<std::string> lines;
};

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The blank-separated words of a line up to the first quote; `rest` gets
// the line from the quote on (empty when there is none).
std::vector<std::string> Words(const std::string& line, std::string& rest) {
    std::vector<std::string> words;
    std::size_t i = 0;
    rest.clear();
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"') {
            rest = line.substr(i);
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool IsName(const std::string& w) {
    if (w.empty() || !std::isupper(static_cast<unsigned char>(w[0])))
        return false;
    for (char c : w)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool IsNumber(const std::string& w, long& value) {
    if (w.empty() || w.size() > 5)
        return false;
    for (char c : w)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stol(w);
    return value > 0 && value <= 65535;
}

// The standard commands whose keys the platform gives (the window layer's
// IsStandardKeyName).
bool IsStandardKey(const std::string& w) {
    static const char* const kKeys[] = {"New",  "Open",  "Save",      "SaveAs", "Print",
                                        "Close", "Quit", "Undo",      "Cut",    "Copy",
                                        "Paste", "SelectAll", "Find", "FindNext", "Replace"};
    return std::find(std::begin(kKeys), std::end(kKeys), w) != std::end(kKeys);
}

// A help page: a file name of letters, digits and "-", ending in ".html",
// and after "#" an anchor of the same letters.
bool IsHelpPlace(const std::string& w, std::string& page, std::string& anchor) {
    const std::size_t hash = w.find('#');
    page = w.substr(0, hash);
    anchor = hash == std::string::npos ? std::string() : w.substr(hash + 1);
    const auto plain = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        });
    };
    return plain(page) && page.size() > 5 && page.ends_with(".html") &&
           (hash == std::string::npos || plain(anchor));
}

bool IsControlKind(const std::string& w) {
    static const char* const kKinds[] = {"button",   "ok",      "cancel",  "help",   "check",
                                         "radio",    "text",    "group",   "edit",   "listbox",
                                         "combobox", "hscroll", "vscroll", "control"};
    return std::find(std::begin(kKinds), std::end(kKinds), w) != std::end(kKinds);
}

// The namespace of a dialog's controls: its name with a small first letter.
std::string ControlSpace(const std::string& dialog) {
    std::string space = dialog;
    space[0] = char(std::tolower(static_cast<unsigned char>(space[0])));
    return space;
}

// Words of C++ that a dialog's name with a small first letter could spell.
bool IsKeyword(const std::string& w) {
    static const char* const kKeywords[] = {
        "alignas",  "alignof",  "and",   "asm",      "auto",      "bool",    "break",
        "case",     "catch",    "char",  "class",    "concept",   "const",   "continue",
        "default",  "delete",   "do",    "double",   "else",      "enum",    "explicit",
        "export",   "extern",   "false", "float",    "for",       "friend",  "goto",
        "if",       "inline",   "int",   "long",     "mutable",   "new",     "noexcept",
        "not",      "operator", "or",    "private",  "protected", "public",  "register",
        "requires", "return",   "short", "signed",   "sizeof",    "static",  "struct",
        "switch",   "template", "this",  "throw",    "true",      "try",     "typedef",
        "typeid",   "typename", "union", "unsigned", "using",     "virtual", "void",
        "volatile", "while",    "xor",   "std",      "sv",        "cmd"};
    return std::find(std::begin(kKeywords), std::end(kKeywords), w) != std::end(kKeywords);
}

bool Fail(const std::string& where, const std::string& why) {
    std::cerr << where << ": " << why << "\n";
    return false;
}

// Names and numbers of one kind of definition, each given once.
class CNameSet {
public:
    explicit CNameSet(std::string what) : m_what(std::move(what)) {}

    // `repeat`: the same name with the same number again is that
    // definition once more (a menu item stands in several menus).
    bool Define(const std::string& name, long number, const std::string& where,
                const std::string& text, bool repeat = false) {
        if (const auto it = m_numbers.find(name);
            repeat && it != m_numbers.end() && it->second == number)
            return true;
        if (const auto it = m_byName.find(name); it != m_byName.end())
            return Fail(where,
                        "the " + m_what + " name " + name + " is already given at " + it->second);
        if (const auto it = m_byNumber.find(number); it != m_byNumber.end())
            return Fail(where, "the " + m_what + " number " + std::to_string(number) +
                                   " already has the name " + it->second);
        Reserve(name, where);
        m_byNumber[number] = name;
        m_numbers[name] = number;
        m_list.push_back({name, number, where, text});
        return true;
    }

    // A name taken without a number of its own (a range's ends).
    void Reserve(const std::string& name, const std::string& where) { m_byName[name] = where; }
    bool Has(const std::string& name) const { return m_byName.count(name) != 0; }
    const long* Find(const std::string& name) const {
        const auto it = m_numbers.find(name);
        return it == m_numbers.end() ? nullptr : &it->second;
    }
    const std::vector<TNamed>& List() const { return m_list; }

private:
    std::string m_what;
    std::vector<TNamed> m_list;
    std::map<std::string, std::string> m_byName; // name -> where it is given
    std::map<long, std::string> m_byNumber;      // number -> name
    std::map<std::string, long> m_numbers;       // name -> number
};

struct TDialog {
    TNamed self;
    CNameSet controls{"control"};
    bool children = false; // a controls block: names of a control's children, no dialog
};

class CUiSources {
public:
    bool Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return false;
        }
        TSource source{path, {}};
        std::string line;
        while (std::getline(in, line))
            source.lines.push_back(line);
        m_sources.push_back(std::move(source));
        return true;
    }

    // First pass: every definition, with its checks.
    bool Collect() {
        for (const TSource& s : m_sources) {
            m_open = nullptr;
            for (std::size_t n = 0; n < s.lines.size(); ++n)
                if (!CollectLine(s.lines[n], s.path + ":" + std::to_string(n + 1)))
                    return false;
            if (m_open) return Fail(m_open->self.where, m_open->self.name + " has no end");
        }
        for (const TRange& r : m_ranges)
            for (const TNamed& c : m_commands.List())
                if (c.number >= r.first && c.number <= r.last)
                    return Fail(c.where, "command " + c.name + " lies in the range " + r.name + " (" + r.where + ")");
        return true;
    }

    // Second pass: the resource texts, names replaced by numbers or left out.
    bool Resolve(const std::string& folder) {
        for (const TTwin& t : m_twins) {
            if (!m_commands.Find(t.command))
                return Fail(t.where, "the twin of " + t.name + " names no command: " + t.command);
            if (std::any_of(m_twins.begin(), m_twins.end(), [&t](const TTwin& o) { return o.name == t.command; }))
                return Fail(t.where, "the twin of " + t.name + " is a twin itself: " + t.command);
        }
        for (const TSource& s : m_sources) {
            std::string out;
            for (std::size_t n = 0; n < s.lines.size(); ++n) {
                std::string line;
                if (!ResolveLine(s.lines[n], s.path + ":" + std::to_string(n + 1), line))
                    return false;
                out += line;
                out += '\n';
            }
            if (!WriteIfChanged(folder + "/" + BaseName(s.path), out))
                return false;
        }
        return true;
    }

    bool WriteCommandHeader(const std::string& path) const {
        std::ostringstream h;
        h << "#pragma once\n// Generated by qz_make_commands from resources/ui/menus.txt and "
             "accelerators.txt;\n"
             "// edit those. A command's number is written there once, next to its name.\n\n"
             "#include <cstdint>\n\nnamespace cmd {\n";
        WriteConstants(h, m_commands);
        for (const TRange& r : m_ranges) {
            h << "inline constexpr uint16_t k" << r.name << "First = " << r.first << ";\n";
            h << "inline constexpr uint16_t k" << r.name << "Last = " << r.last << ";\n";
        }
        h << "\n// The twins: a command under a number of its own that a window's key\n"
             "// gives, and the command it is the same as.\n"
             "struct TTwin {\n    uint16_t twin;\n    uint16_t command;\n};\n"
             "inline constexpr TTwin kTwins[] = {\n";
        for (const TTwin& t : m_twins)
            h << "    {k" << t.name << ", k" << t.command << "},\n";
        if (m_twins.empty())
            h << "    {0, 0},\n";
        h << "};\n";
        h << "} // namespace cmd\n";
        return WriteIfChanged(path, h.str());
    }

    bool WriteResourceHeader(const std::string& path) const {
        std::ostringstream h;
        h << "#pragma once\n// Generated by qz_make_commands from resources/ui/*.txt; edit those. "
             "A\n"
             "// resource's number is written there once, next to its name.\n\n#include "
             "<cstdint>\n";
        h << "\n// Dialogs and the windows made from a dialog definition.\nnamespace dlg {\n";
        WriteConstants(h, m_dialogNames);
        h << "} // namespace dlg\n\n// The controls of each dialog, and the children a control "
             "makes itself.\n";
        for (const TDialog& d : m_dialogs) {
            h << "namespace ctl::" << ControlSpace(d.self.name) << " {\n";
            WriteConstants(h, d.controls);
            h << "}\n";
        }
        for (const auto& [space, set] : {std::pair{"str", &m_strings}, std::pair{"bmp", &m_bitmaps},
                                         std::pair{"ptr", &m_pointers}, std::pair{"mnu", &m_menus},
                                         std::pair{"acc", &m_accels}}) {
            h << "\nnamespace " << space << " {\n";
            WriteConstants(h, *set);
            h << "} // namespace " << space << "\n";
        }
        h << "\n// The help contexts the windows pass, and the page each opens.\nnamespace hlp {\n";
        for (const THelp& c : m_help)
            h << "inline constexpr int32_t k" << c.name << " = " << c.number << ";\n";
        h << "\nstruct TPage {\n    int32_t context;\n    const char* page;   // under the help folder\n"
             "    const char* anchor; // empty for the top of the page\n};\n"
             "inline constexpr TPage kPages[] = {\n";
        for (const THelp& c : m_help)
            h << "    {k" << c.name << ", \"" << c.page << "\", \"" << c.anchor << "\"},\n";
        h << "};\n} // namespace hlp\n";
        return WriteIfChanged(path, h.str());
    }

    // Every resource name with its number, for the test that compares them
    // with the definitions the program reads.
    bool WriteNameTable(const std::string& path) const {
        std::ostringstream h;
        h << "#pragma once\n// Generated by qz_make_commands from resources/ui/*.txt: every "
             "resource's\n"
             "// name and number (for the tests; the code uses app/ResourceIds.h).\n\n"
             "#include <cstdint>\n\nnamespace resnames {\n\n"
             "struct TName {\n    uint16_t dialog; // the control's dialog; 0 for the others\n"
             "    uint16_t number;\n    const char* name;\n};\n";
        const auto table = [&h](const std::vector<TNamed>& list, long dialog) {
            for (const TNamed& n : list)
                h << "    {" << dialog << ", " << n.number << ", \"" << n.name << "\"},\n";
        };
        h << "\ninline constexpr TName kDialogs[] = {\n";
        table(m_dialogNames.List(), 0);
        h << "};\n\ninline constexpr TName kControls[] = {\n";
        for (const TDialog& d : m_dialogs)
            if (!d.children) table(d.controls.List(), d.self.number);
        h << "};\n\n// The children controls make themselves, by their parent's number.\n"
             "inline constexpr TName kChildren[] = {\n";
        for (const TDialog& d : m_dialogs)
            if (d.children) table(d.controls.List(), d.self.number);
        h << "};\n\ninline constexpr TName kStrings[] = {\n";
        table(m_strings.List(), 0);
        h << "};\n\ninline constexpr TName kBitmaps[] = {\n";
        table(m_bitmaps.List(), 0);
        h << "};\n\ninline constexpr TName kPointers[] = {\n";
        table(m_pointers.List(), 0);
        h << "};\n\n} // namespace resnames\n";
        return WriteIfChanged(path, h.str());
    }

private:
    static void WriteConstants(std::ostringstream& h, const CNameSet& set) {
        for (const TNamed& c : set.List()) {
            h << "inline constexpr uint16_t k" << c.name << " = " << c.number << ";";
            if (!c.text.empty()) h << " // " << c.text;
            h << "\n";
        }
    }

    // A quoted text for a comment: without its quotes and mnemonic mark.
    static std::string CommentText(const std::string& rest) {
        std::string text = rest.substr(
            0, rest.find('"', 1) == std::string::npos ? rest.size() : rest.find('"', 1));
        std::erase(text, '"');
        std::erase(text, '~');
        std::erase(text, '\\');
        return text;
    }

    bool CollectLine(const std::string& line, const std::string& where) {
        std::string rest;
        const std::vector<std::string> w = Words(line, rest);
        if (w.empty() || w[0][0] == '#')
            return true;
        long number = 0;
        if (m_open) {
            if (w[0] == "end" && w.size() == 1) {
                m_open = nullptr;
                return true;
            }
            if (!IsControlKind(w[0]) || w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]))
                return Fail(
                    where,
                    "a control is: <kind> <number> <Name> [\"<text>\" [<x> <y> <width> <height>]]");
            return m_open->controls.Define(w[2], number, where, "");
        }
        if (w[0] == "item") {
            if (w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]) || rest.empty())
                return Fail(where, "an item is: item <number> <Name> \"<text>\"");
            return m_commands.Define(w[2], number, where, CommentText(rest), true);
        }
        if (w[0] == "menu" || w[0] == "accel") {
            if (w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]) || !rest.empty())
                return Fail(where, w[0] == "menu" ? "a menu is: menu <number> <Name>"
                                                  : "an accelerator table is: accel <number> <Name>");
            return (w[0] == "menu" ? m_menus : m_accels).Define(w[2], number, where, "");
        }
        if (w[0] == "standard") {
            if (w.size() != 3 || !IsStandardKey(w[1]) || !IsName(w[2]) || !rest.empty())
                return Fail(where, "a standard key is: standard <Key> <Name>, the key one of New, Open, Save, "
                                   "SaveAs, Print, Close, Quit, Undo, Cut, Copy, Paste, SelectAll, Find, "
                                   "FindNext, Replace");
            return true;
        }
        if (w[0] == "helpcontext") {
            std::string page, anchor;
            if (w.size() != 4 || !IsNumber(w[1], number) || !IsName(w[2]) || !IsHelpPlace(w[3], page, anchor) ||
                !rest.empty())
                return Fail(where, "a help context is: helpcontext <number> <Name> <page>.html[#<anchor>]");
            if (!m_helpNames.Define(w[2], number, where, "")) return false;
            m_help.push_back({w[2], number, page, anchor});
            return true;
        }
        if (w[0] == "command") {
            const bool twin = w.size() == 5 && w[3] == "twin" && IsName(w[4]);
            if ((w.size() != 3 && !twin) || !IsNumber(w[1], number) || !IsName(w[2]) || !rest.empty())
                return Fail(where, "a command is: command <number> <Name> [twin <Name>]");
            if (twin)
                m_twins.push_back({w[2], w[4], where});
            return m_commands.Define(w[2], number, where, "");
        }
        if (w[0] == "range") {
            long last = 0;
            if (w.size() != 4 || !IsNumber(w[1], number) || !IsNumber(w[2], last) || last < number || !IsName(w[3]) ||
                !rest.empty())
                return Fail(where, "a range is: range <first> <last> <Name>");
            for (const char* end : {"First", "Last"})
                if (m_commands.Has(w[3] + end))
                    return Fail(where, "the name " + w[3] + end + " is already given");
            for (const TRange& r : m_ranges)
                if (number <= r.last && last >= r.first)
                    return Fail(where, "the range overlaps " + r.name + " (" + r.where + ")");
            m_commands.Reserve(w[3] + "First", where);
            m_commands.Reserve(w[3] + "Last", where);
            m_ranges.push_back({w[3], number, last, where});
            return true;
        }
        if (w[0] == "dialog" || w[0] == "controls") {
            const bool children = w[0] == "controls";
            if (!children &&
                (w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]) || rest.empty()))
                return Fail(where,
                            "a dialog is: dialog <number> <Name> \"<title>\" <width> <height>");
            if (children &&
                (w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]) || !rest.empty()))
                return Fail(where, "a set of children is: controls <number> <Name>");
            if (IsKeyword(ControlSpace(w[2])))
                return Fail(where, "the name " + w[2] +
                                       " spells a word of C++ as its controls' namespace");
            // Dialogs and sets of children share the namespaces of their controls.
            if (!m_spaces.Define(w[2], m_spaceCount++, where, "")) return false;
            TNamed self{w[2], number, where, CommentText(rest)};
            if (!children && !m_dialogNames.Define(w[2], number, where, self.text)) return false;
            m_dialogs.push_back({self, CNameSet("control"), children});
            m_open = &m_dialogs.back();
            return true;
        }
        if (w[0] == "string") {
            if (w.size() != 3 || !IsNumber(w[1], number) || !IsName(w[2]) || rest.empty())
                return Fail(where, "a string is: string <number> <Name> \"<text>\"");
            return m_strings.Define(w[2], number, where, "");
        }
        if (w[0] == "bitmap") {
            if (w.size() != 4 || !IsNumber(w[1], number) || !IsName(w[2]) || !rest.empty())
                return Fail(where, "a bitmap is: bitmap <number> <Name> <file>");
            return m_bitmaps.Define(w[2], number, where, "");
        }
        if (w[0] == "pointer") {
            if (w.size() != 6 || !IsNumber(w[1], number) || !IsName(w[2]) || !rest.empty())
                return Fail(where, "a pointer is: pointer <number> <Name> <file> <hot x> <hot y>");
            return m_pointers.Define(w[2], number, where, "");
        }
        return true;
    }

    bool ResolveLine(const std::string& line, const std::string& where, std::string& out) {
        std::string rest;
        const std::vector<std::string> w = Words(line, rest);
        out = line;
        if (w.empty() || w[0][0] == '#')
            return true;
        const std::string indent = line.substr(0, line.find_first_not_of(" \t"));
        if (w[0] == "item") {
            out = indent + "item " + w[1] + " " + rest;
        } else if (w[0] == "command" || w[0] == "range" || w[0] == "helpcontext") {
            out.clear();
        } else if (w[0] == "menu" || w[0] == "accel") {
            out = indent + w[0] + " " + w[1];
        } else if (w[0] == "standard") {
            const long* number = m_commands.Find(w[2]);
            if (!number) return Fail(where, "no command is named " + w[2]);
            out = indent + "standard " + w[1] + " " + std::to_string(*number);
        } else if (w[0] == "controls" || m_inChildren) {
            // Names only: the reader gets blank lines.
            m_inChildren = !(w[0] == "end" && w.size() == 1);
            out.clear();
        } else if (w[0] == "key") {
            if (w.size() != 3 || !rest.empty())
                return Fail(where, "a key is: key <key> <Name>");
            const long* number = m_commands.Find(w[2]);
            if (!number) return Fail(where, "no command is named " + w[2]);
            out = indent + "key " + w[1] + " " + std::to_string(*number);
        } else if (w.size() >= 3 && (w[0] == "dialog" || w[0] == "string" || w[0] == "bitmap" ||
                                     w[0] == "pointer" || IsControlKind(w[0]))) {
            // The name is the third word; the rest of the line stays as it is.
            out = indent + w[0] + " " + w[1];
            for (std::size_t i = 3; i < w.size(); ++i)
                out += " " + w[i];
            if (!rest.empty()) out += " " + rest;
        }
        return true;
    }

    static bool WriteIfChanged(const std::string& path, const std::string& text) {
        {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                std::ostringstream old;
                old << in.rdbuf();
                if (old.str() == text)
                    return true;
            }
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << path << ": cannot be written\n";
            return false;
        }
        return true;
    }

    std::vector<TSource> m_sources;
    CNameSet m_commands{"command"};
    std::vector<TRange> m_ranges;
    std::vector<TTwin> m_twins;
    CNameSet m_dialogNames{"dialog"};
    std::deque<TDialog> m_dialogs; // in the order of the sources (the open one is pointed at)
    TDialog* m_open = nullptr;     // the dialog whose controls the lines give
    CNameSet m_spaces{"dialog or controls"};
    long m_spaceCount = 1;
    bool m_inChildren = false; // resolving the lines of a controls block
    CNameSet m_strings{"string"};
    CNameSet m_bitmaps{"bitmap"};
    CNameSet m_pointers{"pointer"};
    CNameSet m_menus{"menu"};
    CNameSet m_accels{"accelerator"};
    CNameSet m_helpNames{"help context"};
    std::vector<THelp> m_help;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: qz_make_commands <command header> <resource header> <name table> "
                     "<output folder> "
                     "<source.txt>...\n";
        return 2;
    }
    CUiSources sources;
    for (int i = 5; i < argc; ++i)
        if (!sources.Read(argv[i]))
            return 1;
    if (!sources.Collect() || !sources.Resolve(argv[4]) || !sources.WriteCommandHeader(argv[1]) ||
        !sources.WriteResourceHeader(argv[2]) || !sources.WriteNameTable(argv[3]))
        return 1;
    return 0;
}
