#pragma once
// An MDF text's tags by their beginning, for tests that change a project's
// MDF head as a hand or a damaged copy would.
#include <string>

namespace convtest {

// The tags of an MDF text that begin with `prefix` ("<dk0"), in order.
inline std::string TagsOf(const std::string& mdf, const std::string& prefix) {
    std::string tags;
    for (size_t at = mdf.find(prefix); at != std::string::npos; at = mdf.find(prefix, at + 1))
        tags += mdf.substr(at, mdf.find('>', at) + 1 - at);
    return tags;
}

// The MDF text without the tags that begin with `prefix`.
inline std::string WithoutTags(std::string mdf, const std::string& prefix) {
    for (size_t at = mdf.find(prefix); at != std::string::npos; at = mdf.find(prefix, at))
        mdf.erase(at, mdf.find('>', at) + 1 - at);
    return mdf;
}

// The MDF text with the original kept in `from` in place of its own (its
// "dK" and "dk" tags; the checksum "dC" stays its own).
inline std::string WithPackageOf(const std::string& mdf, const std::string& from) {
    const size_t at = mdf.find("<dK0");
    std::string out = WithoutTags(WithoutTags(mdf, "<dK0"), "<dk0");
    return out.insert(at, TagsOf(from, "<dK0") + TagsOf(from, "<dk0"));
}

// The MDF text with the byte count of its original one more or less.
inline std::string WithWrongCount(std::string mdf) {
    char& digit = mdf[mdf.find('>', mdf.find("<dK0")) - 1];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    return mdf;
}

}  // namespace convtest
