#pragma once
// The comparison of a sentence's translation with its QA text, and the
// text of the QA report.

#include <string>

#include "documents/VmProjectDoc.h"

// A text without its codes and without blanks and line breaks at both ends.
std::string QaPlain(const CStringDyn& text);
// Whether the translation equals the QA text once both are plain.
bool QaMatches(const CSentence& sentence);
// The report: four lines for each text sentence that does not pass (its
// record index and a dash line, source, translation, QA text), then the
// dash line and the number of failures; CR LF line ends.
std::string QaReportText(CVmProjectDoc& doc);
