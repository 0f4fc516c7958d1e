#pragma once
// Helpers shared by the rule-language tests.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/OutputMessage.h"
#include "core/StringDyn.h"
#include "core/StringTable.h"
#include "rules/PatternPath.h"
#include "rules/TupleSet.h"

#include <gtest/gtest.h>

// Collects the texts passed to OutputMessage while it lives.
class MessageCapture {
public:
    MessageCapture() : m_old(MessageOutputHook) {
        Messages().clear();
        MessageOutputHook = [](const char* text) { Messages().push_back(text); };
    }
    ~MessageCapture() { MessageOutputHook = m_old; }
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    TMessageOutputHook m_old;
};

inline std::string Text(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

// The program's string resources (the part-of-speech names and the parser's
// position texts come from there).
class ResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(ResourceStringTable().Load(CStringDyn(QZ_PROGRAM_DIR "/KELDA.MNU")));
    }
    static void TearDownTestSuite() { ResourceStringTable().Close(); }
};

// A pattern path from its steps, e.g. Path({1, 2}).
inline CPatternPath Path(std::initializer_list<uint8_t> steps) {
    CPatternPath path;
    bool first = true;
    for (uint8_t s : steps) {
        if (first)
            path.Reset(s);
        else
            path.Append(s);
        first = false;
    }
    return path;
}

inline CTupleSet Set(std::initializer_list<CTuple> tuples) {
    CTupleSet set;
    for (const CTuple& t : tuples) set.Append(t);
    return set;
}
