#pragma once
// The record that the Word Scan dialog and the document window it scans
// exchange: the dialog's two options, the word found and its replacement,
// the list of words not to stop at, where the scan stands and the
// translator whose dictionaries decide which words are unknown.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

class CXlatorHandle;

// Where a scan stands after a word-scan operation.
enum : int32_t {
    kScanWordFound = 0,    // a word was found and is selected
    kScanRangeEnd = 1,     // the end of the scanned selection was reached
    kScanComplete = 2,     // the scan is complete, or no word was asked for yet
};

struct TWordScanState {
    uint8_t ignoreUppercase = 0;
    uint8_t ignoreNumbers = 0;
    // The word found last (set by the window), or the word to change.
    CStringDyn word;
    // What Change and Change All put in place of the word.
    CStringDyn replacement;
    // Words not to stop at again (Ignore All, and every replacement made);
    // the dialog owns the list.
    CStringList* ignoreList = nullptr;
    int32_t status = kScanComplete;
    // The scanned pane's translator, for the dialog's Add and suggestions.
    CXlatorHandle* translator = nullptr;
};
