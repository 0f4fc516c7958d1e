/*
 * Tests the list document through CTestDoc, a thin subclass that lets a test add finished records
 * and set the shadow name. The tests follow the cursor through moves, seeks and resets, with
 * Sources giving the whole content at once. The shadow name tests work on real files in the
 * private temporary directory, and the names come from a counter that goes on from call to call.
 */
#include "documents/VmListBase.h"

#include "core/FileSystem.h"
#include "documents/tests/MdfTestSupport.h"
#include "platform/os/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A list document filled with records.
class CTestDoc : public CVmListBase {
public:
    // Takes a whole record, so a test can choose its state and translation, while AppendSentence
    // is given just a source text.
    void Add(const CSentence& s) { Append(&s); }
    void SetShadowName(const CStringDyn& name) { m_shadowName = name; }
};

// Gives each record as "source|translation|state". Reading a record means moving the cursor to it,
// so the old position is put back and a test can call this between its own moves.
std::vector<std::string> Sources(CTestDoc& doc) {
    std::vector<std::string> out;
    const std::int32_t keep = doc.GetCurrentIndex();
    for (std::int32_t i = 0; i < doc.GetCount(); ++i) {
        doc.GoTo(i);
        out.push_back(Str(doc.GetCurrent().m_source) + "|" + Str(doc.GetCurrent().m_translation) +
                      "|" + std::to_string(doc.GetCurrent().m_state));
    }
    doc.GoTo(keep);
    return out;
}

TEST(VmListBase, NewDocument) {
    CTestDoc doc;
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    // With no record to stand on, the current sentence can still be read and has state 1.
    EXPECT_EQ(doc.GetCurrent().m_state, 1);
    EXPECT_FALSE(doc.IsModified());
    std::int32_t source = 0, target = 0;
    doc.GetLanguages(source, target);
    EXPECT_EQ(source, 1000);
    EXPECT_EQ(target, 1001);
    EXPECT_EQ(doc.Next(), nullptr);
    EXPECT_FALSE(doc.GoTo(0));
    EXPECT_FALSE(doc.SeekNextTranslatable());
    EXPECT_FALSE(doc.SeekNextUntranslated());
    doc.GoToFirst();
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_EQ(doc.TakeError(), 0);
}

TEST(VmListBase, NavigationKeepsRecordsWhole) {
    CTestDoc doc;
    doc.AppendSentence(CStringDyn("One."));
    doc.AppendSentence(CStringDyn(""));
    doc.Add(Sentence(2, "Three.", ""));
    doc.Add(Sentence(1, "Four.", "Cuatro."));
    EXPECT_EQ(doc.GetCount(), 4);
    // Appending moves the cursor to the new record. The empty sentence among the four gets state
    // 3, the one with text state 1.
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    EXPECT_EQ(Sources(doc),
              (std::vector<std::string>{"One.||1", "||3", "Three.||2", "Four.|Cuatro.|1"}));
    // Out of range: false and the cursor stays.
    ASSERT_TRUE(doc.GoTo(1));
    EXPECT_FALSE(doc.GoTo(-1));
    EXPECT_FALSE(doc.GoTo(4));
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    // Next moves on until the last record, where it answers null and stays.
    CSentence* s = doc.Next();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Str(s->m_source), "Three.");
    ASSERT_NE(doc.Next(), nullptr);
    EXPECT_EQ(doc.Next(), nullptr);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    // Details and QA texts travel through the stacks too.
    doc.GoTo(2);
    EXPECT_EQ(Str(doc.GetCurrent().m_details), "~1#x");
    EXPECT_EQ(Str(doc.GetCurrent().m_qaText), "qa");
}

TEST(VmListBase, SeeksAndResets) {
    CTestDoc doc;
    doc.Add(Sentence(3, "Title", "Title"));
    doc.Add(Sentence(1, "Done.", "Hecho."));
    doc.Add(Sentence(2, "Open.", ""));
    doc.Add(Sentence(1, "Last.", "Ultimo."));

    doc.GoTo(0);
    // Record 0 has state 3 and is passed over.
    ASSERT_TRUE(doc.SeekNextTranslatable());
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    ASSERT_TRUE(doc.SeekNextTranslatable()); // the current record counts
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    // Record 1 is translated already, so the seek goes on to record 2, whose translation is empty.
    ASSERT_TRUE(doc.SeekNextUntranslated()); // state 2 counts like state 1
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    ASSERT_TRUE(doc.SeekNextUntranslated()); // without moving
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    doc.GoTo(3);
    EXPECT_FALSE(doc.SeekNextUntranslated());
    EXPECT_EQ(doc.GetCurrentIndex(), 3); // stays on the last record

    doc.GoTo(1);
    // Empties "Hecho." alone; the reset of all records below then takes "Ultimo." too. The title
    // keeps its text, because in state 3 the source serves as translation.
    doc.ResetCurrentTranslation();
    EXPECT_TRUE(doc.GetCurrent().m_translation.IsEmpty());
    doc.GoTo(2);
    doc.ResetAllTranslations();
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    EXPECT_EQ(Sources(doc),
              (std::vector<std::string>{"Title|Title|3", "Done.||1", "Open.||2", "Last.||1"}));
}

TEST(VmListBase, ResetEmptiesTheDocumentAndDeletesItsShadow) {
    // The document is given the bare name, so Reset has to look for the file in the private
    // temporary directory.
    const fs::path shadow = fs::path(os::PrivateTempDir()) / "shdw77.$$$";
    std::ofstream(shadow) << "rest of a legacy file";
    CTestDoc doc;
    doc.AppendSentence(CStringDyn("One."));
    doc.SetShadowName(CStringDyn("shdw77.$$$"));
    doc.SetModified();
    EXPECT_TRUE(doc.IsModified());
    doc.Reset();
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_TRUE(doc.GetCurrent().m_source.IsEmpty());
    EXPECT_TRUE(doc.GetShadowName().IsEmpty());
    EXPECT_FALSE(fs::exists(shadow));
    // The document can be filled again after a reset.
    doc.AppendSentence(CStringDyn("Again."));
    EXPECT_EQ(doc.GetCount(), 1);
}

TEST(VmListBase, ShadowNamesCountUpAndFallBack) {
    const fs::path temp(os::PrivateTempDir());
    const std::string first = Str(CVmListBase::MakeShadowName());
    ASSERT_EQ(first.rfind("shdw", 0), 0u);
    // The counter may have moved before this test, so its start is read from the first name: stoi
    // stops at the dot and makes 12 of "12.$$$". The steps below need a start well under 9999,
    // since they count up from it without wrapping.
    const int start = std::stoi(first.substr(4));
    EXPECT_EQ(Str(CVmListBase::MakeShadowName()), "shdw" + std::to_string(start + 1) + ".$$$");
    // With the next 256 names taken, no name at all: never a fixed one.
    for (int n = start + 2; n < start + 2 + 256; ++n)
        std::ofstream(temp / ("shdw" + std::to_string(n) + ".$$$")) << "";
    EXPECT_EQ(Str(CVmListBase::MakeShadowName()), "");
    // The names are freed again so that the walk to 9999 below does not meet a full stretch of
    // taken ones.
    for (int n = start + 2; n < start + 2 + 256; ++n)
        fs::remove(temp / ("shdw" + std::to_string(n) + ".$$$"));
    // The counter runs to 9999 and starts again at 0.
    std::string name;
    // 10000 calls are one full round of the numbers 0 to 9999, so the loop ends even if the name
    // does not come up.
    for (int guard = 0; guard < 10000; ++guard) {
        name = Str(CVmListBase::MakeShadowName());
        if (name == "shdw9999.$$$") break;
    }
    EXPECT_EQ(name, "shdw9999.$$$");
    EXPECT_EQ(Str(CVmListBase::MakeShadowName()), "shdw0.$$$");
}

} // namespace
