#include "documents/MdfTokenizer.h"

#include "core/OutputMessage.h"
#include "documents/MdfValue.h"
#include "platform/convert/MdfErrors.h"

#include <string>

namespace {

// Longest token: a text run is cut there and goes on in the next token; a
// single tag that long is damaged input and stops the reader with a status.
constexpr std::uint16_t kMaxToken = 60000;
// A run of tags of one group is one token only up to this length: the next
// tag of the run begins a token of its own, so that a long run (thousands of
// pictures or links in a row) is read whole, in pieces.
constexpr std::uint16_t kMaxTagRun = kMaxToken / 2;

} // namespace

CMdfTokenizer::CMdfTokenizer(CMdfSource* inner) : m_inner(inner) {
    if (!m_inner) m_status = MDF_MEMORYALLOCERROR;
}

int CMdfTokenizer::KindOfGroup(char group) {
    switch (group) {
    case 'd':
        return kMdfTokenDocument;
    case 's':
        return kMdfTokenSection;
    case 'p':
        return kMdfTokenParagraph;
    case 'e':
        return kMdfTokenEndMark;
    case 'c':
        return kMdfTokenCharacter;
    default:
        return kMdfTokenOther;
    }
}

void CMdfTokenizer::TakeInnerStatus() {
    if (m_inner && m_inner->Status()) m_status = m_inner->TakeStatus();
}

void CMdfTokenizer::Rewind() {
    m_text = CStringDyn();
    m_consumed = 0;
    if (m_inner) m_inner->Rewind();
    TakeInnerStatus();
}

void CMdfTokenizer::Back(std::uint16_t count) {
    if (count != 1 || !m_inner) return;
    m_inner->Back(m_consumed);
    m_consumed = 0;
    TakeInnerStatus();
}

int CMdfTokenizer::NextChar() {
    const int kind = Read();
    TakeInnerStatus();
    return kind;
}

// The token reader: a state machine over the inner source's characters. The
// token text collects the characters kept; the consumed count says how many
// characters of the inner source the token holds, so that Back(1) can give
// them all back.
int CMdfTokenizer::Read() {
    m_text = CStringDyn();
    m_consumed = 0;
    if (!m_inner) return kMdfTokenEnd;

    std::string text;
    auto keep = [&](int c) {
        if (c != 0) text.push_back(static_cast<char>(c));
        ++m_consumed;
    };
    auto answer = [&](int kind) {
        m_text = CStringDyn(text.c_str());
        return kind;
    };
    // Cuts the "<" and group letter of a tag that begins the next token and
    // gives them back with the code letter just read.
    auto cutAndGiveBack = [&](char group) {
        text.resize(text.size() >= 2 ? text.size() - 2 : 0);
        m_consumed = static_cast<std::uint16_t>(m_consumed - 2);
        m_inner->Back(3);
        return answer(KindOfGroup(group));
    };

    int state = 0;
    bool inStyle = false;
    char g = 0, k = 0, h = 0;
    for (;;) {
        if (m_consumed >= kMaxToken) {
            if (state == 1) return answer(kMdfTokenText);
            m_status = MDF_BADMDFFORMAT;
            return kMdfTokenEnd;
        }
        const int c = m_inner->NextChar();
        const bool end = c < 0;
        switch (state) {
        case 0: // start
            if (end) return kMdfTokenEnd;
            keep(c);
            state = c == '<' ? 2 : 1;
            break;
        case 1: // text run
            if (end) return answer(kMdfTokenText);
            if (c == '<') {
                m_inner->Back(1);
                return answer(kMdfTokenText);
            }
            keep(c);
            break;
        case 2: // after '<'
            if (end) return kMdfTokenEnd;
            g = static_cast<char>(c);
            keep(c);
            state = 3;
            break;
        case 3: // after the group letter
            if (end) return kMdfTokenEnd;
            k = static_cast<char>(c);
            if (g == 'd' && k == 'e') {
                if (m_consumed != 2) return cutAndGiveBack(g);
                inStyle = true;
            } else if ((g == 'p' && k == 'a') || g == 'e' || (g == 'd' && !inStyle)) {
                if (m_consumed != 2) return cutAndGiveBack(g);
            }
            keep(c);
            state = 4;
            break;
        case 4: // after the code letter
            if (c != '0' && c != '1') return kMdfTokenEnd;
            keep(c);
            state = 5;
            break;
        case 5: // values
            if (end) return kMdfTokenEnd;
            keep(c);
            if (c == '>') {
                state = 6;
                if (g == 'p' && k == 'a') return answer(kMdfTokenParagraph);
                if (g == 's' && k == 'Z') return answer(kMdfTokenSection);
            }
            break;
        case 6: // after '>'
            if (c == '<') {
                state = 7;
                break;
            }
            if (!end) m_inner->Back(1);
            if (inStyle) {
                OutputMessage("begin style not terminated with an end style");
                return kMdfTokenEnd;
            }
            return answer(KindOfGroup(g));
        case 7: // after '>' and '<'
            if (end) return kMdfTokenEnd;
            if (inStyle) {
                h = static_cast<char>(c);
                state = 8;
            } else if (c != g || m_consumed >= kMaxTagRun) {
                m_inner->Back(2);
                return answer(KindOfGroup(g));
            } else {
                text.push_back('<');
                text.push_back(static_cast<char>(c));
                m_consumed = static_cast<std::uint16_t>(m_consumed + 2);
                state = 3;
            }
            break;
        case 8: // a tag inside a style definition
            if (end) return kMdfTokenEnd;
            text.push_back('<');
            text.push_back(h);
            if (c != 0) text.push_back(static_cast<char>(c));
            m_consumed = static_cast<std::uint16_t>(m_consumed + 3);
            state = (c == 'f' && h == 'd') ? 9 : 4;
            break;
        case 9: // after "<df"
            if (c != '0' && c != '1') return kMdfTokenEnd;
            keep(c);
            state = 10;
            break;
        case 10:
            if (c != '>') return kMdfTokenEnd;
            keep(c);
            return answer(kMdfTokenStyle);
        }
    }
}
