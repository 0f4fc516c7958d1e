/*
 * Finds the German separable prefixes that a word begins with, one per call. The initial letter
 * picks one of the ordered, null-ended lists, and NextSeparablePrefix scans it from the entry
 * after the previous answer up to the first one that the word starts with. The caller holds the
 * only state, the previous answer: a walk over "dahinterkommen" yields "dahinter", "dahin", "da"
 * and then an empty text. The longest-first result rests wholly on the order within each list.
 */
#include "lang/SeparablePrefix.h"

#include "core/CharTables.h"

namespace {

// One list per initial letter. A longer prefix stands before a shorter one
// that it begins with, since the first match wins.
constexpr const char* kPrefix_a[] = {"ab",       "allein", "anheim",      "an",  "aufeinander",
                                     "aufrecht", "auf",    "auseinander", "aus", nullptr};
// "beiseite" has to stand before "bei": with the two swapped, "beiseitelegen" would give the
// shorter prefix first.
constexpr const char* kPrefix_b[] = {"beiseite", "bei",   "bekannt", "bereit",
                                     "bevor",    "brach", nullptr};
// A letter without prefixes still needs a list that holds the closing null, because kPrefixLists
// has a place for it and the search reads the first entry.
constexpr const char* kPrefix_c[] = {nullptr};
// The literal is cut after \xFC because a hex escape takes in every hex digit that follows it, and
// the b and e of "ber" are such digits. "einw\xE4rts" in the next list needs no cut, since r is
// not one.
constexpr const char* kPrefix_d[] = {"dabei",
                                     "daher",
                                     "dahinter",
                                     "dahin",
                                     "danieder",
                                     "daneben",
                                     "daran",
                                     "darauf",
                                     "darein",
                                     "darin",
                                     "darnieder",
                                     "dar\xFC"
                                     "ber",
                                     "dar",
                                     "davon",
                                     "davor",
                                     "dazu",
                                     "dazwischen",
                                     "da",
                                     "durcheinander",
                                     "durch",
                                     nullptr};
constexpr const char* kPrefix_e[] = {"einher",   "einw\xE4rts", "ein",  "empor",
                                     "entgegen", "entlang",     nullptr};
constexpr const char* kPrefix_f[] = {"fehl",       "fern", "fertig", "fest",
                                     "fl\xFCssig", "fort", "frei",   nullptr};
constexpr const char* kPrefix_g[] = {"gegen\xFC"
                                     "ber",
                                     "gleich", "gut", nullptr};
// Prefixes nest three deep here: "hinterherlaufen" begins with "hinterher", "hinter" and "hin".
// They keep that order although other entries stand between them, and the short "her" and "hin"
// come after the entries that begin with them.
constexpr const char* kPrefix_h[] = {"heim",
                                     "heiss",
                                     "herab",
                                     "heran",
                                     "heraus",
                                     "herauf",
                                     "herbei",
                                     "herein",
                                     "her\xFC"
                                     "ber",
                                     "herum",
                                     "herunter",
                                     "hervor",
                                     "her",
                                     "hieraus",
                                     "hierbei",
                                     "hierzu",
                                     "hinab",
                                     "hinaus",
                                     "hinauf",
                                     "hinan",
                                     "hindurch",
                                     "hinein",
                                     "hinterher",
                                     "hinter",
                                     "hin\xFC"
                                     "ber",
                                     "hinunter",
                                     "hinweg",
                                     "hinzu",
                                     "hin",
                                     "hoch",
                                     nullptr};
constexpr const char* kPrefix_i[] = {"ineinander", "inne", "instand", "irre", nullptr};
constexpr const char* kPrefix_j[] = {nullptr};
constexpr const char* kPrefix_k[] = {"kalt", "kennen", "kund", "kurz", nullptr};
constexpr const char* kPrefix_l[] = {"leer", "lieb", "los", nullptr};
constexpr const char* kPrefix_m[] = {"mi\xDF", "mit", nullptr};
constexpr const char* kPrefix_n[] = {"nach", "nebeneinander", "neu", "nieder", "not", nullptr};
constexpr const char* kPrefix_o[] = {"offen", nullptr};
constexpr const char* kPrefix_p[] = {nullptr};
constexpr const char* kPrefix_q[] = {nullptr};
// c is a hex digit too, so the escape is also cut before "ck".
constexpr const char* kPrefix_r[] = {"rad",
                                     "raus",
                                     "richtig",
                                     "rollschun",
                                     "r\xFC"
                                     "ck",
                                     nullptr};
constexpr const char* kPrefix_s[] = {"schi",      "schlaf", "selbst", "sicher", "ski",  "sitzen",
                                     "spazieren", "statt",  "stehen", "still",  nullptr};
constexpr const char* kPrefix_t[] = {"teil", "trocken", nullptr};
// Holds entries with plain u and with u-umlaut, since both initials lead to this list. The three
// umlaut entries are nested and run from the longest to the shortest.
constexpr const char* kPrefix_u[] = {"\xFC"
                                     "bereinander",
                                     "\xFC"
                                     "berein",
                                     "\xFC"
                                     "ber",
                                     "umher",
                                     "um",
                                     "unter",
                                     nullptr};
constexpr const char* kPrefix_v[] = {"verloren",
                                     "voll",
                                     "vorab",
                                     "voran",
                                     "voraus",
                                     "vorbei",
                                     "vorher",
                                     "vor\xFC"
                                     "ber",
                                     "vorw\xE4rts",
                                     "vorweg",
                                     "vor",
                                     nullptr};
// The compounds of "wieder" stand before it, so "wiederherstellen" gives "wiederher" and then
// "wieder".
constexpr const char* kPrefix_w[] = {
    "wahr",      "weg",       "weh",       "weis",      "weiter",   "wett",   "wider", "wiederan",
    "wiederauf", "wiederein", "wiedergut", "wiederher", "wiederzu", "wieder", "wohl",  nullptr};
constexpr const char* kPrefix_x[] = {nullptr};
constexpr const char* kPrefix_y[] = {nullptr};
// Entries that begin with "zu" stand before it; "zweck" and "zwischen" do not begin with it and
// may follow.
constexpr const char* kPrefix_z[] = {"zufrieden",
                                     "zugrunde",
                                     "zurecht",
                                     "zur\xFC"
                                     "ck",
                                     "zusammen",
                                     "zuwider",
                                     "zu",
                                     "zweck",
                                     "zwischen",
                                     nullptr};

// The position is the letter's distance from "a", so the lists must stay in alphabetical order
// with none left out. A missing one would shift the later letters and leave a null pointer at the
// end.
constexpr const char* const* kPrefixLists[26] = {
    kPrefix_a, kPrefix_b, kPrefix_c, kPrefix_d, kPrefix_e, kPrefix_f, kPrefix_g,
    kPrefix_h, kPrefix_i, kPrefix_j, kPrefix_k, kPrefix_l, kPrefix_m, kPrefix_n,
    kPrefix_o, kPrefix_p, kPrefix_q, kPrefix_r, kPrefix_s, kPrefix_t, kPrefix_u,
    kPrefix_v, kPrefix_w, kPrefix_x, kPrefix_y, kPrefix_z};

constexpr unsigned char kLowerUUmlaut = 0xFC;

} // namespace

const char* const* SeparablePrefixList(unsigned char initial) {
    // 0xFC lies outside "a" to "z", so without this test a word with that initial would get null.
    if (initial == kLowerUUmlaut) return kPrefix_u;
    if (initial >= 'a' && initial <= 'z') return kPrefixLists[initial - 'a'];
    return nullptr;
}

CStringDyn NextSeparablePrefix(CStringDyn word, CStringDyn previous) {
    if (word.Length() == 0) return CStringDyn();
    // The folded letter only chooses the list; the prefixes are compared with the word as it was
    // given. The cast comes first because plain char may be signed, and a byte such as 0xFC would
    // then be a negative index.
    const unsigned char first = LowerCaseMap[static_cast<unsigned char>(word.Data()[0])];
    const char* const* list = SeparablePrefixList(first);
    // A null list means that the initial has none; a null first entry means a letter without
    // prefixes.
    if (!list || !list[0]) return CStringDyn();

    const char* const* start = list;
    if (previous.Length() != 0) {
        // Looks for the previous answer by its exact text, where 3 means equal. A text that the
        // list does not hold runs on to the closing null and ends the walk, so that a caller's
        // loop does not start over.
        while (*start && previous.CompareText(*start, 0) != 3)
            ++start;
        if (!*start) return CStringDyn();
        // Without this step the same prefix would come back on every call.
        ++start;
    }
    for (const char* const* entry = start; *entry; ++entry) {
        const CStringDyn prefix(*entry);
        if (word.StartsWith(prefix, 0)) return prefix;
    }
    return CStringDyn();
}
