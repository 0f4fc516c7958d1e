#include "core/AllocFault.h"
#include "core/Status.h"
#include "model/ObjStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "core/NamedAttrList.h"
#include "model/AuxNode.h"
#include "model/NodeFactory.h"
#include "model/LiteralWordHandle.h"
#include "model/PhraseNode.h"
#include "model/RootNode.h"
#include "model/TransUnitHandle.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}
// A node reference: status 0 and the identity.
void PutRef(Bytes& b, uint32_t identity) {
    Put16(b, 0);
    Put32(b, identity);
}
// A new node's identity, class and base part with all four links given.
void PutNodeStart(Bytes& b, uint32_t identity, uint8_t streamClass, uint16_t links) {
    PutRef(b, identity);
    b.push_back(streamClass);
    Put16(b, 0);
    Put16(b, links);
}
void PutEmptyValue(Bytes& b) {
    b.push_back(0);
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, 0);
}

Bytes Write(const CNodeHandle& node, int16_t* status = nullptr) {
    CMemorySink sink;
    CObjStream stream(sink);
    stream.WriteNode(node);
    if (status != nullptr) *status = stream.Status();
    return sink.Bytes();
}

CNodeHandle Read(const Bytes& bytes, int16_t* status = nullptr) {
    CMemorySink sink(bytes);
    CObjStream stream(sink);
    CNodeHandle node;
    stream.ReadNode(node);
    if (status != nullptr) *status = stream.Status();
    return node;
}

TEST(ObjStreamTest, SharedTypeSizes) {
    CMemorySink sink;
    CObjStream stream(sink);
    const struct {
        void (*write)(CObjStream&);
        size_t size;
    } cases[] = {
        {[](CObjStream& s) { s.WriteNode(CNodeHandle()); }, 6},
        {[](CObjStream& s) { s.WriteString(CStringDyn()); }, 2},
        {[](CObjStream& s) { s.WriteString("abcde"); }, 7},
        {[](CObjStream& s) { s.WriteAttrTable(CAttrTable()); }, 3},
        {[](CObjStream& s) {
             CAttrTable t;
             t.Set(0, CAttrValue(1));
             s.WriteAttrTable(t);
         },
         5 + 64 * 9},
        {[](CObjStream& s) { s.WriteAttrValue(CAttrValue(CStringDyn("ab"))); }, 11},
        {[](CObjStream& s) { s.WriteBitSet(CBitSet(64)); }, 5},
        {[](CObjStream& s) {
             CBitSet set(64);
             set.Set(3, true);
             s.WriteBitSet(set);
         },
         5 + 4 + 8},
    };
    size_t before = 0;
    for (const auto& c : cases) {
        c.write(stream);
        EXPECT_EQ(sink.Bytes().size() - before, c.size);
        before = sink.Bytes().size();
    }
    EXPECT_EQ(stream.Status(), 0);
    EXPECT_EQ(Bytes(sink.Bytes().begin(), sink.Bytes().begin() + 6), Bytes(6, 0));
}

TEST(ObjStreamTest, SharedTypesReadBack) {
    CMemorySink sink;
    CObjStream out(sink);
    CAttrTable table;
    table.Set(2, CAttrValue(CStringDyn("x\xE9")));
    table.Set(63, CAttrValue(-5));
    CBitSet set(64);
    set.Set(63, true);
    out.WriteString("caf\xE9");
    out.WriteAttrTable(table);
    out.WriteBitSet(set);
    out.WriteLong(0x01020304);

    CMemorySink in(sink.Bytes());
    CObjStream back(in);
    CStringDyn text;
    CAttrTable table2;
    CBitSet set2(8);
    back.ReadString(text);
    back.ReadAttrTable(table2);
    back.ReadBitSet(set2);
    EXPECT_EQ(back.ReadLong(), 0x01020304u);
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(Str(text), "caf\xE9");
    EXPECT_EQ(Str(table2.Get(2).ToText()), "x\xE9");
    EXPECT_EQ(table2.Get(63).Number(), -5);
    EXPECT_TRUE(set2.Test(63));
    EXPECT_FALSE(set2.Test(62));
    EXPECT_EQ(set2.BitCount(), 64);
    EXPECT_EQ(Bytes(sink.Bytes().end() - 4, sink.Bytes().end()), (Bytes{4, 3, 2, 1}));
}

TEST(ObjStreamTest, RootWithOneWordGoldenBytes) {
    CNodeHandle root = NewRootNode();
    root.AppendChild(NewWordNode(CNodeWord()));

    Bytes golden;
    PutNodeStart(golden, 1, 7, 1);
    PutRef(golden, 0);             // parent
    PutRef(golden, 0);             // next
    PutRef(golden, 0);             // previous
    PutNodeStart(golden, 2, 1, 0); // first child: the word, written in full
    PutRef(golden, 1);             // its parent: the root's identity alone
    PutRef(golden, 0);
    PutRef(golden, 0);
    PutRef(golden, 0);
    golden.push_back(0); // the word without candidates
    Put16(golden, 0);
    Put32(golden, 0); // registry: count, status
    Put16(golden, 0);
    Put16(golden, 0); // sentence attributes
    for (int i = 0; i < 32; ++i)
        PutEmptyValue(golden);

    int16_t status = -1;
    EXPECT_EQ(Write(root, &status), golden);
    EXPECT_EQ(status, 0);
    // Written from the child, the same tree starts with the child.
    const Bytes fromChild = Write(root.FirstChild());
    EXPECT_EQ(fromChild.size(), golden.size());
    EXPECT_EQ(fromChild[6], 1);

    CNodeHandle back = Read(golden, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(back.NodeType(), kNodeRoot);
    EXPECT_EQ(back.ChildCount(), 1);
    EXPECT_EQ(back.FirstChild().NodeType(), kNodeWord);
    EXPECT_TRUE(back.FirstChild().Parent() == back);
    back.Detach();
    root.Detach();
}

// A sentence with every node kind the stream carries, links shared among
// the tree, phrase referents and the root's registry.
CNodeHandle MakeSentence() {
    CNodeHandle root = NewRootNode();
    CNodeHandle word = NewWordNode(CNodeWord());
    CNodeHandle phrase = NewPhraseNode(100, word);
    CNodeHandle punct = NewPunctNode("-,");
    CNodeHandle string = NewStringNode("the dog");
    CNodeRef target;
    target.side = 1;
    punct.SetAttr(target, 1, CAttrValue(CStringDyn(";")));
    string.SetAttr(target, 3, CAttrValue(1016));
    phrase.SetAttr(target, 4, CAttrValue(1025));
    phrase.AddReferent(string);
    root.AppendChild(NewBoundaryNode(true));
    root.AppendChild(phrase);
    phrase.AppendChild(word);
    phrase.AppendChild(NewAuxNode(root, word, CAuxNode::kAuxiliary2));
    root.AppendChild(punct);
    root.AppendChild(string);
    root.AppendChild(NewBoundaryNode(false));
    root.SetSentenceAttr(0, CAttrValue(1008));
    return root;
}

// Writes the tree, reads it back whole and checks that writing what was read
// gives the same bytes; the reader's entry count is answered too.
CNodeHandle RoundTrip(const CNodeHandle& root, uint32_t* entries = nullptr) {
    int16_t status = -1;
    const Bytes bytes = Write(root, &status);
    EXPECT_EQ(status, 0);
    CMemorySink sink(bytes);
    CObjStream stream(sink);
    CNodeHandle back;
    stream.ReadNode(back);
    EXPECT_EQ(stream.Status(), 0);
    EXPECT_EQ(sink.Position(), bytes.size());
    EXPECT_EQ(Write(back), bytes) << "written again, the same bytes";
    if (entries != nullptr) *entries = stream.EntryCount();
    return back;
}

// The bytes of a tree, after checking that they read back into a tree
// that writes the same bytes again.
Bytes RoundTripBytes(const CNodeHandle& root) {
    const Bytes bytes = Write(root);
    CNodeHandle back = RoundTrip(root);
    EXPECT_FALSE(back.IsEmpty());
    back.Detach();
    return bytes;
}

TEST(ObjStreamTest, TreeRoundTripKeepsSharing) {
    CNodeHandle root = MakeSentence();
    uint32_t entries = 0;
    CNodeHandle back = RoundTrip(root, &entries);
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(entries, 8u);
    EXPECT_EQ(Str(back.DebugText()), Str(root.DebugText()));

    CNodeHandle phrase = back.Child(2);
    CNodeHandle word = phrase.FirstChild();
    CNodeHandle aux = phrase.Child(2);
    CNodeHandle string = back.Child(4);
    EXPECT_TRUE(phrase.GetPrimaryNode() == word);
    EXPECT_TRUE(static_cast<CPhraseNode*>(phrase.Node())->Group().Slot(1) == string);
    EXPECT_TRUE(aux.LinkedNode() == word);
    EXPECT_EQ(Str(back.Child(3).Text()), ";");
    EXPECT_EQ(back.Child(3).PunctType(), 44);
    EXPECT_EQ(Str(back.Child(1).DebugText()), "START");
    EXPECT_EQ(Str(back.Child(5).DebugText()), "END");
    CNodeRef target;
    target.side = 1;
    EXPECT_EQ(phrase.GetAttr(target, 4).Number(), 1025);
    EXPECT_EQ(string.GetAttr(target, 3).Number(), 1016);
    EXPECT_EQ(back.GetSentenceAttr(0).Number(), 1008);

    back.Detach();
    root.Detach();
}

TEST(ObjStreamTest, IdentityTableGrowsByHalves) {
    const struct {
        int nodes;
        uint32_t capacity;
    } cases[] = {{1, 400}, {400, 400}, {401, 600}, {601, 900}, {901, 1350}};
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        for (int i = 1; i < c.nodes; ++i)
            root.AppendChild(NewStringNode("w"));
        CMemorySink sink;
        CObjStream stream(sink);
        stream.WriteNode(root);
        EXPECT_EQ(stream.EntryCount(), static_cast<uint32_t>(c.nodes));
        EXPECT_EQ(stream.Capacity(), c.capacity) << c.nodes;
        root.Detach();
    }
}

// A word with a simple candidate (literal words on both sides) and a
// compound one of two parts, its first score raised; and a word whose only
// candidate is compound, which makes that one its primary.
CNodeWord WordWithCandidates() {
    CNodeWord word;
    word.SetLiteral("house", 1, 0, "casa", 1000, 1001);
    CNodeWord ice, cream;
    ice.SetLiteral("ice", 1, 0, "hielo", 1000, 1001);
    cream.SetLiteral("cream", 3, 0, "crema", 1000, 1001);
    CTransUnitHandle compound;
    compound.AppendCompound(ice);
    compound.AppendCompound(cream);
    word.AddPair(compound);
    word.RaiseScore(CNodeRef(), TAttrQuery(kTestPofS, 1, CAttrValue(int32_t(0))), 7);
    return word;
}

CNodeWord CompoundOnlyWord() {
    CNodeWord part;
    part.SetLiteral("r\xE9sum\xE9", 1, 0,
                    "curr\xED"
                    "culum",
                    1000, 1001);
    CTransUnitHandle compound;
    compound.AppendCompound(part);
    CNodeWord word;
    word.AddPair(compound);
    return word;
}

CNodeHandle MakeSentenceWithCandidates() {
    CNodeHandle root = NewRootNode();
    root.AppendChild(NewWordNode(WordWithCandidates()));
    root.AppendChild(NewWordNode(CompoundOnlyWord()));
    return root;
}

// A word whose candidates' literal words have every field set: features,
// named attributes, the three masks, the attribute table, the number and the
// language; the second candidate is excluded and the first scored.
CNodeWord WordWithFullLiterals() {
    CLiteralWordHandle source, target;
    source.SetLiteral("bank", 1, 0, 1000);
    target.SetLiteral("orilla", 1, 0, 1001);
    source.FeaturesRef().Set(5, true);
    source.AttributesRef().Add(CNamedAttr(CStringDyn("sense=river,shore")));
    source.AttributesRef().Add(CNamedAttr(CStringDyn("rare")));
    source.MorphMaskRef().SetByte(1, 0x21);
    target.MorphMask2Ref().SetByte(0, 0x04);
    target.MorphMask3Ref().SetByte(2, 0x80);
    target.AttrTableRef().Set(3, CAttrValue(CStringDyn("f")));
    target.SetShortValue(-2);
    CNodeWord word;
    word.AddPair(CTransUnitHandle(source, target));
    CLiteralWordHandle money;
    money.SetLiteral("banco", 3, 0, 1001);
    word.AddPair(CTransUnitHandle(source, money));
    CNodeRef targetSide;
    targetSide.side = 1;
    word.Disambiguate(targetSide, TAttrQuery(kTestPofS, 1, CAttrValue(int32_t(0))));
    word.RaiseScore(CNodeRef(), TAttrQuery(kTestPofS, 1, CAttrValue(int32_t(0))), -3);
    return word;
}

// The bytes of a tree holding every node kind, with a referent slot, a
// registry entry and attributes, and words whose candidates are simple and
// compound units with their literal words, as the stream has always written
// them (model/tests/data/every-node-kind.hex); reading them back and writing
// again gives the same bytes.
TEST(ObjStreamTest, EveryNodeKindKeepsItsBytes) {
    CNodeHandle root = MakeSentence();
    CNodeHandle number = NewNumberNode("21st", 1000);
    root.AppendChild(number);
    root.RegisterNode(number);
    root.AppendChild(NewWordNode(WordWithCandidates()));
    root.AppendChild(NewWordNode(CompoundOnlyWord()));
    const CNodeWord full = WordWithFullLiterals();
    ASSERT_EQ(full.CandidateCount(), 2u);
    EXPECT_FALSE(full.IsExcluded(0));
    EXPECT_TRUE(full.IsExcluded(1));
    root.AppendChild(NewWordNode(full));
    std::ifstream file(std::string(QZ_SOURCE_DIR) + "/model/tests/data/every-node-kind.hex");
    ASSERT_TRUE(file.good());
    std::string expected;
    for (char c; file.get(c);)
        if (std::isxdigit(static_cast<unsigned char>(c))) expected += c;
    auto hex = [](const Bytes& bytes) {
        std::string text;
        for (uint8_t b : bytes) {
            const char digits[] = "0123456789abcdef";
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    };
    const Bytes bytes = RoundTripBytes(root);
    EXPECT_EQ(hex(bytes), expected);
    root.Detach();
}


// What a word answers about its candidates, as one text to compare.
std::string Answers(const CNodeWord& word) {
    std::string text = std::to_string(word.CandidateCount()) + " p" +
                       std::to_string(word.Primary()) + " " + Str(word.DebugText()) + " [" +
                       Str(word.GetUnitText()) + "]";
    CNodeRef source, target;
    target.side = 1;
    for (uint32_t i = 0; i < word.CandidateCount(); ++i) {
        const CTransUnitHandle& unit = word.Candidate(i);
        text += " | s" + std::to_string(word.Score(i)) + " x" + std::to_string(word.IsExcluded(i)) +
                " c" + std::to_string(unit.IsCompound()) + " n" + std::to_string(unit.PartCount());
        for (const CNodeRef* ref : {&source, &target}) {
            const CLiteralWordHandle w = unit.GetWord(*ref);
            text += " " + Str(w.Text()) + "/" + Str(w.Root()) + "/" +
                    std::to_string(unit.GetPofS(*ref)) + "/" + std::to_string(w.Language()) + "/" +
                    Str(unit.FormText(*ref));
        }
    }
    return text;
}

TEST(ObjStreamTest, WordsWithCandidatesRoundTrip) {
    CNodeHandle root = MakeSentenceWithCandidates();
    CNodeHandle back = RoundTrip(root);
    ASSERT_FALSE(back.IsEmpty());

    struct Case {
        uint32_t candidates;
        uint16_t primary;
        bool compoundLast;
    };
    const Case cases[] = {{2, CNodeWord::kNoPrimary, true}, {1, 0, true}};
    CNodeHandle a = root.FirstChild();
    CNodeHandle b = back.FirstChild();
    for (const Case& c : cases) {
        ASSERT_FALSE(a.IsEmpty());
        ASSERT_FALSE(b.IsEmpty());
        const CNodeWord original = a.GetWord();
        const CNodeWord read = b.GetWord();
        EXPECT_EQ(read.CandidateCount(), c.candidates);
        EXPECT_EQ(read.Primary(), c.primary);
        EXPECT_EQ(read.Candidate(c.candidates - 1).IsCompound(), c.compoundLast);
        EXPECT_EQ(Answers(read), Answers(original));
        a = a.NextSibling();
        b = b.NextSibling();
    }
    EXPECT_EQ(root.FirstChild().GetWord().Score(0), 7);
    EXPECT_EQ(Str(back.FirstChild().GetWord().Candidate(0).GetWord(CNodeRef()).Text()), "house");
    root.Detach();
    back.Detach();
}

// Referent slots and registry entries that point back up the tree would keep
// it alive through a reference cycle: the reader refuses them (and the
// sanitizer build sees no leak).
TEST(ObjStreamTest, LinksBackUpTheTreeAreRefused) {
    // A lone phrase whose slot 0 names itself.
    Bytes selfSlot;
    PutNodeStart(selfSlot, 1, kStreamPhrase, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(selfSlot, 0);
    Put16(selfSlot, 0);
    Put16(selfSlot, 1);
    PutRef(selfSlot, 1);
    for (int i = 0; i < 2; ++i) {
        selfSlot.insert(selfSlot.end(), {0, 0, 0});       // empty attribute table
        selfSlot.insert(selfSlot.end(), {0, 0, 0, 0, 0}); // empty bit set
    }
    Put16(selfSlot, 0);
    ASSERT_EQ(selfSlot.size(), 63u);

    // A root whose registry names the root.
    Bytes selfRegistry;
    PutNodeStart(selfRegistry, 1, kStreamRoot, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(selfRegistry, 0);
    Put32(selfRegistry, 1);
    Put16(selfRegistry, 0);
    PutRef(selfRegistry, 1);
    Put16(selfRegistry, 0);
    for (int i = 0; i < CRootNode::kSentenceAttrs; ++i)
        PutEmptyValue(selfRegistry);

    // A phrase under a root whose slot names that root.
    Bytes parentSlot;
    PutNodeStart(parentSlot, 1, kStreamRoot, 1);
    PutRef(parentSlot, 0);
    PutRef(parentSlot, 0);
    PutRef(parentSlot, 0);
    PutNodeStart(parentSlot, 2, kStreamPhrase, 0); // first child
    PutRef(parentSlot, 1);                         // its parent
    for (int i = 0; i < 3; ++i)
        PutRef(parentSlot, 0);
    Put16(parentSlot, 0);
    Put16(parentSlot, 1);
    PutRef(parentSlot, 1);
    for (int i = 0; i < 2; ++i) {
        parentSlot.insert(parentSlot.end(), {0, 0, 0});
        parentSlot.insert(parentSlot.end(), {0, 0, 0, 0, 0});
    }
    Put16(parentSlot, 0);
    Put32(parentSlot, 0); // empty registry
    Put16(parentSlot, 0);
    Put16(parentSlot, 0);
    for (int i = 0; i < CRootNode::kSentenceAttrs; ++i)
        PutEmptyValue(parentSlot);

    for (const Bytes* bytes : {&selfSlot, &selfRegistry, &parentSlot}) {
        int16_t status = 0;
        EXPECT_TRUE(Read(*bytes, &status).IsEmpty());
        EXPECT_EQ(status, qzstatus::kDamaged);
    }

    // The same root with the phrase's slot empty reads.
    Bytes sound = parentSlot;
    const size_t slot = 6 + 1 + 4 + 3 * 6 + 6 + 1 + 4 + 4 * 6 + 4;
    sound.erase(sound.begin() + static_cast<long>(slot), sound.begin() + static_cast<long>(slot + 6));
    sound[slot - 2] = 0; // count 0
    int16_t status = 0;
    CNodeHandle root = Read(sound, &status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(root.IsEmpty());
    root.Detach();
}

// Reading with each allocation in turn failing (and every one after it):
// every such read stops with a status and gives no node; the sanitizer build
// checks that nothing read so far is left behind.
TEST(ObjStreamTest, ReadingSurvivesEveryFailedAllocation) {
    for (CNodeHandle tree : {MakeSentence(), MakeSentenceWithCandidates()}) {
        const Bytes bytes = Write(tree);
        tree.Detach();
        ASSERT_FALSE(bytes.empty());
        const long runs = qzfault::StepThroughAllocations([&](long n) {
            int16_t status = 0;
            CNodeHandle node = Read(bytes, &status);
            if (qzfault::AllocationFailed()) {
                EXPECT_EQ(status, qzstatus::kNoMemory) << n;
                EXPECT_TRUE(node.IsEmpty()) << n;
            } else {
                qzfault::ClearAllocationFault();
                EXPECT_EQ(status, 0);
                EXPECT_EQ(Write(node), bytes);
            }
            node.Detach();
        });
        EXPECT_GT(runs, 5);
    }
}

// Words nested in compound units: the writer counts the levels as the
// reader does, so that a tree too deep to be read back is refused when it
// is saved rather than written and lost at the next open.
TEST(ObjStreamTest, CompoundNestingTheReaderRefusesIsNotWritten) {
    const struct {
        int levels;
        int16_t status;
    } cases[] = {{1, 0}, {1000, 0}, {2100, qzstatus::kUnsupported}};
    for (const auto& c : cases) {
        CNodeWord word;
        word.SetLiteral("w", 1, 0, "p", 1000, 1001);
        for (int i = 0; i < c.levels; ++i) {
            CTransUnitHandle unit;
            unit.AppendCompound(word);
            CNodeWord outer;
            outer.AddPair(unit);
            word = outer;
        }
        CNodeHandle root = NewRootNode();
        root.AppendChild(NewWordNode(word));
        int16_t status = -1;
        const Bytes bytes = Write(root, &status);
        EXPECT_EQ(status, c.status) << c.levels;
        if (status == 0) {
            int16_t readStatus = -1;
            CNodeHandle back = Read(bytes, &readStatus);
            EXPECT_EQ(readStatus, 0) << c.levels;
            EXPECT_FALSE(back.IsEmpty()) << c.levels;
            back.Detach();
        }
        root.Detach();
    }
}

// A unit handle without a unit takes one byte; a word without a body three.
TEST(ObjStreamTest, EmptyUnitsAndWordsAreShort) {
    CMemorySink sink;
    CObjStream out(sink);
    out.WriteUnit(CTransUnitHandle());
    out.WriteWord(CNodeWord());
    out.WriteLiteral(CLiteralWordHandle());
    EXPECT_EQ(out.Status(), 0);
    EXPECT_EQ(sink.Bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0}));
}

// Every cut of a sound stream, and streams damaged on purpose, stop the
// reading with a status and give no node.
TEST(ObjStreamTest, DamagedStreamsAreRefused) {
    for (CNodeHandle root : {MakeSentence(), MakeSentenceWithCandidates()}) {
        const Bytes bytes = Write(root);
        root.Detach();
        ASSERT_FALSE(bytes.empty());
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            int16_t status = 0;
            CNodeHandle node = Read(Bytes(bytes.begin(), bytes.begin() + cut), &status);
            EXPECT_EQ(status, qzstatus::kDamaged) << cut;
            EXPECT_TRUE(node.IsEmpty()) << cut;
        }
    }

    Bytes unknownClass, numberClass, badCount, selfParent, wrongLinks, badKind, badString;
    PutNodeStart(unknownClass, 1, 9, 0);
    PutNodeStart(numberClass, 1, 6, 0);
    // A phrase claiming nine referents.
    PutNodeStart(badCount, 1, 2, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(badCount, 0);
    Put16(badCount, 0);
    Put16(badCount, 9);
    // A node that is its own parent and child.
    PutNodeStart(selfParent, 1, 0, 1);
    PutRef(selfParent, 1);
    PutRef(selfParent, 0);
    PutRef(selfParent, 0);
    PutRef(selfParent, 1);
    // A node with no children claiming two.
    PutNodeStart(wrongLinks, 1, 0, 2);
    for (int i = 0; i < 4; ++i)
        PutRef(wrongLinks, 0);
    // A punctuation node whose attribute value has kind 9.
    PutNodeStart(badKind, 1, 3, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(badKind, 0);
    Put16(badKind, 1);
    badKind.push_back(',');
    badKind.push_back(1);
    Put16(badKind, 0);
    Put16(badKind, 0);
    badKind.push_back(9);
    // A string node whose text holds a NUL.
    PutNodeStart(badString, 1, 4, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(badString, 0);
    Put16(badString, 2);
    badString.push_back('a');
    badString.push_back(0);
    badString.resize(badString.size() + 6, 0);

    // Words: a candidate of unit kind 3, and an exclusion flag without a
    // candidate.
    Bytes badUnit, unevenLists;
    for (Bytes* b : {&badUnit, &unevenLists}) {
        PutNodeStart(*b, 1, 1, 0);
        for (int i = 0; i < 4; ++i)
            PutRef(*b, 0);
        b->push_back(1);
        Put16(*b, 0);
        Put16(*b, 0);
    }
    Put32(badUnit, 1);
    Put16(badUnit, 0);
    badUnit.push_back(3);
    badUnit.resize(badUnit.size() + 40, 0);
    Put32(unevenLists, 0);
    Put16(unevenLists, 0);
    Put32(unevenLists, 1);
    Put16(unevenLists, 0);
    unevenLists.push_back(0);
    Put32(unevenLists, 0);
    Put16(unevenLists, 0);
    Put16(unevenLists, 0xFFFF);
    Put16(unevenLists, 0);

    const Bytes* damaged[] = {&unknownClass, &numberClass, &badCount, &selfParent, &wrongLinks,
                              &badKind,      &badString,   &badUnit,  &unevenLists};
    for (const Bytes* d : damaged) {
        int16_t status = 0;
        CNodeHandle node = Read(*d, &status);
        EXPECT_EQ(status, qzstatus::kDamaged) << (d - damaged[0]);
        EXPECT_TRUE(node.IsEmpty());
    }

    // A chain of nested nodes deeper than the stream allows.
    Bytes deep;
    for (uint32_t id = 1; id <= CObjStream::kMaxDepth + 1; ++id)
        PutNodeStart(deep, id, 0, 1); // each node's parent is the next one
    int16_t status = 0;
    EXPECT_TRUE(Read(deep, &status).IsEmpty());
    EXPECT_EQ(status, qzstatus::kDamaged);

    // Words nested in compound units deeper than the stream allows.
    Bytes nested;
    PutNodeStart(nested, 1, 1, 0);
    for (int i = 0; i < 4; ++i)
        PutRef(nested, 0);
    for (int level = 0; level < CObjStream::kMaxDepth; ++level) {
        nested.push_back(1); // a word with a body
        Put16(nested, 0);
        Put16(nested, 0);
        Put32(nested, 1); // one candidate
        Put16(nested, 0);
        nested.push_back(2); // compound
        Put16(nested, 0);
        nested.push_back(1);
        Put32(nested, 1); // one part
        Put16(nested, 0);
    }
    status = 0;
    EXPECT_TRUE(Read(nested, &status).IsEmpty());
    EXPECT_EQ(status, qzstatus::kDamaged);
}

} // namespace
