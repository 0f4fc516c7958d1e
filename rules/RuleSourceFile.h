#pragma once
// Readable rule sources, as the program's own rules are kept under
// resources/rules, and the rules file built from them with this compiler.
//
// A source is UTF-8 text of lines:
//   languages <source> <target>   the direction (1000 English ... 1005
//                                 Portuguese), once, before the first group
//   group <name> <description>    the group the following rule sets go to
//   ruleset <name> <kind>         a rule set: its body follows, every line up
//                                 to a line "end" (the kinds of CompileRule)
//   end
// Outside a body, blank lines and lines starting with "#" are skipped.

#include <cstdint>
#include <string>
#include <vector>

class CRuleSourceFile {
public:
    // Reads one source; false with a message naming the source and line.
    [[nodiscard]] bool AddSource(const std::string& text, const std::string& name,
                                 std::string& error);

    // Writes "<base>.RUL" with every group and rule set, each rule set
    // compiled by this compiler; the file is built in a folder beside its
    // place and moved into it, so a failed build leaves no file. False with a
    // message naming the rule set, its source and the line of a compile
    // error.
    [[nodiscard]] bool Write(const std::string& base, std::string& error) const;

    int32_t SourceLanguage() const { return m_source; }
    int32_t TargetLanguage() const { return m_target; }

private:
    struct TRuleSet {
        std::string group;
        std::string name;
        int16_t kind = 0;
        std::string body;          // Windows-1252
        std::string sourceName;
        uint32_t firstLine = 0;    // 1-based line of the body's first line
    };
    struct TGroup {
        std::string name;
        std::string text;
    };
    [[nodiscard]] bool Build(const std::string& base, std::string& error) const;

    int32_t m_source = 0;
    int32_t m_target = 0;
    std::vector<TGroup> m_groups;
    std::vector<TRuleSet> m_sets;
};
