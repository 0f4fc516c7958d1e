// Saving and deleting root words: the inflected forms handed to the
// dictionaries with the records.

#include <gtest/gtest.h>

#include <memory>

#include "analysis/tests/LookupFixture.h"
#include "core/AllocFault.h"

using namespace qztest;

namespace {

// Stands in for a user dictionary file: it finds nothing and keeps what the
// editing operations hand it.
class CRecordingDictionary : public CDictionaryBase {
public:
    CRecordingDictionary() : CDictionaryBase(1000, 1001) {}
    bool LookUp(const CStringDyn&, CLexEntryHandle&) override { return false; }
    bool LookUpExact(const CStringDyn&, CLexEntryHandle&) override {
        if (failing) SetError(7);
        return false;
    }
    bool LookUpLongest(const CStringDyn&, uint8_t&, CLexEntryHandle&) override { return false; }
    bool Contains(const CStringDyn&) override { return false; }
    bool StepEntry(int16_t, uint8_t, CLexEntryHandle&) override { return false; }
    int16_t ReplaceEntryRecords(int16_t, const CStringDyn& word, const CEntryRecordSet*,
                                CTaggedTextPairArray* newForms,
                                CTaggedTextPairArray* oldForms) override {
        calls.push_back("store " + S(word));
        this->newForms = Text(*newForms);
        this->oldForms = Text(*oldForms);
        return 0;
    }
    int16_t ChangeEntryRecords(int16_t, const CStringDyn& word, const CEntryRecordSet*,
                               CTaggedTextPairArray* newForms,
                               CTaggedTextPairArray* oldForms) override {
        calls.push_back("change " + S(word));
        this->newForms = Text(*newForms);
        this->oldForms = Text(*oldForms);
        return 0;
    }
    int16_t DeleteEntryRecord(int16_t, const CStringDyn& word,
                              CTaggedTextPairArray* forms) override {
        calls.push_back("delete " + S(word));
        oldForms = Text(*forms);
        return 0;
    }

    static std::string Text(const CTaggedTextPairArray& forms) {
        std::string s;
        for (uint32_t i = 0; i < forms.GetCount(); ++i) {
            const TTaggedTextPair& f = forms.GetAt(i);
            s += (i ? " " : "") + S(f.first) + "<" + S(f.second) + ">" +
                 std::to_string(f.tag1) + "." + std::to_string(f.tag2);
        }
        return s;
    }

    bool failing = false;
    std::vector<std::string> calls;
    std::string newForms;
    std::string oldForms;
};

CEntryRecord Record(const char* root, uint8_t pofs, uint8_t formCode, const char* translation) {
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit();
    body->root = root;
    body->byte1 = pofs;
    body->byte2 = formCode;
    body->inflection = translation;
    body->marker = '*';
    return record;
}

class EntryFormsTest : public ::testing::Test {
protected:
    EntryFormsTest() : english(1000, 1001, "word house | 1 | 1 | casa\nword walk | 3 | 1 | caminar\n") {
        auto member = std::make_unique<CRecordingDictionary>();
        user = member.get();
        std::unique_ptr<CDictionaryBase> owned = std::move(member);
        EXPECT_TRUE(english.Set().Add(owned, "USER.IDD", CDictionarySet::KindUser));
    }
    CLookupFixture english;
    CRecordingDictionary* user = nullptr;
};

TEST_F(EntryFormsTest, SavingARootWordPassesTheFormsOfTheNewAndTheOldReadings) {
    CEntryRecordSet records(1000, 1001);
    records.records.Add(Record("house", 1, 1, "casa"));
    // A second reading with the same forms adds none of its own.
    records.records.Add(Record("house", 1, 1, "hogar"));
    EXPECT_EQ(english->StoreEntry(1, "house", records), 0);
    ASSERT_EQ(user->calls, std::vector<std::string>{"store house"});
    const std::string houseForms =
        "HOUSE<HOUSE>1.1 HOUSES<HOUSE>1.2 HOUSE'S<HOUSE>1.3 HOUSES'<HOUSE>1.4";
    EXPECT_EQ(user->newForms, houseForms);
    // The general dictionary's current reading gives the old forms.
    EXPECT_EQ(user->oldForms, houseForms);

    // A new root word has no old forms; a record without form code is
    // stored with form code 0, which has no forms of its own.
    CEntryRecordSet fresh(1000, 1001);
    fresh.records.Add(Record("gizmo", 1, 0xFF, "artilugio"));
    EXPECT_EQ(english->StoreEntryAlt(1, "gizmo", fresh), 0);
    EXPECT_EQ(user->calls.back(), "change gizmo");
    EXPECT_EQ(fresh.records.GetAt(0).Body()->byte2, 0);
    EXPECT_EQ(user->oldForms, "");
}

TEST_F(EntryFormsTest, DeletingARootWordPassesTheFormsOfItsReadings) {
    EXPECT_EQ(english->DeleteEntry(1, "walk"), 0);
    EXPECT_EQ(user->calls.back(), "delete walk");
    EXPECT_EQ(user->oldForms,
              "WALK<WALK>1.1 WALKS<WALK>1.2 WALKED<WALK>1.3 WALKED<WALK>1.4 WALKING<WALK>1.5");
    EXPECT_EQ(english->DeleteEntry(1, "nothing"), 0);
    EXPECT_EQ(user->oldForms, "");
}

// Forms left out would leave the form index behind the records: without
// memory the save is refused rather than made with part of the forms.
TEST_F(EntryFormsTest, ASaveWithoutMemoryStoresAllTheFormsOrNothing) {
    CEntryRecordSet records(1000, 1001);
    records.records.Add(Record("house", 1, 1, "casa"));
    const long runs = qzfault::StepThroughAllocations([&](long) {
        user->calls.clear();
        user->newForms.clear();
        const int16_t status = english->StoreEntry(1, "house", records);
        if (status != 0) {
            EXPECT_TRUE(user->calls.empty());
        } else {
            EXPECT_EQ(user->newForms,
                      "HOUSE<HOUSE>1.1 HOUSES<HOUSE>1.2 HOUSE'S<HOUSE>1.3 HOUSES'<HOUSE>1.4");
        }
    });
    EXPECT_GT(runs, 0);
}

TEST_F(EntryFormsTest, AFailedLookUpIsAnsweredAndNothingIsStored) {
    user->failing = true;
    CEntryRecordSet records(1000, 1001);
    records.records.Add(Record("house", 1, 1, "casa"));
    // The member whose look-up failed is left out of the set, and the edit
    // is refused with its fault rather than made over what it could not read.
    EXPECT_NE(english->StoreEntry(1, "house", records), 0);
    EXPECT_EQ(english->Status(), 0);
    EXPECT_NE(english->DeleteEntry(1, "house"), 0);
    EXPECT_TRUE(user->calls.empty());
}

} // namespace
