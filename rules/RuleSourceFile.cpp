/*
 * Parses rule sources line by line into lists of groups and rule sets, then compiles those lists
 * into a rules file. AddSource may be called for several sources before Write; groups, rule sets
 * and the language pair build up across the calls, so a rule set name must be unique over all of
 * them. Write has Build make the file in a side folder and moves the result into place. Failures
 * come back as false with a message, and a failed AddSource keeps what it had read before the
 * failing line.
 */
#include "rules/RuleSourceFile.h"

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "core/StringDyn.h"
#include "rules/RuleCompiler.h"
#include "storage/CompileRule.h"
#include "storage/RulesFile.h"

#include <filesystem>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The first word of a line and the rest, trimmed.
void Split(const std::string& line, std::string& word, std::string& rest) {
    // The first blank ends the word; without one, the whole line is the word and the rest is
    // empty. AddSource splits twice: "group G1 Verb rules" gives "group" and "G1 Verb rules", then
    // "G1" and "Verb rules". The line must not be the same string as the word, which is assigned
    // before the rest is cut.
    const size_t end = line.find_first_of(" \t");
    word = line.substr(0, end);
    rest = end == std::string::npos ? std::string() : Trim(line.substr(end));
}

bool Number(const std::string& text, long low, long high, long& value) {
    // Six characters are enough for "-32768" and keep the value far inside the range of long, so
    // std::stol cannot throw.
    if (text.empty() || text.size() > 6) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and would make std::stol throw.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::stol(text);
    return value >= low && value <= high;
}

CStringDyn Dyn(const std::string& text) {
    return CStringDyn::FromBytes(text.data(), text.size());
}

} // namespace

bool CRuleSourceFile::AddSource(const std::string& text, const std::string& name,
                                std::string& error) {
    std::istringstream in(text);
    std::string raw;
    uint32_t number = 0;
    TRuleSet* open = nullptr;
    std::string group;
    // Captures the line counter by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (open != nullptr) {
            // Only "end" alone on its line, blanks aside, closes a body. Other body lines are kept
            // as they are, including blank ones and those starting with "#", so that compile error
            // lines can be mapped back to the source.
            if (Trim(raw) == "end") {
                // Build passes the body on as a CStringDyn, which holds at most 65534 characters.
                if (open->body.size() >= 0xFFFF) return fail("rule set " + open->name + " is too long");
                open = nullptr;
                continue;
            }
            if (!open->body.empty() || number > open->firstLine) open->body += '\n';
            open->body += Win1252FromUtf8(raw);
            continue;
        }
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string word, rest;
        Split(line, word, rest);
        if (word == "languages") {
            std::string first, second;
            Split(rest, first, second);
            long source = 0, target = 0;
            if (!Number(first, 1000, 1005, source) || !Number(second, 1000, 1005, target))
                return fail("languages are two identifiers from 1000 to 1005");
            // Zero means that no languages line was read yet, as accepted identifiers start at
            // 1000. Repeating the same pair is allowed.
            if (m_source != 0 && (m_source != source || m_target != target))
                return fail("the sources name different languages");
            m_source = int32_t(source);
            m_target = int32_t(target);
        } else if (word == "group") {
            std::string text;
            Split(rest, group, text);
            if (group.empty()) return fail("a group needs a name");
            bool known = false;
            // A known name keeps its first description and just becomes the current group again.
            // The current group is local to the call, so each source must name one before its
            // first rule set.
            for (const TGroup& g : m_groups) known = known || g.name == group;
            if (!known) m_groups.push_back(TGroup{group, Win1252FromUtf8(text)});
        } else if (word == "ruleset") {
            std::string setName, kindText;
            Split(rest, setName, kindText);
            long kind = 0;
            if (setName.empty() || !Number(kindText, -32768, 32767, kind))
                return fail("ruleset needs a name and a kind");
            if (group.empty()) return fail("a rule set before the first group");
            for (const TRuleSet& set : m_sets)
                if (set.name == setName) return fail("rule set " + setName + " is defined twice");
            m_sets.push_back(TRuleSet{group, setName, int16_t(kind), std::string(), name, number + 1});
            // The pointer into the vector stays valid because nothing is added to m_sets until
            // "end" clears it.
            open = &m_sets.back();
        } else {
            return fail("unknown line: " + line);
        }
    }
    if (open != nullptr) return fail("rule set " + open->name + " has no end");
    // The languages may also come from an earlier source, since m_source is kept between calls.
    if (m_source == 0 && !m_sets.empty()) return fail("no languages line");
    return true;
}

bool CRuleSourceFile::Write(const std::string& base, std::string& error) const {
    // Built in a folder of its own beside the file, under the same name (the
    // file's tables are named after it), then moved into place.
    namespace fs = std::filesystem;
    const fs::path target = fs::path(base + ".RUL");
    const fs::path folder = fs::path(base + ".part");
    const fs::path built = folder / target.filename();
    std::error_code ignored;
    // Clears leftovers of an interrupted build; create_directory returns false for a folder that
    // already exists.
    fs::remove_all(folder, ignored);
    if (!fs::create_directory(folder, ignored)) {
        error = folder.string() + ": cannot be created";
        return false;
    }
    bool done = Build((folder / fs::path(base).filename()).string(), error);
    if (done) {
        std::error_code moved;
        // Build's CRulesFile is a local object and already destroyed here, before its file is
        // moved.
        fs::rename(built, target, moved);
        if (moved) {
            error = target.string() + ": cannot be written";
            done = false;
        }
    }
    fs::remove_all(folder, ignored);
    return done;
}

bool CRuleSourceFile::Build(const std::string& base, std::string& error) const {
    if (m_source == 0) {
        error = base + ": no rule sets";
        return false;
    }
    InstallRuleCompiler();
    // The rules file's name as the program holds file names.
    CRulesFile file(FromDiskName(base), m_source, m_target);
    // Groups are stored first because each rule set is added under its group's name.
    for (const TGroup& group : m_groups) {
        if (file.AddRuleGroup(Dyn(group.name), Dyn(group.text)) != 0) {
            error = base + ": group " + group.name + " cannot be stored (" +
                    std::to_string(file.TakeError()) + ")";
            return false;
        }
    }
    for (const TRuleSet& set : m_sets) {
        if (file.AddRuleSet(Dyn(set.group), Dyn(set.name), Dyn(set.body), set.kind) != 0) {
            error = set.sourceName + ": rule set " + set.name + " cannot be stored (" +
                    std::to_string(file.TakeError()) + ")";
            return false;
        }
        if (file.CompileRuleSet(Dyn(set.name), 0) != 0) {
            const uint32_t line = set.firstLine + file.CompileErrorPosition();
            error = set.sourceName + ":" + std::to_string(line) + ": rule set " + set.name + ": " +
                    std::string(file.CompileMessage().c_str());
            // Without a compile message the failure is reported by its error number instead.
            if (file.CompileMessage().IsEmpty())
                error += "cannot be stored (" + std::to_string(file.TakeError()) + ")";
            return false;
        }
    }
    return true;
}
