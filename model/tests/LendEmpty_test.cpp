// A body that does not hold a field lends an empty object of its kind: what
// a caller writes through it reaches no word, the next caller finds it empty
// again, and engines on several threads never share the lent object.

#include "model/WordBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Bytes(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// The base body answers every reference with a lent empty object.
class CBareBody : public CWordBody {};

TEST(LendEmpty, WhatOneCallerWritesTheNextDoesNotFind) {
    struct Case {
        const char* field;
        void (*write)(CWordBody&);
        bool (*empty)(CWordBody&);
    } cases[] = {
        {"text", [](CWordBody& b) { b.TextRef() = CStringDyn("written"); },
         [](CWordBody& b) { return b.TextRef().IsEmpty(); }},
        {"root", [](CWordBody& b) { b.RootRef() = CStringDyn("root"); },
         [](CWordBody& b) { return b.RootRef().IsEmpty(); }},
        {"form code", [](CWordBody& b) { b.FormCodeRef() = 7; },
         [](CWordBody& b) { return b.FormCodeRef() == 0; }},
        {"part of speech", [](CWordBody& b) { b.PofSRef() = 3; },
         [](CWordBody& b) { return b.PofSRef() == 0; }},
        {"attribute table", [](CWordBody& b) { b.AttrTableRef().Set(2, CAttrValue(int32_t{5})); },
         [](CWordBody& b) { return b.AttrTableRef().IsNull(); }},
        {"morphology mask", [](CWordBody& b) { b.MorphMaskRef().Set(4, true); },
         [](CWordBody& b) { return !b.MorphMaskRef().Test(4); }},
    };
    CBareBody body;
    CBareBody other;
    for (const Case& c : cases) {
        c.write(body);
        EXPECT_TRUE(c.empty(body)) << c.field;
        c.write(other);
        EXPECT_TRUE(c.empty(body)) << c.field << " lent by another body";
    }
}

// Threads lend the objects of the same kinds at once and write their own
// values through them: each finds the object empty when it is lent and
// keeps what it wrote until it lends again, whatever the others do.
TEST(LendEmpty, EachThreadWritesAnEmptyObjectOfItsOwn) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            CBareBody body;
            const std::string mine = "thread " + std::to_string(t);
            for (int i = 0; i < 3000; ++i) {
                CStringDyn& text = body.TextRef();
                if (!text.IsEmpty()) ++wrong[t];
                text = CStringDyn(mine.c_str());
                uint8_t& code = body.FormCodeRef();
                if (code != 0) ++wrong[t];
                code = static_cast<uint8_t>(t + 1);
                CAttrTable& table = body.AttrTableRef();
                if (!table.IsNull()) ++wrong[t];
                table.Set(1, CAttrValue(static_cast<int32_t>(t)));
                if (Bytes(text) != mine || code != t + 1) ++wrong[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < wrong.size(); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

} // namespace
