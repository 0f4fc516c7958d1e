/*
 * Builds tagged text arrays from short literal lists and prints such arrays as one string for
 * comparison; code travels in order, cls in tag1 and form in tag2, so both directions must keep to
 * the same mapping.
 */
#include "storage/tests/IndexItems.h"

CTaggedTextArray IndexItems(std::initializer_list<TIndexItem> items) {
    CTaggedTextArray array;
    for (const TIndexItem& i : items) {
        TTaggedText item;
        item.text = i.text;
        item.order = i.code;
        item.tag1 = i.cls;
        item.tag2 = i.form;
        array.Add(item);
    }
    return array;
}

std::string ShowIndexItems(const CTaggedTextArray& items) {
    std::string s;
    for (uint32_t i = 0; i < items.GetCount(); ++i) {
        const TTaggedText& item = items.GetAt(i);
        s += std::string(item.text.Data(), item.text.Length()) + "/" + std::to_string(item.order) +
             "/" + std::to_string(item.tag1) + "/" + std::to_string(item.tag2) + ";";
    }
    return s;
}
