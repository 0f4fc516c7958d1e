// The tags that tell a word node, a literal word and a simple unit from the
// other kinds: the attribute tests trust them in place of the type
// information, so each must say exactly what the object's own type is, for
// objects made new, cloned and read back from an object stream.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

#include "TestNodes.h"
#include "model/CompoundUnit.h"
#include "model/DictWord.h"
#include "model/LiteralWord.h"
#include "model/NodeFactory.h"
#include "model/ObjStream.h"
#include "model/PlainWord.h"
#include "model/SimpleUnit.h"
#include "model/TransUnitHandle.h"
#include "model/WordNode.h"

namespace {

bool TagMatches(const CParseNode* node) {
    return node->IsWordNode() == (dynamic_cast<const CWordNode*>(node) != nullptr);
}

TEST(KindTags, OnlyAWordNodeSaysItIsOne) {
    CNodeHandle root = NewRootNode();
    CNodeWord word;
    word.SetLiteral("house", 1, 0, "casa", 0, 1);
    const std::vector<std::function<CNodeHandle()>> makers = {
        [] { return NewRootNode(); },
        [] { return NewBoundaryNode(true); },
        [] { return NewBoundaryNode(false); },
        [] { return NewStringNode("text"); },
        [] { return NewPhraseNode(kNodeFirstPhrase, CNodeHandle()); },
        [] { return NewPunctNode(","); },
        [&root] { return NewAuxNode(root, NewStringNode("owner"), 1); },
        [&word] { return NewWordNode(word); },
        [] { return NewWordNode(CNodeWord()); },
        [] { return NewNumberNode("42", 0); },
    };
    int words = 0;
    for (size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        const CNodeHandle node = makers[i]();
        ASSERT_FALSE(node.IsEmpty());
        EXPECT_TRUE(TagMatches(node.Node()));
        words += node.Node()->IsWordNode();

        // Read back from a stream, the node is made anew by its kind.
        CMemorySink sink;
        CObjStream out(sink);
        out.WriteNode(node);
        ASSERT_FALSE(out.Failed());
        CMemorySink in(sink.Bytes());
        CObjStream back(in);
        CNodeHandle read;
        back.ReadNode(read);
        ASSERT_FALSE(back.Failed());
        ASSERT_FALSE(read.IsEmpty());
        EXPECT_EQ(typeid(*read.Node()), typeid(*node.Node()));
        EXPECT_TRUE(TagMatches(read.Node()));
    }
    EXPECT_EQ(words, 2);
    // A node kind of the tests' own is no word node either.
    CTestNode test(kNodeWord, "word");
    EXPECT_FALSE(test.IsWordNode());
}

TEST(KindTags, OnlyALiteralWordSaysItIsOne) {
    // The base body has no clone.
    const struct {
        std::function<CWordBody*()> make;
        bool clones;
    } cases[] = {
        {[] { return new CWordBody; }, false},
        {[] { return new CPlainWord; }, true},
        {[] { return new CDictWord; }, true},
        {[] { return new CLiteralWord; }, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<CWordBody> body(cases[i].make());
        body->SetLiteral("word", 1, 0, 0);
        const bool literal = typeid(*body) == typeid(CLiteralWord);
        EXPECT_EQ(body->IsLiteral(), literal);
        std::unique_ptr<CWordBody> clone(body->Clone());
        ASSERT_EQ(clone != nullptr, cases[i].clones);
        if (clone == nullptr)
            continue;
        EXPECT_EQ(typeid(*clone), typeid(*body));
        EXPECT_EQ(clone->IsLiteral(), literal);
    }
    // Handles of literal words, made and read back, hold literal bodies.
    CLiteralWordHandle word;
    word.SetLiteral("word", 1, 0, 0);
    ASSERT_NE(word.Body(), nullptr);
    EXPECT_TRUE(word.Body()->IsLiteral());
    CMemorySink sink;
    CObjStream out(sink);
    out.WriteLiteral(word);
    CMemorySink in(sink.Bytes());
    CObjStream back(in);
    CLiteralWordHandle read;
    back.ReadLiteral(read);
    ASSERT_FALSE(back.Failed());
    ASSERT_NE(read.Body(), nullptr);
    EXPECT_TRUE(read.Body()->IsLiteral());
}

TEST(KindTags, OnlyASimpleUnitSaysItIsOne) {
    CLiteralWordHandle source;
    source.SetLiteral("house", 1, 0, 0);
    CLiteralWordHandle target;
    target.SetLiteral("casa", 1, 0, 1);
    // An empty handle has no clone.
    const struct {
        std::function<CTransUnit*()> make;
        bool clones;
    } units[] = {
        {[] { return new CSimpleUnit; }, true},
        {[&] { return new CSimpleUnit(source, target); }, true},
        {[] { return new CCompoundUnit; }, true},
        {[] { return new CTransUnitHandle; }, false},
    };
    for (size_t i = 0; i < std::size(units); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<CTransUnit> unit(units[i].make());
        const bool simple = typeid(*unit) == typeid(CSimpleUnit);
        EXPECT_EQ(unit->IsSimple(), simple);
        std::unique_ptr<CTransUnit> clone(unit->Clone());
        ASSERT_EQ(clone != nullptr, units[i].clones);
        if (clone == nullptr)
            continue;
        EXPECT_EQ(typeid(*clone), typeid(*unit));
        EXPECT_EQ(clone->IsSimple(), simple);
    }
    // The bodies of unit handles, made, copied on write and read back.
    const struct {
        bool compound;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compound);
        CTransUnitHandle unit;
        if (c.compound)
            unit.AppendCompound(CNodeWord());
        else
            unit.SetLiteral("house", 1, 0, "casa", 0, 1);
        ASSERT_NE(unit.Body(), nullptr);
        EXPECT_EQ(unit.Body()->IsSimple(), !c.compound);
        CTransUnitHandle shared = unit;
        shared.SetAttr(CNodeRef(), 20, CAttrValue(int32_t(1)));
        ASSERT_NE(shared.Body(), nullptr);
        EXPECT_EQ(shared.Body()->IsSimple(), !c.compound);

        CMemorySink sink;
        CObjStream out(sink);
        out.WriteUnit(unit);
        CMemorySink in(sink.Bytes());
        CObjStream back(in);
        CTransUnitHandle read;
        back.ReadUnit(read);
        ASSERT_FALSE(back.Failed());
        ASSERT_NE(read.Body(), nullptr);
        EXPECT_EQ(typeid(*read.Body()), typeid(*unit.Body()));
        EXPECT_EQ(read.Body()->IsSimple(), !c.compound);
    }
}

}  // namespace
