#include "core/CmdLineBase.h"

#include <gtest/gtest.h>

namespace {

// A reader that keeps the arguments beginning with "-" and refuses the rest.
class CSwitchReader : public CCmdLineBase {
public:
    bool ParseArg(int argc, const char* const* argv, int& index) override {
        if (index >= argc || argv[index][0] != '-')
            return false;
        m_arguments.Add(CStringDyn(argv[index++]));
        return true;
    }
};

TEST(CmdLineBaseTest, BaseAcceptsAndTakesNothingWhileDerivedReadersTakeTheirs) {
    const char* argv[] = {"prog", "-a", "-b", "doc"};
    CCmdLineBase base;
    int index = 1;
    EXPECT_TRUE(base.ParseArg(4, argv, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(base.Flag(), 0);
    EXPECT_EQ(base.Arguments().GetCount(), 0u);

    CSwitchReader reader;
    CCmdLineBase& asBase = reader;
    while (asBase.ParseArg(4, argv, index)) {
    }
    EXPECT_EQ(index, 3);
    ASSERT_EQ(reader.Arguments().GetCount(), 2u);
    EXPECT_STREQ(reader.Arguments().GetAt(1).Data(), "-b");
}

} // namespace
