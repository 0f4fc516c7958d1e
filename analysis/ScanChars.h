#pragma once
// Character classes of the text scanners and the tests on the marks that
// decide where a token ends.

#include "core/StringDyn.h"

// The class of a character, one fixed table for every scanning operation.
enum TScanClass : unsigned char {
    ScanClassLetter = 1,
    ScanClassDigit = 2,
    ScanClassPunct = 3,
    ScanClassControl = 4,
    ScanClassEnd = 5,
    ScanClassOpenAngle = 6,
    ScanClassBlank = 7,
    ScanClassTab = 8,
    ScanClassHyphen = 10,
    ScanClassCloseAngle = 12,
};

// The class of a byte of Windows-1252 text.
TScanClass ScanClassOf(unsigned char c);

// A mark ends or stands beside a word: punctuation, angles and the hyphen.
inline bool IsScanMark(TScanClass k) {
    return k == ScanClassPunct || k == ScanClassOpenAngle || k == ScanClassHyphen ||
           k == ScanClassCloseAngle;
}
// A space separates tokens: control characters, the blank and the tab.
inline bool IsScanSpace(TScanClass k) {
    return k == ScanClassControl || k == ScanClassBlank || k == ScanClassTab;
}

// s equals one of the tokens of several marks ("...", "==>", ...).
bool IsMultiCharToken(const CStringDyn& s);
// Some multi-character token begins with s (s itself included).
bool IsMultiCharPrefix(const CStringDyn& s);
// s equals one of the marks that close a phrase (")", ".", "?", ...).
bool IsClosingMark(const CStringDyn& s);
// s is a breaking character ("<") or one of the breaking pairs ("--", "..").
bool IsBreakMark(const CStringDyn& s);
// s is an opening character ("(", the double quote, ...) or an opening pair.
bool IsOpeningMark(const CStringDyn& s);
