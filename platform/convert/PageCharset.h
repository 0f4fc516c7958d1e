#pragma once
// The character set of a web page: which one its bytes are in (the one
// sniffer every reader, writer and test of pages asks), how its text is
// decoded and how a translation written into it is encoded.
//
// A page whose character set writes ASCII as ASCII and never uses an ASCII
// byte inside another character (UTF-8, Windows-1252, the ISO-8859 sets,
// Shift_JIS, GBK, Big5, EUC-KR...) is walked in its own bytes: markup is
// found where its bytes are, and only the text between is decoded. Any
// other (UTF-16 with or without a byte-order mark; the ISO-2022 sets,
// UTF-7) is walked as its text in UTF-8 and turned back into the page's own
// bytes when it is written; where that turning back would not give the
// page's bytes exactly, the page cannot be written into itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mdfconv {

// How bytes of a page's text become characters and characters bytes.
class PageCharset {
public:
    enum class Kind : std::uint8_t {
        Utf8,
        Cp1252,  // also what Latin-1 and ASCII mean on the web
        System,  // another set the system converts (iconv)
        Unknown, // a set the system does not know: read as Windows-1252, written in ASCII
    };

    PageCharset();
    PageCharset(Kind kind, std::string name);
    ~PageCharset();
    PageCharset(const PageCharset& other);
    PageCharset& operator=(const PageCharset& other);

    Kind kind() const { return m_kind; }
    // The set's name for the system's conversion ("UTF-8", "WINDOWS-1252",
    // "ISO-8859-2"), or the page's own label for one the system lacks.
    const std::string& Name() const { return m_name; }

    // Appends the UTF-8 of `bytes`; a byte sequence that is no character
    // of the set becomes U+FFFD and is counted in `unreadable`.
    void Decode(std::string_view bytes, std::string& utf8, std::size_t* unreadable = nullptr) const;
    // Appends the bytes of one character; false when the set has none for it
    // (a page then writes it as a numeric reference).
    bool Encode(std::uint32_t code, std::string& out) const;

    // UTF-8 that stands for a page in another set (the system's name),
    // into which it is turned back: a character that set lacks is not
    // encoded.
    static PageCharset Utf8For(std::string pageSet);

private:
    struct Converters;
    Kind m_kind = Kind::Utf8;
    std::string m_name = "UTF-8";
    std::string m_pageSet;  // Utf8For
    mutable std::unique_ptr<Converters> m_converters;  // opened when first needed
};

// A page's bytes as the reader and the writer walk them.
class PageSource {
public:
    explicit PageSource(std::string_view bytes);

    // The bytes walked: the page itself, or its text in UTF-8 where the
    // page's set is not walked in its own bytes. Places (anchors) are
    // offsets into these.
    std::string_view Walked() const { return m_transcoded ? std::string_view(m_text) : m_page; }
    // The character set of the walked bytes.
    const PageCharset& Charset() const { return m_charset; }
    // Whether the walked bytes are the page's text turned into UTF-8.
    bool Transcoded() const { return m_transcoded; }
    // Whether bytes walked and changed can be turned back into the page's
    // own set, so that what was not changed is the page's bytes exactly.
    bool Writable() const { return m_writable; }
    // The page's name of its set, as the sniffer found it ("UTF-16LE").
    const std::string& PageSetName() const { return m_pageSet; }
    // Walked bytes (a changed copy of Walked()) in the page's own set;
    // false when they cannot be.
    bool Restore(std::string_view walked, std::string& page) const;
    // Characters of the page that could not be read, each now U+FFFD.
    std::size_t Unreadable() const { return m_unreadable; }

private:
    std::string_view m_page;
    std::string m_text;
    PageCharset m_charset;
    std::string m_pageSet;
    bool m_transcoded = false;
    bool m_writable = true;
    std::size_t m_unreadable = 0;
    std::string m_trailer;  // a last odd byte of a UTF-16 page, kept as it is
};

// The first bytes of a page as ASCII-compatible text (a UTF-16 page's in
// UTF-8), for telling whether a file is a page at all.
std::string PageHead(std::string_view bytes, std::size_t size);

// The character set a page declares in its first bytes (a meta element's
// charset, or the XML declaration's encoding), as written; empty when none.
std::string DeclaredPageCharset(std::string_view bytes);

}  // namespace mdfconv
