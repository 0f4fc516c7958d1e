#pragma once
// The phrase matching of the lexical stage: along the top level of a
// sentence, wherever the words that a phrase pattern lists stand in order,
// they are replaced by one word node made from the pattern's word, so that
// the later rules treat the expression as one word.

#include <cstdint>

#include "analysis/ScanTokenList.h"
#include "model/NodeHandle.h"

// Runs over the children of the root with the sentence's phrase patterns;
// the default morphology masks are those of the source language (999 when
// there is no source analyser). False only when memory for a new node ran
// out; the words of that match then stay in the tree and the stage ends.
[[nodiscard]] bool RunPhraseStage(const CNodeHandle& root, const CScanTokenList& tokens,
                                  int32_t sourceLanguage);
