// Writing a changed XML part by replacing only the bytes of the elements
// that changed: every other byte stays as the part had it, and a part whose
// elements cannot be found in its bytes is written whole.
#include "platform/convert/Xml.h"

#include "platform/convert/MdfErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The elements of a tree named so, in document order.
std::vector<xmlNode*> Named(xmlDoc* tree, const char* name) {
    std::vector<xmlNode*> found;
    xmlNode* root = xmlDocGetRootElement(tree);
    auto visit = [&](const xmlNode* c) {
        // The name is compared without its prefix, so "p" finds a w:p as well.
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            found.push_back(const_cast<xmlNode*>(c));
        return true;
    };
    // WalkBelow starts under the root, so the root itself is looked at here first.
    visit(root);
    mdfconv::WalkBelow(root, visit);
    return found;
}

void SetText(xmlNode* element, const char* text) {
    // Removes and frees the children, so pointers to them are dead afterwards. The new text goes
    // in as a text node because xmlNodeSetContent would read an "&" in it as the start of an
    // entity; a text node holds it as it is, and it is escaped on writing.
    xmlNodeSetContent(element, nullptr);
    xmlAddChild(element, xmlNewText(reinterpret_cast<const xmlChar*>(text)));
}

TEST(XmlPartEdit, OnlyTheElementsThatChangeAreWrittenAnew) {
    // Quoting, white space, entity references, comments and character data
    // outside the changed elements stay as written.
    const std::string head = "<?xml version='1.0' encoding='UTF-8'?>\n<!-- kept -->\n";
    struct Case {
        const char* what;
        std::string part;
        void (*change)(xmlDoc*, mdfconv::XmlPartEdit&);
        std::string expected;
    } const cases[] = {
        {"nothing", head + "<d a='1' >\n <p>one</p>\n</d>\n", [](xmlDoc*, mdfconv::XmlPartEdit&) {},
         head + "<d a='1' >\n <p>one</p>\n</d>\n"},
        {"one paragraph of two",
         head + "<d  x = \"a>b\">\n <p q='&apos;'>one &amp; <![CDATA[x]]></p>\n <p>two</p>\n</d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[1];
             // The edit is told of an element first and the tree changed after, the order the
             // cases keep for elements that were in the part.
             edit.Changed(p);
             SetText(p, "dos & tres");
         },
         head + "<d  x = \"a>b\">\n <p q='&apos;'>one &amp; <![CDATA[x]]></p>\n <p>dos &amp; tres</p>\n</d>"},
        {"a removed element and a changed one after it",
         "<d><r/><r>gone</r><?pi x?><p>one</p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* r = Named(tree, "r")[1];
             // Called while the node is still in the tree; after xmlFreeNode the pointer may not
             // be used. Index 1 is the r with text, as the empty one before it counts too.
             edit.Removed(r);
             xmlUnlinkNode(r);
             xmlFreeNode(r);
             xmlNode* p = Named(tree, "p")[0];
             edit.Changed(p);
             SetText(p, "uno");
         },
         "<d><r/><?pi x?><p>uno</p></d>"},
        {"an element inside one changed is written with it",
         "<d><p>a<b>b</b></p><p>c</p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             xmlNode* b = Named(tree, "b")[0];
             // Both are announced, the inner one first, yet b has to come out once, inside the p
             // written anew.
             edit.Changed(b);
             edit.Changed(p);
             SetText(b, "B");
             xmlNode* made = xmlNewChild(p, nullptr, reinterpret_cast<const xmlChar*>("i"), nullptr);
             edit.Changed(made);  // made by the writer, inside a changed one
         },
         "<d><p>a<b>B</b><i/></p><p>c</p></d>"},
        {"children added at the end, in order",
         "<d><s>\n  <x/>\n</s><e/></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             for (const char* name : {"y", "z"}) {
                 for (const char* parent : {"s", "e"}) {
                     xmlNode* made = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(name));
                     // Told before the node is linked in. In s the new children follow the blanks
                     // already there, directly before the end tag; e was written as an empty
                     // element and has to be opened into a start and an end tag.
                     edit.Appended(Named(tree, parent)[0], made);
                     xmlAddChild(Named(tree, parent)[0], made);
                 }
             }
         },
         "<d><s>\n  <x/>\n<y/><z/></s><e><y/><z/></e></d>"},
        {"namespaces declared above stay there",
         "<w:d xmlns:w='urn:w'><w:p w:v='1'>a</w:p></w:d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             // The prefix is declared on w:d, whose start tag stays, so the p written anew must
             // not declare it again.
             edit.Changed(p);
             SetText(p, "b");
         },
         "<w:d xmlns:w='urn:w'><w:p w:v='1'>b</w:p></w:d>"},
        {"a start tag that says what it said is kept as written",
         "<d><p  a = 'x&amp;y>z'\n b=\"2\"\t><i>one</i></p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             // The attributes stay the same, so their quotes and blanks, and the bare ">" inside a
             // value, have to survive; only the content is new.
             edit.Changed(p);
             SetText(p, "uno");
         },
         "<d><p  a = 'x&amp;y>z'\n b=\"2\"\t>uno</p></d>"},
        {"a start tag whose attributes changed is written from the tree",
         "<d><p  a = '1' b = '2'>one</p><p c = '3'>two</p><p d = '4'>three</p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             const std::vector<xmlNode*> p = Named(tree, "p");
             for (xmlNode* e : p) edit.Changed(e);
             // One value changed, one attribute added, one taken away: each is enough to give up
             // the tag as written, and the tree's form has single blanks and double quotes.
             xmlSetProp(p[0], reinterpret_cast<const xmlChar*>("a"), reinterpret_cast<const xmlChar*>("5"));
             xmlSetProp(p[1], reinterpret_cast<const xmlChar*>("e"), reinterpret_cast<const xmlChar*>("6"));
             xmlUnsetProp(p[2], reinterpret_cast<const xmlChar*>("d"));
             for (xmlNode* e : p) SetText(e, "x");
         },
         "<d><p a=\"5\" b=\"2\">x</p><p c=\"3\" e=\"6\">x</p><p>x</p></d>"},
        {"an element written empty is written from the tree once it holds something",
         "<d><p a = '1'/></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             // The part has one self-closing tag here and no end tag to put text before, so that
             // tag cannot be kept.
             edit.Changed(p);
             SetText(p, "x");
         },
         "<d><p a=\"1\">x</p></d>"},
        {"empty elements inside a changed one keep the blanks before their \"/>\"",
         "<d><p><s v=\"1\" /><b>a</b><t\n  /><u/></p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             edit.Changed(p);
             SetText(Named(tree, "b")[0], "x");
             // A look changed: the blank stays all the same.
             xmlSetProp(Named(tree, "s")[0], reinterpret_cast<const xmlChar*>("v"),
                        reinterpret_cast<const xmlChar*>("2"));
         },
         "<d><p><s v=\"2\" /><b>x</b><t\n  /><u/></p></d>"},
        {"a copy of an element keeps its blanks before \"/>\" where the writer asks",
         "<d><p><r><k a=\"1\" /><x>a</x></r></p></d>",
         [](xmlDoc* tree, mdfconv::XmlPartEdit& edit) {
             xmlNode* p = Named(tree, "p")[0];
             xmlNode* r = Named(tree, "r")[0];
             edit.Changed(p);
             xmlNode* copy = xmlCopyNode(r, 1);
             // The copy stands nowhere in the part, so the edit is given the element it was made
             // from, whose blanks before "/>" can be looked up there.
             edit.KeepEndTags(r, copy);
             xmlAddChild(p, copy);
         },
         "<d><p><r><k a=\"1\" /><x>a</x></r><r><k a=\"1\" /><x>a</x></r></p></d>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mdfconv::XmlDocPtr tree;
        ASSERT_EQ(mdfconv::ParseXml(c.part, tree), MDF_OK);
        // Takes the same bytes the tree was parsed from, and before any change, since elements of
        // the tree have to be matched to places in them.
        mdfconv::XmlPartEdit edit(c.part, tree.get());
        c.change(tree.get(), edit);
        std::string out;
        ASSERT_EQ(edit.Write(out), MDF_OK);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(XmlPartEdit, APartItsElementsCannotBeFoundInIsWrittenWhole) {
    struct Case {
        const char* what;
        std::string part;
        bool changeMade;  // say a change of an element the writer made, outside any changed one
    } const cases[] = {
        {"markup made by an entity",
         "<!DOCTYPE d [<!ENTITY e '<p>x</p>'>]><d>&e;<p>y</p></d>", false},
        {"an element made outside any changed one", "<d><p>y</p></d>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mdfconv::XmlDocPtr tree;
        ASSERT_EQ(mdfconv::ParseXml(c.part, tree), MDF_OK);
        mdfconv::XmlPartEdit edit(c.part, tree.get());
        std::vector<xmlNode*> paragraphs = Named(tree.get(), "p");
        ASSERT_FALSE(paragraphs.empty());
        // The last p is the one spelled out in the body of the part; in the first case the p made
        // by the entity comes before it.
        xmlNode* p = paragraphs.back();
        if (c.changeMade) {
            xmlNode* made = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("q"));
            xmlAddChild(xmlDocGetRootElement(tree.get()), made);
            // Announced as changed though the part has no such element, while the new text of p is
            // not announced at all: it comes out only because the whole tree is written.
            edit.Changed(made);
        } else {
            edit.Changed(p);
        }
        SetText(p, "z");
        std::string out;
        ASSERT_EQ(edit.Write(out), MDF_OK);
        // Whole from the tree: the change is there, and so is the rest.
        EXPECT_NE(out.find("<p>z</p>"), std::string::npos) << out;
        // Neither part has an XML declaration, so one at the start shows that the output came from
        // the tree and not from the part's bytes.
        EXPECT_NE(out.rfind("<?xml", 0), std::string::npos) << out;
    }
}

}  // namespace
