/*
 * Builds, at compile time, the tables that describe and convert single-byte characters. The letter
 * facts and case maps work on Windows codes. The collating sequence lists the codes in sorting
 * order, and the rank table is its inverse, so two characters can be compared by rank alone. The
 * conversion maps are derived from the Unicode tables of the code pages plus hand-made pairs for
 * codes without an equivalent, and CodeTableMap picks the one for a given direction. The tables
 * are constants, so they need no set-up call and can be read from several threads.
 */
#include "core/CharTables.h"

#include "core/CodePageTables.h"

namespace {

// Starts each code with neutral values, then overrides the exceptions in separate passes. The
// passes set different fields, so they add up: 0xC9 ends as upper case, a vowel, base 'E' and
// accent '/'.
constexpr std::array<TCharInfo, 256> BuildCharInfo() {
    std::array<TCharInfo, 256> t{};
    for (int c = 0; c < 256; ++c) {
        auto u = static_cast<unsigned char>(c);
        t[c] = TCharInfo{u, u, ' ', 0, 0};
    }
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c].upper = 1;
    // 0xD7 is the multiplication sign, which sits in the middle of the upper-case letters.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c].upper = 1;
    t[0x8C].upper = 1; // OE ligature
    t[0x9F].upper = 1; // Y with diaeresis

    // Y is not counted as a vowel here, so its accented forms are left out of the ranges below
    // too.
    const char* vowels = "AEIOUaeiou";
    for (const char* p = vowels; *p; ++p)
        t[static_cast<unsigned char>(*p)].vowel = 1;
    auto vowelRange = [&t](int from, int to) {
        for (int c = from; c <= to; ++c)
            t[c].vowel = 1;
    };
    // The upper-case ranges step over 0xC7, 0xD0 and 0xD1, whose base letters are consonants, and
    // over 0xD7, which is no letter.
    vowelRange(0xC0, 0xC6);
    vowelRange(0xC8, 0xCF);
    vowelRange(0xD2, 0xD6);
    vowelRange(0xD8, 0xD8);
    vowelRange(0xD9, 0xDC);
    vowelRange(0xE0, 0xE6);
    vowelRange(0xE8, 0xEF);
    vowelRange(0xF2, 0xF6);
    vowelRange(0xF9, 0xFC);
    t[0x8C].vowel = 1;
    t[0x9C].vowel = 1;

    struct Accented {
        unsigned char code;
        unsigned char base;
        unsigned char mark;
    };
    // The mark is a plain ASCII character standing for the accent. For ligatures and the sharp s
    // it is the second letter instead: 0xC6 splits into 'A' and 'e', 0xDF into 's' and 's'.
    const Accented accented[] = {
        // grave
        {0xC0, 'A', '`'}, {0xC8, 'E', '`'}, {0xCC, 'I', '`'}, {0xD2, 'O', '`'}, {0xD9, 'U', '`'},
        {0xE0, 'a', '`'}, {0xE8, 'e', '`'}, {0xEC, 'i', '`'}, {0xF2, 'o', '`'}, {0xF9, 'u', '`'},
        // acute
        {0xC1, 'A', '/'}, {0xC9, 'E', '/'}, {0xCD, 'I', '/'}, {0xD3, 'O', '/'}, {0xDA, 'U', '/'},
        {0xDD, 'Y', '/'}, {0xE1, 'a', '/'}, {0xE9, 'e', '/'}, {0xED, 'i', '/'}, {0xF3, 'o', '/'},
        {0xFA, 'u', '/'}, {0xFD, 'y', '/'},
        // circumflex
        {0xC2, 'A', '^'}, {0xCA, 'E', '^'}, {0xCE, 'I', '^'}, {0xD4, 'O', '^'}, {0xDB, 'U', '^'},
        {0xE2, 'a', '^'}, {0xEA, 'e', '^'}, {0xEE, 'i', '^'}, {0xF4, 'o', '^'}, {0xFB, 'u', '^'},
        // tilde
        {0xC3, 'A', '~'}, {0xD1, 'N', '~'}, {0xD5, 'O', '~'}, {0xE3, 'a', '~'}, {0xF1, 'n', '~'},
        {0xF5, 'o', '~'},
        // diaeresis
        {0xC4, 'A', '"'}, {0xCB, 'E', '"'}, {0xCF, 'I', '"'}, {0xD6, 'O', '"'}, {0xDC, 'U', '"'},
        {0x9F, 'Y', '"'}, {0xE4, 'a', '"'}, {0xEB, 'e', '"'}, {0xEF, 'i', '"'}, {0xF6, 'o', '"'},
        {0xFC, 'u', '"'}, {0xFF, 'y', '"'},
        // ring, cedilla
        {0xC5, 'A', 'o'}, {0xE5, 'a', 'o'}, {0xC7, 'C', ','}, {0xE7, 'c', ','},
        // ligatures
        {0xC6, 'A', 'e'}, {0xE6, 'a', 'e'}, {0x8C, 'O', 'e'}, {0x9C, 'o', 'e'},
        // stroke and bar
        {0xD8, 'O', '|'}, {0xF8, 'o', '|'}, {0xDE, 'D', '|'}, {0xFE, 'd', '|'}, {0xD0, 'D', '-'},
        {0xF0, 'd', '-'},
        // sharp s
        {0xDF, 's', 's'},
    };
    // Codes not listed keep themselves as base and a blank as accent.
    for (const Accented& a : accented) {
        t[a.code].base = a.base;
        t[a.code].accent = a.mark;
    }
    return t;
}

constexpr TByteMap Identity() {
    TByteMap m{};
    for (int c = 0; c < 256; ++c)
        m[c] = static_cast<unsigned char>(c);
    return m;
}

// Letters and their capitals lie 32 apart in both ranges, such as 0xE9 and 0xC9. 0xF7 must be
// skipped, or the division sign would turn into the multiplication sign 0xD7. The three pairs set
// at the end do not follow the distance of 32. Codes without a capital in this table, such as the
// sharp s 0xDF, map to themselves.
constexpr TByteMap BuildUpper() {
    TByteMap m = Identity();
    for (int c = 'a'; c <= 'z'; ++c)
        m[c] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            m[c] = static_cast<unsigned char>(c - 32);
    m[0x9A] = 0x8A;
    m[0x9C] = 0x8C;
    m[0xFF] = 0x9F;
    return m;
}

// The mirror of BuildUpper with the same exceptions; a pair added to one belongs in the other as
// well, or changing case and back would no longer return the same letter.
constexpr TByteMap BuildLower() {
    TByteMap m = Identity();
    for (int c = 'A'; c <= 'Z'; ++c)
        m[c] = static_cast<unsigned char>(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            m[c] = static_cast<unsigned char>(c + 32);
    m[0x8A] = 0x9A;
    m[0x8C] = 0x9C;
    m[0x9F] = 0xFF;
    return m;
}

// The letters in collating order: each base letter followed by its accented
// forms, lower case before upper case.
constexpr unsigned char kLetterOrder[] = {
    'a',  0xE1, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 'A',  0xC1, 0xC0, 0xC2, 0xC3, 0xC4, 0xC5, 0xE6,
    0xC6, 'b',  'B',  'c',  'C',  0xE7, 0xC7, 'd',  'D',  0xFE, 0xDE, 0xF0, 0xD0, 'e',  0xE9,
    0xE8, 0xEA, 0xEB, 'E',  0xC9, 0xC8, 0xCA, 0xCB, 'f',  'F',  'g',  'G',  'h',  'H',  'i',
    0xED, 0xEC, 0xEE, 0xEF, 'I',  0xCD, 0xCC, 0xCE, 0xCF, 'j',  'J',  'k',  'K',  'l',  'L',
    'm',  'M',  'n',  'N',  0xF1, 0xD1, 'o',  0xF3, 0xF2, 0xF4, 0xF5, 0xF6, 'O',  0xD3, 0xD2,
    0xD4, 0xD5, 0xD6, 0xF8, 0xD8, 0x9C, 0x8C, 'p',  'P',  'q',  'Q',  'r',  'R',  's',  0xDF,
    'S',  't',  'T',  'u',  0xFA, 0xF9, 0xFB, 0xFC, 'U',  0xDA, 0xD9, 0xDB, 0xDC, 'v',  'V',
    'w',  'W',  'x',  'X',  'y',  0xFD, 'Y',  0xDD, 'z',  'Z'};
// 52 ASCII letters and 63 others. BuildSequence relies on this count to fill exactly 256 places.
static_assert(sizeof(kLetterOrder) == 115);

// Lays out the codes in sorting order: 65 codes up to '@', the 115 letters, 6 and 5 ASCII signs
// from around the lower-case letters, 62 codes from 128 to 191 and 3 last ones, 256 in all. The
// letters start at place 65, so 'a' is at 65, 0xE1 at 66, 'A' at 72 and 'b' at 81.
constexpr TByteMap BuildSequence() {
    TByteMap s{};
    int n = 0;
    for (int c = 0; c <= 64; ++c)
        s[n++] = static_cast<unsigned char>(c);
    for (unsigned char c : kLetterOrder)
        s[n++] = c;
    for (int c = 91; c <= 96; ++c)
        s[n++] = static_cast<unsigned char>(c);
    for (int c = 123; c <= 127; ++c)
        s[n++] = static_cast<unsigned char>(c);
    // 140 and 156 are the OE ligatures, already placed among the letters; a second entry would
    // make the sequence overrun its 256 places.
    for (int c = 128; c <= 191; ++c)
        if (c != 140 && c != 156)
            s[n++] = static_cast<unsigned char>(c);
    // The codes from 192 up that the letter order does not contain.
    s[n++] = 215;
    s[n++] = 247;
    s[n++] = 255;
    return s;
}

// Looks only for repeats: 256 entries without a repeat must contain each of the 256 codes.
constexpr bool IsPermutation(const TByteMap& s) {
    bool seen[256] = {};
    for (unsigned char c : s) {
        if (seen[c])
            return false;
        seen[c] = true;
    }
    return true;
}

// Inverts the sequence: where seq[72] is 'A', the rank of 'A' is 72. If a code occurred twice its
// first place would count, and a code left out would get rank 0; the permutation check on
// CollationSequence rules out both.
constexpr TByteMap BuildRank(const TByteMap& seq) {
    TByteMap r{};
    bool done[256] = {};
    for (int i = 0; i < 256; ++i) {
        if (!done[seq[i]]) {
            r[seq[i]] = static_cast<unsigned char>(i);
            done[seq[i]] = true;
        }
    }
    return r;
}

// --- code table maps -------------------------------------------------------

struct Pair {
    unsigned char from;
    unsigned char to;
};

// Exact equivalents first (the same Unicode character), then the given
// look-alikes; a code with neither stays as it is.
template <std::size_t N>
constexpr TByteMap BuildMap(const codepage::TUnicodeTable& from, const codepage::TUnicodeTable& to,
                            const Pair (&lookAlikes)[N], bool keepAscii) {
    TByteMap m = Identity();
    for (int c = 0; c < 256; ++c) {
        // With keepAscii the codes below 128 stay as they are, and look-alikes given for them
        // would have no effect. The DOS to Windows map does without it, since its list has entries
        // for 15 and 127.
        if (keepAscii && c < 128)
            continue;
        bool found = false;
        // The lowest matching code wins when the target table holds the same character more than
        // once.
        for (int d = 0; d < 256 && !found; ++d) {
            if (to[d] == from[c]) {
                m[c] = static_cast<unsigned char>(d);
                found = true;
            }
        }
        // A look-alike is used only when no exact match exists, so an entry for a code that has
        // one is ignored. If a code were listed twice, the later entry would win.
        if (!found) {
            for (const Pair& p : lookAlikes)
                if (p.from == c)
                    m[c] = p.to;
        }
    }
    return m;
}

// Line-drawing codes become '+', '-' or the broken bar 0xA6, which keeps the outline of a drawn
// table roughly readable.
constexpr Pair kDosToWindowsLike[] = {
    {15, 0xA4},   {127, 0xA6},  {158, 'P'},   {169, 0xAC},  {176, 0xA6},  {177, 0xA6},
    {178, 0xA6},  {179, 0xA6},  {180, 0xA6},  {181, 0xA6},  {182, 0xA6},  {183, '+'},
    {184, '+'},   {185, 0xA6},  {186, 0xA6},  {187, '+'},   {188, '+'},   {189, '+'},
    {190, '+'},   {191, '+'},   {192, '+'},   {193, '-'},   {194, '-'},   {195, '+'},
    {196, '-'},   {197, '+'},   {198, '+'},   {199, '+'},   {200, '+'},   {201, '+'},
    {202, '-'},   {203, '-'},   {204, '+'},   {205, '-'},   {206, '+'},   {207, '-'},
    {208, '-'},   {209, '-'},   {210, '-'},   {211, '+'},   {212, '+'},   {213, '+'},
    {214, '+'},   {215, '+'},   {216, '+'},   {217, '+'},   {218, '+'},   {219, 0xA6},
    {220, '_'},   {221, 0xA6},  {222, 0xA6},  {223, 0xAF},  {224, 'a'},   {226, 'G'},
    {227, 'p'},   {228, 'S'},   {229, 's'},   {231, 't'},   {232, 'F'},   {233, 'T'},
    {234, 'O'},   {235, 'd'},   {236, '8'},   {237, 'f'},   {238, 'e'},   {239, 'n'},
    {240, '='},   {242, '='},   {243, '='},   {244, '('},   {245, ')'},   {247, 0x98},
    {249, 0xB7},  {251, 'v'},   {252, 'n'},   {254, 0xA6}};

// The entries 164 to 15 and 166 to 221 are the reverse of entries in the list above; most others,
// such as 138 to 'S', lose the difference for good.
constexpr Pair kWindowsToDosLike[] = {
    {130, ','},  {132, ','},  {133, '.'},  {134, '+'},  {135, 216},  {136, '^'},  {137, '%'},
    {138, 'S'},  {139, '<'},  {140, 'O'},  {145, '`'},  {146, '\''}, {147, '"'},  {148, '"'},
    {149, 7},    {150, '-'},  {151, '-'},  {152, '~'},  {153, 'T'},  {154, 's'},  {155, '>'},
    {156, 'o'},  {159, 152},  {164, 15},   {166, 221},  {168, '"'},  {169, 'c'},  {173, '-'},
    {174, 'r'},  {175, '_'},  {179, '3'},  {180, '\''}, {184, ','},  {185, '1'},  {190, '_'},
    {192, 133},  {193, 160},  {194, 131},  {195, 'A'},  {200, 138},  {202, 136},  {203, 137},
    {204, 141},  {205, 161},  {206, 140},  {207, 139},  {208, 'D'},  {210, 149},  {211, 162},
    {212, 147},  {213, 'O'},  {215, 'x'},  {216, 'O'},  {217, 151},  {218, 163},  {219, 150},
    {221, 'Y'},  {222, '_'},  {227, 'a'},  {240, 'd'},  {245, 'o'},  {248, 'o'},  {253, 'y'},
    {254, '_'}};

// Between Macintosh and DOS the codes without an equivalent are paired one to
// one, so that converting there and back restores the text. These pairs come
// first; the rest of the unmatched codes are paired in ascending order.
constexpr Pair kMacDosPairs[] = {
    {139, 254}, {155, 255}, {160, 158}, {170, 176}, {208, 192}, {210, 194}, {211, 195},
    {219, 201}, {255, 252}, {165, 249}, {183, 228}, {182, 235}, {184, 169}};

// Both directions are built together, since each pairing fills one entry in each map.
struct MacDos {
    TByteMap macToDos;
    TByteMap dosToMac;
};

// Pairs in order of preference: ASCII with itself, the fixed pairs, equal Unicode characters, then
// whatever is left. The used marks keep a later step from taking a code that an earlier one has
// paired.
constexpr MacDos BuildMacDos() {
    MacDos r{Identity(), Identity()};
    bool macUsed[256] = {};
    bool dosUsed[256] = {};
    auto pair = [&](int mac, int dos) {
        r.macToDos[mac] = static_cast<unsigned char>(dos);
        r.dosToMac[dos] = static_cast<unsigned char>(mac);
        macUsed[mac] = true;
        dosUsed[dos] = true;
    };
    for (int c = 0; c < 128; ++c)
        pair(c, c);
    // Codes in this list must be 128 or above and occur once on each side; a repeat would
    // overwrite half of an earlier pair and upset the count the last step depends on.
    for (const Pair& p : kMacDosPairs)
        pair(p.from, p.to);
    for (int m = 128; m < 256; ++m) {
        if (macUsed[m])
            continue;
        for (int d = 128; d < 256; ++d) {
            if (!dosUsed[d] && codepage::kMac[m] == codepage::kDos[d]) {
                pair(m, d);
                break;
            }
        }
    }
    // Each pair so far took one code from either upper half, so as many DOS codes as Macintosh
    // codes are still free and the search ends before 256. d need not go back, since codes it has
    // passed stay used.
    int d = 128;
    for (int m = 128; m < 256; ++m) {
        if (macUsed[m])
            continue;
        while (dosUsed[d])
            ++d;
        pair(m, d);
    }
    // The single quotes both become the apostrophe, and the section sign goes
    // to the code that comes back as the product sign.
    r.macToDos[212] = '\'';
    // These overrides come after the pairing, which would otherwise overwrite them. They change
    // macToDos alone: Macintosh 213 becomes the apostrophe and returns as 39, and 164 becomes 169
    // and returns as 184, while dosToMac keeps the partners found above.
    r.macToDos[213] = '\'';
    r.macToDos[164] = 169;
    return r;
}

constexpr MacDos kMacDos = BuildMacDos();

} // namespace

constexpr std::array<TCharInfo, 256> CharInfoTable = BuildCharInfo();
constexpr TByteMap UpperCaseMap = BuildUpper();
constexpr TByteMap LowerCaseMap = BuildLower();
constexpr TByteMap CollationSequence = BuildSequence();
// Stops the build if an edit to the letter order drops or repeats a code.
static_assert(IsPermutation(CollationSequence));
constexpr TByteMap CollationRank = BuildRank(CollationSequence);

// CodeTableMap refers to these maps by position, so the order here and the indexes there must
// change together.
constexpr std::array<TByteMap, 6> CodeTableMaps = {
    BuildMap(codepage::kDos, codepage::kWindows, kDosToWindowsLike, false),
    BuildMap(codepage::kWindows, codepage::kDos, kWindowsToDosLike, true),
    Identity(), // Macintosh text is taken as Windows text unchanged
    Identity(),
    kMacDos.macToDos,
    kMacDos.dosToMac,
};

// Returns a pointer to a constant table, which the caller must not free. Null means there is no
// map to apply: either both code tables are the same or the pair is not one of the six handled.
// Between Macintosh and Windows the result is an identity map, not null.
const TByteMap* CodeTableMap(int from, int to) {
    if (from == to)
        return nullptr;
    if (from == CodeTableDos && to == CodeTableWindows)
        return &CodeTableMaps[0];
    if (from == CodeTableWindows && to == CodeTableDos)
        return &CodeTableMaps[1];
    if (from == CodeTableMac && to == CodeTableWindows)
        return &CodeTableMaps[2];
    if (from == CodeTableWindows && to == CodeTableMac)
        return &CodeTableMaps[3];
    if (from == CodeTableMac && to == CodeTableDos)
        return &CodeTableMaps[4];
    if (from == CodeTableDos && to == CodeTableMac)
        return &CodeTableMaps[5];
    return nullptr;
}

// Has nothing to do, since the collation tables are complete at compile time; they can be read
// before this is called.
void InitCollationTables() {}
