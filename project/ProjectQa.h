#pragma once
// The comparison of a sentence's translation with its QA text, and the
// text of the QA report.

#include <cstdint>
#include <functional>
#include <string>

#include "documents/VmProjectDoc.h"

// A text without its codes and without blanks and line breaks at both ends.
std::string QaPlain(const CStringDyn& text);
// Whether the translation equals the QA text once both are plain.
bool QaMatches(const CSentence& sentence);
// Whether a sentence of the regression test passed: the engine translated
// it and the translation matches (a sentence the engine failed on is no
// passed comparison).
bool QaPasses(bool translated, const CSentence& sentence);
// Calls `visit` with each text sentence of the project (a sentence with
// text, not codes only) and its record index, first to last; the sentence
// may be changed.
void ForEachQaSentence(CVmProjectDoc& doc, const std::function<void(CSentence&, int32_t index)>& visit);

// The text sentences of a project and those whose translation does not
// match their QA text.
struct TQaCounts {
    int32_t sentences = 0;
    int32_t failures = 0;
    bool operator==(const TQaCounts&) const = default;
};
TQaCounts CountQa(CVmProjectDoc& doc);
// The report: four lines for each text sentence that does not pass (its
// record index and a dash line, source, translation, QA text), then the
// dash line and the number of failures; CR LF line ends.
std::string QaReportText(CVmProjectDoc& doc);
