// The complement of option-file lines: every byte of a line, whatever its
// value, and back again.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigLine.h"

namespace {

std::string Bytes(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

TEST(ConfigLineTest, InvertingComplementsEveryByteAndInvertingAgainGivesTheLineBack) {
    const std::string cases[] = {
        "OPTION_USER200",
        "INITIALS:\xFF",                  // the last byte complements to NUL
        "\xFF\xFF" "ab",                  // NUL at the start
        "x\xFFy\xF2z\xF5",                // NUL, CR and LF inside
        "caf\xE9 Stra\xDF" "e",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        CStringDyn line = CStringDyn::FromBytes(text.data(), text.size());
        ASSERT_EQ(Bytes(line), text);
        CStringDyn shared = line; // a copy sharing the block keeps its bytes
        InvertConfigLine(true, line);
        ASSERT_EQ(line.Length(), text.size());
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(line.c_str()[i]),
                      static_cast<unsigned char>(~static_cast<unsigned char>(text[i])))
                << i;
        EXPECT_EQ(Bytes(shared), text);
        InvertConfigLine(true, line);
        EXPECT_EQ(Bytes(line), text);
        InvertConfigLine(false, line);
        EXPECT_EQ(Bytes(line), text);
    }
}

} // namespace
