/*
 * Finds out which character set an HTML page is in, gives its text as UTF-8 and writes single
 * characters back in the page's own bytes. PageSource looks at a byte-order mark first, then at
 * the zero bytes of unmarked UTF-16, then at the declared label, and checks that label against
 * whether the bytes are valid UTF-8. UTF-16 and shift-state sets are converted whole into m_text,
 * and Restore turns such text back; other pages keep their own bytes, read and written in pieces
 * through PageCharset. Its const Decode and Encode open iconv descriptors on first use and keep
 * them in m_converters, so even const calls change shared state.
 */
#include "platform/convert/PageCharset.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/HtmlTokens.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace mdfconv {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Quotes go as well as blanks, so a label written as "'utf-8' " comes out as utf-8. Input of
// nothing but these characters gives an empty string, which Classify takes for no declaration.
std::string Trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n\f\"'");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n\f\"'");
    return std::string(s.substr(b, e - b + 1));
}

bool OneOf(std::string_view s, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return s == n; });
}

// iconv_open takes the target set first and the source second. It reports failure as -1 cast to
// iconv_t, not as null, hence Opened below.
iconv_t Open(const char* to, const char* from) { return iconv_open(to, from); }
bool Opened(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// Converts `in` whole through `cd` into `out`; false at the first sequence
// the conversion cannot take. The conversion starts and ends in its
// initial state.
bool ConvertWhole(iconv_t cd, std::string_view in, std::string& out) {
    (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    // Four bytes for each input byte plus a little for shift sequences is only a first guess;
    // E2BIG below doubles the buffer. The position is kept as the offset `used` because resizing
    // can move the storage.
    std::string buffer(in.size() * 4 + 16, '\0');
    std::size_t used = 0;
    for (bool flushed = false; !flushed;) {
        char* outPtr = buffer.data() + used;
        std::size_t outLeft = buffer.size() - used;
        std::size_t r = 0;
        if (inLeft > 0) {
            r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        } else {
            // With the input used up, a call without input writes whatever returns a shift-state
            // set to its initial state. The loop ends only once this has succeeded, else the
            // output could stop in a shifted state.
            r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            flushed = r != static_cast<std::size_t>(-1);
        }
        // Counted before the error is looked at: on E2BIG iconv has already written part of the
        // output and moved inPtr past what it took, so the next round neither loses nor repeats
        // anything.
        used = buffer.size() - outLeft;
        if (r == static_cast<std::size_t>(-1)) {
            // An invalid sequence and one cut off at the end of the input both fail here. `out` is
            // still untouched, since it is appended to only after the whole input is converted.
            if (errno != E2BIG) return false;
            buffer.resize(buffer.size() * 2);
        }
    }
    out.append(buffer.data(), used);
    return true;
}

// The system's name for a character set a page names, after the labels
// browsers know: what Latin-1 and ASCII mean on the web (Windows-1252),
// Shift_JIS as Windows writes it, and so on.
std::string SystemName(const std::string& label) {
    static const struct {
        const char* label;
        const char* name;
    } kLabels[] = {
        {"iso-8859-9", "WINDOWS-1254"}, {"latin5", "WINDOWS-1254"},   {"l5", "WINDOWS-1254"},
        {"tis-620", "CP874"},           {"iso-8859-11", "CP874"},     {"windows-874", "CP874"},
        {"gb2312", "GB18030"},          {"gbk", "GB18030"},           {"x-gbk", "GB18030"},
        {"chinese", "GB18030"},         {"csgb2312", "GB18030"},      {"gb_2312-80", "GB18030"},
        {"shift_jis", "CP932"},         {"shift-jis", "CP932"},       {"sjis", "CP932"},
        {"ms_kanji", "CP932"},          {"x-sjis", "CP932"},          {"windows-31j", "CP932"},
        {"csshiftjis", "CP932"},        {"ms932", "CP932"},           {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},    {"korean", "CP949"},          {"windows-949", "CP949"},
        {"big5", "BIG5-HKSCS"},         {"big5-hkscs", "BIG5-HKSCS"}, {"cn-big5", "BIG5-HKSCS"},
        {"x-x-big5", "BIG5-HKSCS"},     {"x-mac-roman", "MACINTOSH"}, {"mac", "MACINTOSH"},
        {"macintosh", "MACINTOSH"},     {"x-euc-jp", "EUC-JP"},
    };
    // The comparison is exact and the table is in lower case, so the label must be lowered first,
    // as Classify does. "sjis" gives CP932; "koi8-r" is not listed and goes on as KOI8-R.
    for (const auto& l : kLabels) {
        if (label == l.label) return l.name;
    }
    // Classify tests the result for parts such as "2022" and "UTF-16", which relies on the upper
    // case made here.
    std::string name = label;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// What a page's declared set means for its reading.
enum class Declared : std::uint8_t { None, Utf8, Cp1252, System, Stateful, Unknown };

// Sorts a label into the way its page is to be read. `name` stays as it came for an empty label
// and for the two fixed lists; for System and Stateful it becomes the name iconv knows, for
// Unknown the lowered label.
Declared Classify(const std::string& label, std::string& name) {
    const std::string l = Lower(Trimmed(label));
    if (l.empty()) return Declared::None;
    // A declaration read from ASCII bytes cannot be right about UTF-16:
    // browsers read such a page as UTF-8.
    if (OneOf(l, {"utf-8", "utf8", "unicode-1-1-utf-8", "x-unicode20utf8", "utf-16", "utf-16le", "utf-16be",
                  "unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff", "unicodefffe"}))
        return Declared::Utf8;
    if (OneOf(l, {"iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "latin1", "l1", "ascii",
                  "us-ascii", "windows-1252", "cp1252", "x-cp1252", "cp819", "ibm819", "csisolatin1",
                  "iso-ir-100", "ansi_x3.4-1968"}))
        return Declared::Cp1252;
    name = SystemName(l);
    // These are the same two conversions Decode and Encode open later. Both must exist: a set the
    // system can read but not write, or the reverse, counts as Unknown.
    iconv_t in = Open("UTF-8", name.c_str());
    iconv_t out = Open(name.c_str(), "UTF-32LE");
    const bool known = Opened(in) && Opened(out);
    Declared kind = Declared::Unknown;
    if (known) {
        const std::string upper = name;
        // In these sets the meaning of a byte depends on the shift sequences before it, so a slice
        // of the page cannot be decoded by itself. PageSource converts such pages whole.
        if (upper.find("2022") != std::string::npos || upper == "UTF-7" || upper == "UTF7" || upper == "HZ" ||
            upper.find("HZ-") == 0) {
            kind = Declared::Stateful;
        } else if (upper.find("UTF-16") == 0 || upper.find("UTF-32") == 0 || upper.find("UCS-") == 0 ||
                   upper.find("UTF16") == 0 || upper.find("UTF32") == 0) {
            kind = Declared::Utf8;
        } else {
            // A set that writes ASCII otherwise (EBCDIC) could not have
            // been declared in ASCII: the declaration is taken for none.
            std::string ascii;
            // The characters 32 to 126, then tab, line feed and carriage return, must each read as
            // themselves. Encode depends on this when it writes a code below 0x80 as that one byte
            // without asking iconv.
            for (char c = ' '; c < 127; ++c) ascii += c;
            ascii += "\t\n\r";
            std::string back;
            kind = ConvertWhole(in, ascii, back) && back == ascii ? Declared::System : Declared::None;
        }
    }
    // One of the two may have opened although the other failed, so each is tested by itself.
    if (Opened(in)) iconv_close(in);
    if (Opened(out)) iconv_close(out);
    if (kind == Declared::Unknown) name = l;
    return kind;
}

// Pure ASCII is valid UTF-8 too, so validity alone says nothing about the set. Only with a byte
// from 0x80 up does it speak for UTF-8 against a declaration.
bool HasMultiByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// UTF-16 without a byte-order mark: markup of ASCII characters, each with
// a zero byte beside it (after it in little-endian order, before it in
// big-endian order).
bool LooksLikeUtf16(std::string_view bytes, bool& littleEndian) {
    // At most the first 512 bytes are looked at, and fewer than four pairs are too little to judge
    // by.
    const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 256);
    if (pairs < 4) return false;
    std::size_t le = 0, be = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned char b = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The character < is 3C 00 in little-endian order and 00 3C in big-endian order. A pair of
        // two zero bytes counts for neither.
        le += b == 0 && a != 0 && a < 0x80;
        be += a == 0 && b != 0 && b < 0x80;
    }
    littleEndian = le >= be;
    const std::size_t ascii = std::max(le, be);
    // Nine tenths of the pairs must fit: of 256 pairs, 231 are enough (2310 against 2304) and 230
    // are not.
    if (ascii * 10 < pairs * 9) return false;
    // The first character that is not blank starts markup.
    for (std::size_t i = 0; i < pairs; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[2 * i + (littleEndian ? 0 : 1)]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '<';
    }
    return false;
}

// UTF-16 into UTF-8, every code unit kept: a surrogate without its other
// half is written as the three bytes UTF-8 would give it, so that the way
// back gives the same units. A last odd byte goes to `trailer`.
void Utf16ToWalked(std::string_view bytes, bool littleEndian, std::string& out, std::string& trailer,
                   std::size_t& lone) {
    // Seven bytes make three units, and the seventh byte goes to `trailer`.
    const std::size_t units = bytes.size() / 2;
    out.reserve(units + units / 2);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned char b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return littleEndian ? (std::uint32_t(b) << 8 | a) : (std::uint32_t(a) << 8 | b);
    };
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                // step of i passes over the low half.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A joined pair is 0x10000 or more by now, so only a half without its partner is counted.
        if (u >= 0xD800 && u <= 0xDFFF) ++lone;
        AppendUtf8(out, u);
    }
    trailer.assign(bytes.substr(units * 2));
}

// The way back from Utf16ToWalked. The three bytes of a lone surrogate are accepted: ED A0 BD
// gives the unit D83D again. False means a wrong lead byte, a missing continuation byte or a
// cut-off end, and `out` may then hold the part already converted.
bool WalkedToUtf16(std::string_view walked, bool littleEndian, std::string& out) {
    out.reserve(walked.size() * 2);
    auto put = [&](std::uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    };
    for (std::size_t i = 0; i < walked.size();) {
        const unsigned char b0 = static_cast<unsigned char>(walked[i]);
        std::uint32_t u = 0;
        std::size_t extra = 0;
        if (b0 < 0x80) u = b0;
        else if (b0 >= 0xC2 && b0 <= 0xDF) u = b0 & 0x1F, extra = 1;
        else if (b0 >= 0xE0 && b0 <= 0xEF) u = b0 & 0x0F, extra = 2;
        else if (b0 >= 0xF0 && b0 <= 0xF4) u = b0 & 0x07, extra = 3;
        else return false;
        if (extra > 0 && i + extra >= walked.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char b = static_cast<unsigned char>(walked[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            u = (u << 6) | (b & 0x3F);
        }
        i += extra + 1;
        if (u >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            u -= 0x10000;
            put(0xD800 + (u >> 10));
            put(0xDC00 + (u & 0x3FF));
        } else {
            put(u);
        }
    }
    return true;
}

}  // namespace

// Owns up to two descriptors. -1 marks one not opened yet, so the destructor closes just those
// that were opened.
struct PageCharset::Converters {
    iconv_t decode = reinterpret_cast<iconv_t>(-1);
    iconv_t encode = reinterpret_cast<iconv_t>(-1);
    ~Converters() {
        if (Opened(decode)) iconv_close(decode);
        if (Opened(encode)) iconv_close(encode);
    }
};

PageCharset::PageCharset() = default;
PageCharset::PageCharset(Kind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
PageCharset::~PageCharset() = default;
// The converters are not copied: a descriptor carries conversion state and must be closed once.
// The copy opens its own when it first needs them.
PageCharset::PageCharset(const PageCharset& other)
    : m_kind(other.m_kind), m_name(other.m_name), m_pageSet(other.m_pageSet) {}
PageCharset& PageCharset::operator=(const PageCharset& other) {
    if (this != &other) {
        m_kind = other.m_kind;
        m_name = other.m_name;
        m_pageSet = other.m_pageSet;
        // The old descriptors belong to the former m_name; if they were kept, Decode and Encode
        // would go on converting with that set.
        m_converters.reset();
    }
    return *this;
}

// For text walked as UTF-8 that will later be converted to `pageSet`. Encode then refuses a
// character that set lacks, which would otherwise make the conversion of the whole page fail in
// Restore.
PageCharset PageCharset::Utf8For(std::string pageSet) {
    PageCharset charset(Kind::Utf8, "UTF-8");
    charset.m_pageSet = std::move(pageSet);
    return charset;
}

// Appends to `utf8` and has no failure result: what cannot be read becomes U+FFFD and is counted
// in `unreadable`, which may be null.
void PageCharset::Decode(std::string_view bytes, std::string& utf8, std::size_t* unreadable) const {
    auto bad = [&]() {
        AppendUtf8(utf8, kReplacement);
        if (unreadable) ++*unreadable;
    };
    if (m_kind == Kind::Utf8) {
        // A surrogate's three bytes (half a pair of a UTF-16 page) are one
        // character that cannot be read.
        std::size_t start = 0;
        for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
            // ED followed by A0 to BF and a continuation byte is a code from D800 to DFFF. ED 80
            // to ED 9F begin ordinary characters and stay in the slice handed to Utf8Repaired.
            if (static_cast<unsigned char>(bytes[i]) != 0xED ||
                (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) != 0xA0 ||
                (static_cast<unsigned char>(bytes[i + 2]) & 0xC0) != 0x80)
                continue;
            utf8 += Utf8Repaired(bytes.substr(start, i - start), unreadable);
            bad();
            start = i + 3;
            i += 2;
        }
        utf8 += Utf8Repaired(bytes.substr(start), unreadable);
        return;
    }
    if (m_kind == Kind::Cp1252 || m_kind == Kind::Unknown) {
        for (char c : bytes) AppendUtf8(utf8, Cp1252ToUnicode(static_cast<unsigned char>(c)));
        return;
    }
    if (!m_converters) m_converters = std::make_unique<Converters>();
    if (!Opened(m_converters->decode)) m_converters->decode = Open("UTF-8", m_name.c_str());
    iconv_t cd = m_converters->decode;
    // When iconv cannot open the set, the bytes are read as Windows-1252, and none of them is
    // counted as unreadable.
    if (!Opened(cd)) {
        for (char c : bytes) AppendUtf8(utf8, Cp1252ToUnicode(static_cast<unsigned char>(c)));
        return;
    }
    // A sequence the set has no character for is one character that
    // cannot be read, and the conversion goes on after its first byte.
    (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    for (;;) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = inLeft > 0 ? iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft)
                                         : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        // errno is taken at once, before the append below can change it.
        const int error = r == static_cast<std::size_t>(-1) ? errno : 0;
        utf8.append(buffer, sizeof buffer - outLeft);
        // The buffer was only full. Its contents are already in `utf8`, so the next round starts
        // with it empty.
        if (error == E2BIG) continue;
        if (error != 0) {
            // The error came from the closing call, where no byte is left to skip; going on would
            // repeat it without end.
            if (inLeft == 0) break;
            bad();
            ++inPtr;
            --inLeft;
            (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // With input used up, a round that writes nothing ends the loop. The round that takes the
        // last bytes normally writes something, so another follows it to flush the converter.
        if (inLeft == 0 && r != static_cast<std::size_t>(-1) && outLeft == sizeof buffer) break;
    }
}

// False means the set has no bytes for the character, and `out` is then unchanged, so the caller
// can write it in another form.
bool PageCharset::Encode(std::uint32_t code, std::string& out) const {
    if (m_kind == Kind::Utf8 && !m_pageSet.empty() && code >= 0x80) {
        // The character must be one the page's own set has.
        PageCharset page(Kind::System, m_pageSet);
        std::string bytes;
        // Only the answer counts, and the bytes are dropped. The temporary is of kind System, so
        // the call does not come back to this branch; it opens a converter anew for each character
        // asked about.
        if (!page.Encode(code, bytes)) return false;
    }
    if (m_kind == Kind::Utf8) {
        AppendUtf8(out, code);
        return true;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
        return true;
    }
    if (m_kind == Kind::Unknown) return false;
    if (m_kind == Kind::Cp1252) {
        // The C1 controls are no characters of a page in Windows-1252.
        const int byte = UnicodeToCp1252(code);
        // The test is on the code, not on the byte: U+20AC is written as byte 0x80, while the
        // control character U+0080 is refused.
        if (byte < 0 || (code >= 0x80 && code < 0xA0)) return false;
        out += static_cast<char>(byte);
        return true;
    }
    if (!m_converters) m_converters = std::make_unique<Converters>();
    if (!Opened(m_converters->encode)) m_converters->encode = Open(m_name.c_str(), "UTF-32LE");
    // Surrogates and codes above 0x10FFFF are not characters, so they are refused before iconv
    // sees them.
    if (!Opened(m_converters->encode) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    // Lowest byte first, to match the UTF-32LE the converter was opened for: U+20AC becomes AC 20
    // 00 00.
    const char in[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                        static_cast<char>((code >> 16) & 0xFF), static_cast<char>(code >> 24)};
    std::string bytes;
    if (!ConvertWhole(m_converters->encode, std::string_view(in, 4), bytes) || bytes.empty()) return false;
    out += bytes;
    return true;
}

PageSource::PageSource(std::string_view bytes) : m_page(bytes) {
    bool littleEndian = true;
    const bool markedLe = bytes.substr(0, 2) == "\xFF\xFE";
    const bool markedBe = bytes.substr(0, 2) == "\xFE\xFF";
    if (markedLe || markedBe || (bytes.substr(0, 3) != "\xEF\xBB\xBF" && LooksLikeUtf16(bytes, littleEndian))) {
        // A mark settles the byte order. Without one, LooksLikeUtf16 has already set it.
        if (markedLe || markedBe) littleEndian = markedLe;
        m_pageSet = littleEndian ? "UTF-16LE" : "UTF-16BE";
        m_transcoded = true;
        std::size_t lone = 0;
        // A byte-order mark is converted along with the text and stands at its start as EF BB BF,
        // so Restore writes it back in the page's byte order.
        Utf16ToWalked(bytes, littleEndian, m_text, m_trailer, lone);
        // This charset carries no page set of its own, so Encode accepts characters beyond ASCII
        // without asking a second set.
        m_charset = PageCharset(PageCharset::Kind::Utf8, "UTF-8");
        return;
    }
    std::string name;
    // A UTF-8 mark outranks the declaration, which is then not even looked for.
    const Declared declared =
        bytes.substr(0, 3) == "\xEF\xBB\xBF" ? Declared::Utf8 : Classify(DeclaredPageCharset(bytes), name);
    const bool valid = IsValidUtf8(bytes);
    // Bytes that are not valid throughout can still be taken for UTF-8 if DecideTextDecoding says
    // so. A page that declares UTF-8 goes through here too and may end as Windows-1252.
    auto utf8OrWestern = [&]() {
        if (valid || DecideTextDecoding(bytes).utf8) return PageCharset(PageCharset::Kind::Utf8, "UTF-8");
        return PageCharset(PageCharset::Kind::Cp1252, "WINDOWS-1252");
    };
    switch (declared) {
    case Declared::None:
    case Declared::Utf8: m_charset = utf8OrWestern(); break;
    case Declared::Unknown:
        // Read as a page that names no set; what is written is written in
        // ASCII, every other character as a reference, which any set reads.
        m_charset = PageCharset(PageCharset::Kind::Unknown, name);
        // A page of pure ASCII stays Unknown, so Encode goes on refusing everything from 0x80 up.
        if (valid && HasMultiByte(bytes)) m_charset = PageCharset(PageCharset::Kind::Utf8, "UTF-8");
        break;
    case Declared::Cp1252:
    case Declared::System:
        // A page that says otherwise but is UTF-8 throughout was saved as
        // UTF-8: its letters are read, and written, so.
        if (valid && HasMultiByte(bytes)) m_charset = PageCharset(PageCharset::Kind::Utf8, "UTF-8");
        else if (declared == Declared::Cp1252) m_charset = PageCharset(PageCharset::Kind::Cp1252, "WINDOWS-1252");
        else m_charset = PageCharset(PageCharset::Kind::System, name);
        break;
    case Declared::Stateful: {
        // m_pageSet and m_transcoded must be set before the trial further down, because Restore
        // reads both.
        m_pageSet = name;
        m_transcoded = true;
        m_charset = PageCharset::Utf8For(name);
        const PageCharset page(PageCharset::Kind::System, name);
        // Decoded in one call from the first byte, so that the shift state carries through the
        // whole page.
        page.Decode(bytes, m_text, &m_unreadable);
        std::string back;
        // The page may be written only if all of it was read and converting it back gives the same
        // bytes. A page with redundant shift sequences, for example, can come back different in
        // places nobody edited.
        m_writable = m_unreadable == 0 && Restore(m_text, back) && back == bytes;
        return;
    }
    }
    // The set actually chosen, not the one declared: a page that says iso-8859-1 but is read as
    // UTF-8 has "UTF-8" here.
    m_pageSet = m_charset.Name();
}

// Turns walked text into the page's bytes; for a page that was not transcoded it is a plain copy.
// After a false result `page` may hold part of the text and must not be used.
bool PageSource::Restore(std::string_view walked, std::string& page) const {
    page.clear();
    if (!m_transcoded) {
        page.assign(walked);
        return true;
    }
    if (m_pageSet == "UTF-16LE" || m_pageSet == "UTF-16BE") {
        if (!WalkedToUtf16(walked, m_pageSet == "UTF-16LE", page)) return false;
        page += m_trailer;
        return true;
    }
    // The whole text goes through one conversion, so that shift sequences are placed in order and
    // closed at the end.
    iconv_t cd = Open(m_pageSet.c_str(), "UTF-8");
    if (!Opened(cd)) return false;
    const bool done = ConvertWhole(cd, walked, page);
    iconv_close(cd);
    return done;
}

// The start of a page as text whose markup can be searched as ASCII, without a byte-order mark.
// The limit is in bytes, so the last character may be cut.
std::string PageHead(std::string_view bytes, std::size_t size) {
    bool littleEndian = true;
    const bool markedLe = bytes.substr(0, 2) == "\xFF\xFE";
    const bool markedBe = bytes.substr(0, 2) == "\xFE\xFF";
    if (markedLe || markedBe || (bytes.substr(0, 3) != "\xEF\xBB\xBF" && LooksLikeUtf16(bytes, littleEndian))) {
        if (markedLe || markedBe) littleEndian = markedLe;
        std::string head, trailer;
        std::size_t lone = 0;
        // Two bytes for each byte wanted, rounded down to whole units: with `size` 100 and a page
        // of 151 bytes, 150 are converted.
        Utf16ToWalked(bytes.substr(0, std::min(bytes.size(), size * 2) & ~std::size_t{1}), littleEndian, head,
                      trailer, lone);
        if (head.substr(0, 3) == "\xEF\xBB\xBF") head.erase(0, 3);
        return head.substr(0, size);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes.substr(0, size));
}

// Returns the label as the page gives it, not checked against known sets, or an empty string. Only
// the first 4096 bytes after a UTF-8 mark are searched.
std::string DeclaredPageCharset(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::size_t scan = std::min<std::size_t>(bytes.size(), 4096);
    // An XML declaration names the set first.
    if (bytes.substr(0, 5) == "<?xml") {
        const std::size_t end = bytes.substr(0, scan).find("?>");
        const std::string declaration = Lower(bytes.substr(0, end == std::string_view::npos ? scan : end));
        const std::size_t at = declaration.find("encoding");
        if (at != std::string::npos) {
            std::size_t b = declaration.find_first_of("\"'", at);
            if (b != std::string::npos) {
                // The closing quote must be the same character as the opening one. If either is
                // absent, the search goes on with the meta tags.
                const std::size_t e = declaration.find(declaration[b], b + 1);
                if (e != std::string::npos) return declaration.substr(b + 1, e - b - 1);
            }
        }
    }
    std::string found;
    TokenizeHtml(bytes, 0, scan, [&](const HtmlToken& t) {
        // The first tag that yields a label wins; the tokenizer still runs to the end of the
        // range, and later tokens are ignored.
        if (!found.empty() || t.kind != HtmlTokenKind::StartTag || t.name != "meta") return;
        std::string charset, content, equiv;
        for (const HtmlAttribute& a : AttributesOfTag(bytes, t)) {
            const std::string value(bytes.substr(a.valueBegin, a.valueEnd - a.valueBegin));
            if (a.name == "charset" && charset.empty()) charset = Trimmed(value);
            else if (a.name == "content" && content.empty()) content = value;
            else if (a.name == "http-equiv" && equiv.empty()) equiv = Lower(Trimmed(value));
        }
        if (!charset.empty()) {
            found = charset;
            return;
        }
        const std::string lower = Lower(content);
        const std::size_t at = lower.find("charset");
        if (at == std::string::npos) return;
        // In "text/html; charset=Shift_JIS" the word is found at 11, so b starts at 18 on the
        // equals sign and moves to 19; e stops at 28, and the label is shift_jis.
        std::size_t b = at + 7;
        while (b < lower.size() && (lower[b] == ' ' || lower[b] == '\t')) ++b;
        if (b >= lower.size() || lower[b] != '=') return;
        ++b;
        while (b < lower.size() && (lower[b] == ' ' || lower[b] == '\t' || lower[b] == '"' || lower[b] == '\''))
            ++b;
        std::size_t e = b;
        while (e < lower.size() && lower[e] != ';' && lower[e] != '"' && lower[e] != '\'' && lower[e] != ' ') ++e;
        // Nothing after the equals sign leaves `found` empty, so a later meta tag can still supply
        // the label.
        found = lower.substr(b, e - b);
    });
    return found;
}

}  // namespace mdfconv
