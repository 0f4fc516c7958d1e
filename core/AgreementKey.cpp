/*
 * Spells out the English pronouns that fit an agreement key. A fixed table pairs each pronoun with
 * its attribute codes, and PronounText walks it in order, keeping the rows that the key lets
 * through.
 */
#include "core/AgreementKey.h"

namespace {

struct TPronoun {
    int16_t person;
    int16_t number;
    int16_t gender;
    int16_t human;
    const char* subject;
    const char* object;
};

const TPronoun* PronounTable(size_t& count) {
    static const TPronoun table[] = {
        {1047, 1015, 0, 0, "I", "me"},        {1047, 1016, 0, 0, "we", "us"},
        {1048, 0, 0, 0, "you", "you"},        {1049, 1015, 1043, 1070, "he", "him"},
        {1049, 1015, 1042, 1070, "she", "her"}, {1049, 1015, 0, 1071, "it", "it"},
        {1049, 1016, 0, 0, "they", "them"},
    };
    count = sizeof table / sizeof table[0];
    return table;
}

// A zero in the key accepts every row, while a zero in a row is matched only by a zero in the key.
bool Allows(int16_t keyValue, int16_t entryValue) {
    return keyValue == 0 || keyValue == entryValue;
}

} // namespace

CStringDyn CAgreementKey::PronounText(int32_t caseCode) const {
    const bool objectForm = caseCode == kCaseAccusative || caseCode == kCaseObjOfPrep;
    size_t count = 0;
    const TPronoun* table = PronounTable(count);
    CStringDyn text;
    bool first = true;
    // Person 1049 with number 1015 and the rest 0 gives "he/she/it", or "him/her/it" in object
    // form. Person has no open value here: a key with person 0 gives an empty text.
    for (size_t i = 0; i < count; ++i) {
        const TPronoun& entry = table[i];
        if (entry.person != Person || !Allows(Number, entry.number) ||
            !Allows(Gender, entry.gender) || !Allows(HumanFlag, entry.human))
            continue;
        if (!first)
            text.AppendChar('/');
        text.Append(CStringDyn(objectForm ? entry.object : entry.subject));
        first = false;
    }
    return text;
}
