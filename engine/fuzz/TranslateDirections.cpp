// Translates arbitrary text in one of the twelve directions, with the
// engine loaded once from the build's program folder. The first byte picks
// the direction (its value modulo 12) and the unknown-word marker (bits 6
// and 7: none, "*", "[]"); the rest is the text, UTF-8 or Windows-1252. A
// translation that comes back empty, without an error, for a text with a
// letter or a digit is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Translator.h"

namespace {

constexpr qz::Direction kDirections[] = {
    {9, 10}, {10, 9}, {9, 12}, {12, 9}, {9, 7},  {7, 9},
    {9, 16}, {16, 9}, {9, 22}, {22, 9}, {7, 12}, {12, 7},
};
const char* const kMarkers[] = {"None", "*", "[]", "[]"};

// Longer texts only take longer; the engine refuses what its strings
// cannot hold with a status, which the tests cover.
constexpr size_t kLongest = 2000;

qz::Translator& Engine() {
    static std::unique_ptr<qz::Translator> translator = [] {
        const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
        auto opened = qz::Translator::Open(folder ? folder : QZ_PROGRAM_DIR);
        if (!opened.ok()) std::abort();
        return std::move(opened.value);
    }();
    return *translator;
}

bool HasLetterOrDigit(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kLongest) return 0;
    const qz::Direction direction = kDirections[data[0] % 12];
    qz::TranslateOptions options;
    options.options.emplace_back("Unfound Word Marker", kMarkers[data[0] >> 6]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto out = Engine().Translate(direction, text, options);
    // Plain ASCII letters and digits are words in every language here. The
    // engine's texts end at a NUL byte, as C strings do: only what comes
    // before one is translated.
    const std::string translated = text.substr(0, text.find('\0'));
    if (out.ok() && out.value.empty() && HasLetterOrDigit(translated)) __builtin_trap();
    return 0;
}
