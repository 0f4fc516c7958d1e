/*
 * Turns the readable source of a morphology table into ".MOD" bytes. Each line is stripped of its
 * comment, split into words and taken either as the language line or as an entry. A faulty line
 * adds a message and is skipped, so one run reports the mistakes of the whole source. The bytes
 * are written only when no message was added, while the language is set even on failure.
 */
#include "langmods/MorphologyBuilder.h"

#include <sstream>

#include "core/CodeConvert.h"
#include "langmods/InflectionTableBuilder.h"
#include "langmods/Morphology.h"

using namespace sourcetext;

bool BuildMorphologyTable(const std::string& utf8, const std::string& fileName,
                          int32_t& language, std::vector<uint8_t>& bytes,
                          std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by growth, not by
    // emptiness.
    const std::size_t errorsBefore = errors.size();
    auto error = [&](int line, const std::string& text) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + text);
    };
    language = 0;
    std::vector<TMorphEntry> entries;
    // Converted before splitting, so that the length limits below count the single bytes stored in
    // the table; an accented letter would take two in UTF-8.
    std::istringstream in(Win1252FromUtf8(utf8));
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline leaves the carriage return of a CRLF line ending in place.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::vector<std::string> words = Words(WithoutComment(raw));
        if (words.empty()) continue;
        // A later language line replaces an earlier one, and a faulty one sets the language back
        // to 0.
        if (Lower(words[0]) == "language") {
            language = words.size() == 2 ? ParseLanguageName(words[1]) : 0;
            if (language == 0) error(lineNumber, "unknown language");
            continue;
        }
        TMorphEntry entry;
        int value = 0;
        if (words.size() < 3 || words.size() > 4) {
            error(lineNumber, "expected: part of speech, value, attribute name, condition");
            continue;
        }
        if (!ParsePofSName(words[0], entry.pofs)) {
            error(lineNumber, "unknown part of speech " + words[0]);
            continue;
        }
        if (!ToNumber(words[1], value) || value > 255) {
            error(lineNumber, "the value must be a number from 0 to 255");
            continue;
        }
        entry.value = static_cast<uint8_t>(value);
        // Checked here because WriteMorphologyBytes would cut a longer name without a message.
        if (words[2].size() > TMorphEntry::kNameMax) {
            error(lineNumber, "attribute name longer than 21 characters");
            continue;
        }
        entry.name = CStringDyn::FromBytes(words[2].data(), words[2].size());
        if (words.size() == 4) {
            if (words[3].size() > TMorphEntry::kConditionMax) {
                error(lineNumber, "condition longer than 29 characters");
                continue;
            }
            entry.condition = CStringDyn::FromBytes(words[3].data(), words[3].size());
        }
        entries.push_back(entry);
    }
    if (language == 0 && errors.size() == errorsBefore) error(0, "no language line");
    // The byte size must fit the header's 16 bits: 1170 entries give 65520 bytes, 1171 would give
    // 65576.
    if (entries.size() * TMorphEntry::kSize > 0xFFFF) error(0, "too many entries");
    if (errors.size() != errorsBefore) return false;
    bytes = WriteMorphologyBytes(entries);
    return true;
}
