#pragma once
// Word-form items of the index records, written and shown compactly.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/DynArray.h"

struct TIndexItem {
    const char* text;
    uint16_t code;
    uint8_t cls;
    uint8_t form;
};

CTaggedTextArray IndexItems(std::initializer_list<TIndexItem> items);
// "text/code/class/form;" for every item.
std::string ShowIndexItems(const CTaggedTextArray& items);
