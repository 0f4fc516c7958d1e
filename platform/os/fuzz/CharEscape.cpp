// The codec of the program's text (CharEscape.h) over any bytes: reading
// forward, finding where a character starts from any byte of it and the
// escape before a position agree; what it reads, written again and read
// again, gives the same characters, and the written form is its own fixed
// point; the input's bytes taken as character numbers round-trip, with
// every number that names no character as U+FFFD; a text cut inside an
// escape always ends in an unfinished one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/CharEscape.h"

namespace {

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

// The characters of a text and where each starts.
std::vector<char32_t> Decode(std::string_view text, std::vector<std::size_t>* starts = nullptr) {
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        if (starts)
            starts->push_back(pos);
        const std::size_t before = pos;
        chars.push_back(os::NextTextChar(text, pos));
        Require(pos > before && pos <= text.size() && pos - before == os::TextCharLength(text, before));
    }
    return chars;
}

std::string Encode(const std::vector<char32_t>& chars) {
    std::string out;
    for (const char32_t u : chars)
        os::AppendTextChar(out, u);
    return out;
}

void CheckText(std::string_view text) {
    std::vector<std::size_t> starts;
    const std::vector<char32_t> chars = Decode(text, &starts);
    starts.push_back(text.size());
    for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
        const std::size_t from = starts[c], to = starts[c + 1];
        const bool escape = os::TextEscapeAt(text, from) > 0;
        Require(escape == (to - from > 1));
        for (std::size_t i = from; i < to; ++i)
            Require(os::TextCharStart(text, i) == from);
        Require(os::TextEscapeBefore(text, to) == (escape ? to - from : 0));
        // Cut inside an escape, the text ends in an unfinished one.
        for (std::size_t i = from + 1; i < to; ++i)
            Require(os::EndsInUnfinishedEscape(text.substr(0, i)));
    }
    const std::string again = Encode(chars);
    Require(Decode(again) == chars);
    Require(Encode(Decode(again)) == again);
}

void CheckNumbers(const uint8_t* data, std::size_t size) {
    std::vector<char32_t> numbers;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        char32_t u = 0;
        std::memcpy(&u, data + i, 4);
        // Mostly numbers near the planes' ranges, now and then any at all.
        numbers.push_back((u & 0x80000000u) ? u : u % 0x110800u);
    }
    const std::string text = Encode(numbers);
    const std::vector<char32_t> back = Decode(text);
    Require(back.size() == numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        Require(back[i] == (os::IsCharacter(numbers[i]) ? numbers[i] : os::kReplacementChar));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckNumbers(data, size);
    return 0;
}
