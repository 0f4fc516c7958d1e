/*
 * Checks how handles build, change and walk a parse tree, and how paths and references reach nodes
 * in it. Most tests start from one small sentence tree, change it through a handle and compare the
 * names of the children, which shows order and membership at once. The test nodes count
 * themselves, and after each test that count must be back at zero, so handles and links have to
 * let go of their nodes. The later tests build on the earlier rules: a path is resolved step by
 * step, and a reference is a path plus a choice of what to ask at its end.
 */
#include "model/NodeHandle.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestNodes.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeWord.h"
#include "model/RootNode.h"
#include "model/WordAnalyzerRef.h"

namespace {

class NodeHandleTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so its local handles are gone by then and a node
    // still alive is held by a link or a cycle.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

// root
//   w1
//   np (phrase 100, primary n1)
//     n1
//     pp (phrase 101, primary p2)
//       p1 (52)
//       p2
//   w2
struct Sentence {
    // The primaries n1 and p2 are made before their phrases because MakePhrase takes them as
    // arguments. Being a primary does not make a node a child, so both are appended as well.
    Sentence() {
        root = MakeRoot();
        w1 = MakeNode(50, "w1");
        n1 = MakeNode(50, "n1");
        np = MakePhrase(100, "np", n1);
        p1 = MakeNode(52, "p1");
        p2 = MakeNode(50, "p2");
        pp = MakePhrase(101, "pp", p2);
        w2 = MakeNode(50, "w2");
        root.AppendChild(w1);
        root.AppendChild(np);
        root.AppendChild(w2);
        np.AppendChild(n1);
        np.AppendChild(pp);
        pp.AppendChild(p1);
        pp.AppendChild(p2);
    }
    // Looks a node up by its text, so the case tables can use names. The root is matched by the
    // name "root" instead of its text, and an unknown name gives an empty handle.
    CNodeHandle Named(const std::string& name) const {
        for (const CNodeHandle* n : {&w1, &np, &n1, &pp, &p1, &p2, &w2})
            if (name == n->Text().Data())
                return *n;
        return name == "root" ? root : CNodeHandle();
    }
    // These handles hold each node for as long as the sentence lives, so a node that a test
    // unlinks stays usable.
    CNodeHandle root, w1, np, n1, pp, p1, p2, w2;
};

TEST_F(NodeHandleTest, BuildsAndFreesAWholeTree) {
    {
        Sentence s;
        EXPECT_EQ(ChildNames(s.root), "w1,np,w2");
        EXPECT_EQ(ChildNames(s.np), "n1,pp");
        EXPECT_EQ(ChildNames(s.pp), "p1,p2");
        EXPECT_EQ(s.root.ChildCount(), 3);
        // The tree has eight nodes, but the root is not a CTestNode and is not counted.
        EXPECT_EQ(CTestNode::Alive(), 7);
    }
    EXPECT_EQ(CTestNode::Alive(), 0);

    // Only the root handle kept while building: the rest is held by the tree.
    CNodeHandle root = MakeRoot();
    for (int i = 0; i < 3; ++i) {
        CNodeHandle phrase = MakePhrase(100, "p");
        root.AppendChild(phrase);
        for (int j = 0; j < 3; ++j)
            phrase.AppendChild(MakeNode(50, "w"));
    }
    // Three phrases and nine words, with the root again left out. Releasing the root handle below
    // has to free them all, and the check after the test confirms it.
    EXPECT_EQ(CTestNode::Alive(), 12);
    root.Release();
    EXPECT_TRUE(root.IsEmpty());
}

TEST_F(NodeHandleTest, AChildHeldElsewhereSurvivesItsTree) {
    CNodeHandle kept;
    {
        Sentence s;
        kept = s.np;
    }
    EXPECT_EQ(CTestNode::Alive(), 5) << "np, n1, pp and its two children remain";
    // The parent and siblings are no longer linked to this node, so its links must have been
    // cleared when the tree went; otherwise they would lead to freed nodes. Its own subtree stays
    // whole.
    EXPECT_TRUE(kept.Parent().IsEmpty());
    EXPECT_TRUE(kept.PrevSibling().IsEmpty());
    EXPECT_TRUE(kept.NextSibling().IsEmpty());
    EXPECT_EQ(ChildNames(kept), "n1,pp");
    kept.Release();
}

// A node with more holders than 16 bits can count (a long sentence's root is
// held by every child and every registry entry) stays alive until the last
// holder lets go; a node whose child count is full takes no more children.
TEST_F(NodeHandleTest, CountsBeyondSixteenBits) {
    {
        CNodeHandle node = MakeNode(50, "w");
        // 70000 copies and the first handle make 70001, above the 65535 that 16 bits can hold. A
        // count that wrapped would free the node while most holders still had it.
        std::vector<CNodeHandle> holders(70000, node);
        EXPECT_EQ(node.Node()->ReferenceCount(), 70001u);
        holders.clear();
        EXPECT_EQ(node.Node()->ReferenceCount(), 1u);
        EXPECT_EQ(CTestNode::Alive(), 1);
    }
    EXPECT_EQ(CTestNode::Alive(), 0);

    CNodeHandle parent = MakePhrase(100, "p");
    for (uint32_t i = 0; i < CParseNode::kMaxChildren; ++i)
        parent.PrependChild(MakeNode(50, "w"));
    ASSERT_EQ(parent.ChildCount(), CParseNode::kMaxChildren);
    CNodeHandle extra = MakeNode(50, "x");
    // Three ways of linking are tried on the full node, at the end, after a child and at the
    // front. Each is refused, and the extra node is left without a parent.
    parent.AppendChild(extra);
    parent.LastChild().InsertAfter(extra);
    parent.PrependChild(extra);
    EXPECT_EQ(parent.ChildCount(), CParseNode::kMaxChildren);
    EXPECT_TRUE(extra.Parent().IsEmpty());
    // A child moved within the full node is not refused.
    CNodeHandle first = parent.FirstChild();
    // The limit applies to the count after the move. This child is already one of the node's own,
    // so the count does not grow.
    parent.LastChild().InsertAfter(first);
    EXPECT_EQ(parent.LastChild(), first);
    EXPECT_EQ(parent.ChildCount(), CParseNode::kMaxChildren);
    extra.Release();
    parent.Release();
}

TEST_F(NodeHandleTest, Navigation) {
    Sentence s;
    // Children are numbered from 1, and 0 also gives the first one. ChildIndex uses the same
    // numbers and answers 0 for a node without a parent.
    EXPECT_TRUE(s.root.Child(0) == s.w1);
    EXPECT_TRUE(s.root.Child(1) == s.w1);
    EXPECT_TRUE(s.root.Child(3) == s.w2);
    EXPECT_TRUE(s.root.Child(4).IsEmpty());
    EXPECT_TRUE(s.root.LastChild() == s.w2);
    EXPECT_TRUE(s.w1.LastChild().IsEmpty());
    EXPECT_TRUE(s.p2.Root() == s.root);
    EXPECT_TRUE(s.root.Root() == s.root);
    EXPECT_EQ(s.p2.Depth(), 3);
    EXPECT_EQ(s.root.Depth(), 0);
    EXPECT_EQ(s.p2.ChildIndex(), 2);
    EXPECT_EQ(s.root.ChildIndex(), 0);
    // One child number for each level below the root: np is the second child, pp the second in np
    // and p2 the second in pp. The root itself has no number and gives an empty text.
    EXPECT_STREQ(s.p2.PositionText().Data(), "2.2.2");
    EXPECT_STREQ(s.np.PositionText().Data(), "2");
    EXPECT_STREQ(s.root.PositionText().Data(), "");

    CNodeHandle h;
    h.StepNext(s.w1);
    EXPECT_TRUE(h == s.np);
    h.StepNext(s.w2);
    EXPECT_TRUE(h.IsEmpty());
}

TEST_F(NodeHandleTest, UnlinkAndMove) {
    Sentence s;
    CNodeHandle parent = MakeNode(60, "x");
    CNodeHandle only = MakeNode(50, "only");
    parent.AppendChild(only);
    only.Unlink();
    EXPECT_TRUE(parent.FirstChild().IsEmpty());
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_TRUE(only.Parent().IsEmpty());

    // Moving a node with a parent into a node without children.
    parent.AppendChild(s.n1);
    EXPECT_EQ(ChildNames(s.np), "pp");
    EXPECT_EQ(ChildNames(parent), "n1");

    // InsertAfter on a top node links nothing but detaches the node.
    only.InsertAfter(s.p1);
    EXPECT_EQ(ChildNames(s.pp), "p2");
    EXPECT_TRUE(s.p1.Parent().IsEmpty());
    EXPECT_TRUE(only.NextSibling().IsEmpty());

    // The argument is the node that moves and the handle is the place. From w1,np,w2 the three
    // calls give w1,np,p1,w2, then only,w1,np,p1,w2, then the same with x at the end.
    s.w2.InsertBefore(s.p1);
    s.w1.InsertBefore(only);
    s.w2.InsertAfter(parent);
    EXPECT_EQ(ChildNames(s.root), "only,w1,np,p1,w2,x");
    // Each call puts its node in front, so w2 has to go first for the order w1,w2,p2. Both leave
    // the root as they move, with no Unlink needed.
    s.pp.PrependChild(s.w2);
    s.pp.PrependChild(s.w1);
    EXPECT_EQ(ChildNames(s.pp), "w1,w2,p2");
    EXPECT_EQ(ChildNames(s.root), "only,np,p1,x");
    s.w1.Unlink(); // first child
    s.p2.Unlink(); // last child
    EXPECT_EQ(ChildNames(s.pp), "w2");
    s.root.Unlink(); // no parent: unchanged
    EXPECT_EQ(ChildNames(s.root), "only,np,p1,x");
}

struct CycleCase {
    const char* name;
    const char* host;
    const char* moved;
    int operation; // 0 PrependChild, 1 AppendChild, 2 InsertAfter, 3 InsertBefore
};

// A link that would close a ring is refused, since walks up to the root would not end and the
// nodes would keep each other alive.
TEST_F(NodeHandleTest, RefusesToLinkANodeUnderItselfOrItsDescendants) {
    const CycleCase cases[] = {
        {"under itself", "np", "np", 1},
        {"under its child", "pp", "np", 0},
        {"under its grandchild", "p2", "np", 1},
        {"beside its grandchild", "p1", "np", 2},
        {"before its child", "n1", "np", 3},
        {"root under a word", "p2", "root", 1},
        {"after itself", "w1", "w1", 2},
    };
    for (const auto& c : cases) {
        // A new tree for each case, so that a link wrongly made in one cannot affect the next.
        Sentence s;
        const CNodeHandle host = s.Named(c.host);
        const CNodeHandle moved = s.Named(c.moved);
        CNodeHandle h = host;
        if (c.operation == 0)
            h.PrependChild(moved);
        else if (c.operation == 1)
            h.AppendChild(moved);
        else if (c.operation == 2)
            h.InsertAfter(moved);
        else
            h.InsertBefore(moved);
        // The refusal has to come before the moved node is taken from its old place. Otherwise np
        // would be missing from the root here even though no ring was made.
        EXPECT_EQ(ChildNames(s.root), "w1,np,w2") << c.name;
        EXPECT_EQ(ChildNames(s.np), "n1,pp") << c.name;
        EXPECT_EQ(ChildNames(s.pp), "p1,p2") << c.name;
        EXPECT_TRUE(s.root.Parent().IsEmpty()) << c.name;
    }
}

TEST_F(NodeHandleTest, DetachTellsEveryFormerAncestor) {
    Sentence s;
    // Plain pointers are enough because s holds both phrases throughout; the cast gives access to
    // the call counter and the group.
    auto* pp = static_cast<CTestPhrase*>(s.pp.Node());
    auto* np = static_cast<CTestPhrase*>(s.np.Node());
    s.p2.Detach();
    EXPECT_EQ(pp->removeReferentCalls, 1);
    // np is not the parent of p2 but the parent of its parent, and it is told too, since a phrase
    // further up may also refer to the node.
    EXPECT_EQ(np->removeReferentCalls, 1);
    EXPECT_TRUE(pp->Group().Slot(0).IsEmpty()) << "the phrase forgot its primary";
    EXPECT_EQ(ChildNames(s.pp), "p1");

    // Linking a node that has a parent detaches it too.
    s.w2.AppendChild(s.n1);
    // The second call for np, after the one for p2. Appending n1 elsewhere detaches it from np
    // first, so np forgets its primary in the same way.
    EXPECT_EQ(np->removeReferentCalls, 2);
    EXPECT_TRUE(np->Group().Slot(0).IsEmpty());
}

struct ResolveCase {
    const char* from;
    std::vector<std::array<int, 3>> steps; // kind, type, number
    const char* to;                        // "" for an empty result
};

TEST_F(NodeHandleTest, ResolvesPaths) {
    // As the cases show, kind 1 takes a child by number, 2 a child by type, 3 the parent, 4 a node
    // of the given type above, and 5 a child by type with the primary as fallback. Kind 9 is
    // unknown and gives nothing. A path without steps stays where it is, and once a step fails the
    // rest cannot recover: child 9 followed by a parent step is still empty.
    const ResolveCase cases[] = {
        {"w1", {}, "w1"},
        {"root", {{1, 0, 2}}, "np"},
        {"root", {{1, 0, 0}}, "w1"},
        {"root", {{1, 0, 9}}, ""},
        {"root", {{1, 0, 2}, {1, 0, 2}, {1, 0, 1}}, "p1"},
        {"root", {{1, 0, 9}, {3, 0, 0}}, ""},
        {"pp", {{2, 52, 0}}, "p1"},
        {"pp", {{2, 55, 0}}, ""},
        {"p1", {{3, 0, 0}, {3, 0, 0}}, "np"},
        {"w1", {{3, 0, 0}}, "root"},
        {"w1", {{4, 100, 0}}, ""},
        {"n1", {{4, 100, 0}}, "np"},
        {"np", {{5, 52, 0}}, ""},         // no child of type 52; primary n1 has none either
        {"root", {{1, 0, 2}, {5, 50, 0}}, "n1"},
        {"pp", {{5, 50, 0}}, "p2"},
        {"w1", {{9, 0, 0}}, ""},
    };
    Sentence s;
    for (const auto& c : cases) {
        CNodePath path;
        for (const auto& step : c.steps)
            path.Append(step[0], uint8_t(step[1]), uint8_t(step[2]));
        const CNodeHandle result = s.Named(c.from).Resolve(path);
        // The root is recognised by comparing handles, as its text is not the name that the table
        // uses.
        const std::string name = result.IsEmpty()                 ? ""
                                 : result == s.root ? "root"
                                                    : result.Text().Data();
        EXPECT_EQ(name, c.to) << c.from << " " << path.ToText().Data();
    }

    // The primary chain: a phrase without children of the type asks its primary.
    CNodeHandle outer = MakePhrase(102, "outer", s.pp);
    CNodePath path;
    path.Append(CNodePath::kStepPrimaryChild, 52, 0);
    // The outer phrase has no children, so the step passes to its primary pp, whose child p1 has
    // type 52.
    EXPECT_TRUE(outer.Resolve(path) == s.p1);
    // A phrase that is its own primary does not loop for ever.
    CNodeHandle loop = MakePhrase(103, "loop");
    loop.SetPrimaryNode(loop);
    EXPECT_TRUE(loop.Resolve(path).IsEmpty());
    // Takes the phrase's link to itself away before the handle goes, so that the node cannot keep
    // itself alive past the check after the test.
    loop.SetPrimaryNode(CNodeHandle());
}

struct PathCase {
    const char* from;
    const char* to;
    const char* text;
};

TEST_F(NodeHandleTest, PathToClimbsAndDescends) {
    // The path climbs to the nearest node above both, then goes down by child number. From p1 to
    // w2 that is three parents, pp, np and the root, and then child 3. When the target lies above
    // the start only parents remain, and when it lies below only numbers.
    const PathCase cases[] = {
        {"w1", "w1", ""},
        {"w1", "np", "CurNode.Parent.2"},
        {"p1", "np", "CurNode.Parent.Parent"},
        {"root", "p2", "CurNode.2.2.2"},
        {"p1", "w2", "CurNode.Parent.Parent.Parent.3"},
        {"w2", "p1", "CurNode.Parent.2.2.1"},
        {"n1", "p2", "CurNode.Parent.2.2"},
    };
    Sentence s;
    for (const auto& c : cases) {
        const CNodeHandle from = s.Named(c.from);
        const CNodeHandle to = s.Named(c.to);
        const CNodePath path = from.PathTo(to);
        EXPECT_STREQ(path.ToText().Data(), c.text) << c.from << " -> " << c.to;
        // The text alone would not prove the steps, so the path is also followed back to its
        // target.
        EXPECT_TRUE(from.Resolve(path) == to) << c.from << " -> " << c.to;
    }
    // An empty target gives a path without steps. Resolved, that leads to w1 itself and not to an
    // empty handle, so a caller cannot tell a missing target from the path.
    EXPECT_EQ(s.w1.PathTo(CNodeHandle()).Count(), 0);
}

TEST_F(NodeHandleTest, ForwardersResolveTheReference) {
    Sentence s;
    CNodeRef ref;
    ref.path.Append(CNodePath::kStepChild, 0, 2);
    ref.path.Append(CNodePath::kStepChild, 0, 1);
    // The path goes to the root's second child and that node's first, so the value lands on n1.
    // Reading it there with a default reference shows that it was not stored on the root.
    s.root.SetAttr(ref, 0, CAttrValue(CStringDyn("casa")));
    EXPECT_STREQ(s.n1.GetAttr(CNodeRef(), 0).ToText().Data(), "casa");
    EXPECT_STREQ(s.root.GetAttr(ref, 0).ToText().Data(), "casa");
    const TAttrQuery query(150, 0, CAttrValue(CStringDyn("casa")));
    EXPECT_TRUE(s.root.TestAll(ref, query));

    CNodeRef target = ref;
    target.side = 1;
    // The value was set for the default side, and the other side of the same node does not show
    // it.
    EXPECT_EQ(s.root.GetAttr(target, 0).Kind(), CAttrValue::kEmpty);

    CNodeRef nowhere;
    nowhere.path.Append(CNodePath::kStepChild, 0, 9);
    EXPECT_EQ(s.root.GetAttr(nowhere, 0).Kind(), CAttrValue::kEmpty);
    EXPECT_FALSE(s.root.TestAll(nowhere, query));
    s.root.SetAttr(nowhere, 0, CAttrValue(1)); // reaches nothing: no effect

    // The phrase answers through its group: selector 1 goes to the primary.
    CNodeRef primary;
    primary.selector = CNodeRef::kSelectPrimary;
    EXPECT_STREQ(s.np.GetAttr(primary, 0).ToText().Data(), "casa");
    // Reached by a path, the phrase hands its primary the reference without
    // the path, which would otherwise lead on from the primary to nothing.
    CNodeRef toPhrasePrimary = primary;
    toPhrasePrimary.path.Append(CNodePath::kStepChild, 0, 2);
    EXPECT_STREQ(s.root.GetAttr(toPhrasePrimary, 0).ToText().Data(), "casa");
    EXPECT_TRUE(s.root.TestAll(toPhrasePrimary, query));
}

TEST_F(NodeHandleTest, AgreementByPersonAndNumberAttributes) {
    Sentence s;
    const CNodeRef self;
    const CAttrValue yes(1008);
    EXPECT_FALSE(s.w1.AgreedBy(s.w2, 66, 0));
    s.w1.SetAttr(self, 36, yes);
    s.w2.SetAttr(self, 37, yes);
    // The attributes are compared one with its like: w1 has 1008 in 36 and w2 has it in 37, so
    // there is no agreement until w2 has it in 36 too.
    EXPECT_FALSE(s.w1.AgreedBy(s.w2, 66, 0));
    s.w2.SetAttr(self, 36, yes);
    EXPECT_TRUE(s.w1.AgreedBy(s.w2, 66, 0));
    // Spoils the agreement in attribute 36, so that the next answer rests on 39 alone. One shared
    // attribute with the value 1008 is enough.
    s.w1.SetAttr(self, 36, CAttrValue(1009));
    s.w1.SetAttr(self, 39, yes);
    s.w2.SetAttr(self, 39, yes);
    EXPECT_TRUE(s.w1.AgreedBy(s.w2, 66, 0));
    EXPECT_FALSE(s.w1.AgreedBy(CNodeHandle(), 66, 0));
    // Other categories ask the node.
    EXPECT_TRUE(s.w1.AgreedBy(s.np, 100, 0));
    // For these categories np answers by its own type, 100, and the type 50 of w1 does not help.
    EXPECT_FALSE(s.w1.AgreedBy(s.np, 50, 0));
}

// The links a walk moves along are the nodes Parent() and the others hand
// out, for every node of a tree and for a handle without a node.
TEST_F(NodeHandleTest, LinksAreTheNavigationsNodes) {
    Sentence s;
    for (const CNodeHandle* n : {&s.root, &s.w1, &s.np, &s.n1, &s.pp, &s.p1, &s.p2, &s.w2}) {
        // Names the node in a failure message, since the comparisons below read the same for each
        // of the eight.
        SCOPED_TRACE(n->Text().Data());
        EXPECT_TRUE(n->ParentLink() == n->Parent());
        EXPECT_TRUE(n->PrevLink() == n->PrevSibling());
        EXPECT_TRUE(n->NextLink() == n->NextSibling());
        EXPECT_TRUE(n->FirstChildLink() == n->FirstChild());
    }
    const CNodeHandle empty;
    EXPECT_TRUE(empty.ParentLink().IsEmpty());
    EXPECT_TRUE(empty.PrevLink().IsEmpty());
    EXPECT_TRUE(empty.NextLink().IsEmpty());
    EXPECT_TRUE(empty.FirstChildLink().IsEmpty());
}

// A handle without a node can be used like any other: questions give empty, zero or false, and
// calls that would change something have no effect. Callers rely on this to chain steps such as
// Parent() without checking each result.
TEST_F(NodeHandleTest, AnEmptyHandleAnswersNeutralValues) {
    const CNodeHandle empty;
    const CNodeRef ref;
    const TAttrQuery query(144, 1, CAttrValue());
    const CWordAnalyzerRef analyzer;
    EXPECT_TRUE(empty == CNodeHandle());
    EXPECT_TRUE(empty.Parent().IsEmpty());
    EXPECT_TRUE(empty.FirstChild().IsEmpty());
    EXPECT_TRUE(empty.LastChild().IsEmpty());
    EXPECT_TRUE(empty.Child(1).IsEmpty());
    EXPECT_TRUE(empty.Root().IsEmpty());
    EXPECT_EQ(empty.Depth(), 0);
    EXPECT_EQ(empty.ChildIndex(), 0);
    EXPECT_EQ(empty.ChildCount(), 0);
    EXPECT_STREQ(empty.PositionText().Data(), "");
    EXPECT_EQ(empty.NodeType(), 0);
    EXPECT_EQ(empty.PunctType(), 0);
    EXPECT_STREQ(empty.Text().Data(), "");
    EXPECT_FALSE(empty.TestAll(ref, query));
    EXPECT_FALSE(empty.TestAny(ref, query));
    EXPECT_FALSE(empty.AgreesWith(empty, 1, 2));
    EXPECT_FALSE(empty.AgreedBy(empty, 66, 2));
    EXPECT_FALSE(empty.IsParticleOf(empty, analyzer));
    // These calls return nothing, so the test is only that they come back without reaching for a
    // node.
    empty.CombineParticle(ref, CStringDyn("x"), analyzer, analyzer);
    empty.CombineParticleWord(ref, CStringDyn("x"), analyzer, analyzer);
    empty.Disambiguate(ref, query);
    empty.ExcludeAttr(ref, query);
    empty.ExcludeMorph(ref, query);
    empty.RaiseScore(ref, query, 5);
    empty.SelectPrimary(ref, analyzer);
    empty.SetPrimaryNode(empty);
    empty.AddReferent(empty);
    EXPECT_TRUE(empty.GetPrimaryNode().IsEmpty());
    empty.RemoveReferent(empty);
    EXPECT_EQ(empty.GetAttr(ref, 1).Kind(), CAttrValue::kEmpty);
    empty.SetAttr(ref, 1, CAttrValue(1));
    EXPECT_EQ(empty.GetDictAttr(ref, 1, CStringDyn("n")).Kind(), CAttrValue::kEmpty);
    EXPECT_TRUE(empty.LinkedNode().IsEmpty());
    EXPECT_EQ(empty.RegisterNode(empty), 0);
    EXPECT_TRUE(empty.GetRegisteredNode(1).IsEmpty());
    EXPECT_EQ(empty.GetSentenceAttr(1).Kind(), CAttrValue::kEmpty);
    empty.SetSentenceAttr(1, CAttrValue(1));
    // A status of 0 means that the missing node is not reported as an error; the word is just
    // empty.
    EXPECT_EQ(empty.GetLexWord(ref).Status(), 0);
    EXPECT_STREQ(empty.GetUnitText().Data(), "");
    EXPECT_STREQ(empty.DebugText().Data(), "");
    empty.ChangeTargetWord(ref, CStringDyn("x"), analyzer);
    EXPECT_EQ(empty.GetWord().Status(), 0);
    EXPECT_STREQ(empty.ToText().Data(), "");
    EXPECT_TRUE(empty.Resolve(CNodePath()).IsEmpty());

    CNodeHandle editable;
    CNodeHandle node = MakeNode(50, "n");
    editable.AppendChild(node);
    // Tried in both directions: a node under an empty handle, and an empty handle under a node.
    // The count of 0 below shows that the second did not add a child.
    node.AppendChild(editable);
    editable.Unlink();
    editable.Detach();
    EXPECT_EQ(node.ChildCount(), 0);
}

TEST_F(NodeHandleTest, BaseNodeTextIsItsTypeField) {
    CNodeHandle root = MakeRoot();
    // The root serves here because it is not a CTestNode and so gives the base text, which ends in
    // the node type, 55.
    EXPECT_STREQ(root.ToText().Data(), "~2#55");
    EXPECT_EQ(root.NodeType(), 55);
}

} // namespace
