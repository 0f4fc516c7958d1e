#include "engine/EngineConvDoc.h"

#include "analysis/TextTokenizer.h"
#include "engine/TextTranslation.h"
#include "engine/TransEngine.h"

#include <string>

namespace {

// The position after the code that starts at `pos` ("<" there), or `pos`
// when no ">" closes it.
uint16_t CodeEnd(const CStringDyn& text, uint16_t pos) {
    for (uint16_t i = pos + 1; i < text.Length(); ++i)
        if (text[i] == '>')
            return uint16_t(i + 1);
    return pos;
}

CMdfTagList Tags(const CStringDyn& codes) {
    CMdfTagList list;
    if (!codes.IsEmpty())
        list.ParseText(codes);
    return list;
}

// Applies the character codes that are on to the formatting; the others are
// appended to `others` when given.
void ApplyCharacterCodes(CMdfTagList& formatting, const CMdfTagList& tags, CStringDyn* others) {
    for (uint16_t i = 0; i < tags.Count(); ++i) {
        const CMdfTag tag = tags.GetAt(i);
        if (tag.GetGroup() == 'c' && tag.IsOn()) {
            formatting.Set(tag);
        } else if (others != nullptr) {
            others->Append(tag.GetText());
        }
    }
}

CStringDyn Escape(const CStringDyn& piece) {
    CStringDyn out = piece;
    out.ReplaceAll(CStringDyn("\\"), CStringDyn("\\092"));
    out.ReplaceAll(CStringDyn(">"), CStringDyn("\\062"));
    out.ReplaceAll(CStringDyn("<"), CStringDyn("\\060"));
    return out;
}

} // namespace

bool CEngineAbbreviations::IsAbbreviation(const CStringDyn& word) {
    return m_engine != nullptr && m_engine->IsKnownSourceWord(m_session, word);
}

bool HasVisibleText(const CStringDyn& text) {
    bool inCode = false;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (inCode) {
            if (c == '>')
                inCode = false;
        } else if (c == '<') {
            inCode = true;
        } else if (c != ' ' && c != '\t') {
            return true;
        }
    }
    return false;
}

void SplitOuterCodes(const CStringDyn& text, CStringDyn& leading, CStringDyn& core,
                     CStringDyn& trailing) {
    const uint16_t n = text.Length();
    uint16_t start = 0;
    while (start < n && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (start < n && text[start] == '<') {
        const uint16_t end = CodeEnd(text, start);
        if (end == start)
            break;
        start = end;
        while (start < n && (text[start] == ' ' || text[start] == '\t'))
            ++start;
    }
    uint16_t end = n;
    while (end > start) {
        const char c = text[uint16_t(end - 1)];
        if (c == ' ' || c == '\t') {
            --end;
        } else if (c == '>') {
            uint16_t open = end - 1;
            while (open > start && text[open] != '<')
                --open;
            if (text[open] != '<')
                break;
            end = open;
        } else {
            break;
        }
    }
    leading = text.Mid(0, start);
    core = text.Mid(start, uint16_t(end - start));
    trailing = text.Mid(end);
}

CStringDyn CollectCodes(const CStringDyn& text) {
    CStringDyn out;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        if (text[i] != '<')
            continue;
        const uint16_t end = CodeEnd(text, i);
        if (end == i)
            break;
        out.Append(text.Mid(i, uint16_t(end - i)));
        i = uint16_t(end - 1);
    }
    return out;
}

CSentencePairList MdfSplit(CEngineConvDoc& doc, CTransEngine& engine, int32_t session,
                           CMdfTagList& carried, const CStringDyn& text) {
    return MdfSplit(
        doc, doc.GetMdfDocument()->GetStyleTable(),
        [&](const CStringDyn& word) { return engine.IsKnownSourceWord(session, word); },
        carried, text);
}

CSentencePairList MdfSplit(TMdfRecordCodes& doc, CMdfStyleTable& styles,
                           const std::function<bool(const CStringDyn&)>& isAbbreviation,
                           CMdfTagList& carried, const CStringDyn& text) {
    doc.m_startFormat.Clear();
    doc.m_endFormat.Clear();
    CStringDyn core;
    SplitOuterCodes(text, doc.m_leading, core, doc.m_trailing);

    CMdfTagList formatting = carried;
    CMdfTagList startCodes;
    if (doc.m_leading.StartsWith(CStringDyn("<pa"))) {
        const uint16_t end = CodeEnd(doc.m_leading, 0);
        CMdfTag paragraph;
        uint16_t style = 1024;
        if (paragraph.Parse(doc.m_leading.Mid(0, end)) && paragraph.GetGroup() == 'p' &&
            paragraph.GetCode() == 'a')
            style = uint16_t(paragraph.GetValue(0).GetInt());
        formatting = styles.Resolve(style, 0);
        startCodes = Tags(CollectCodes(doc.m_leading.Mid(end)));
    } else {
        startCodes = Tags(CollectCodes(doc.m_leading));
    }
    ApplyCharacterCodes(formatting, startCodes, nullptr);
    doc.m_startFormat = formatting;

    CSentencePairList tokens;
    tokens.SetPrefix(formatting.GetText());
    CStringDyn moved;
    CTextTokenizer tokenizer(&core, true);
    CStringDyn markup, token;
    short kind = 0;
    while (tokenizer.Next(markup, token, kind)) {
        ApplyCharacterCodes(formatting, Tags(CollectCodes(markup)), &moved);
        const CStringDyn fmt = formatting.GetText();
        if (kind == TextTokenWordPeriod && !isAbbreviation(token) &&
            token.EndsWith(CStringDyn("."))) {
            CStringDyn word = token.DeepCopy();
            word.DropRight(1);
            tokens.Append(word, fmt);
            tokens.Append(CStringDyn("."), fmt);
        } else if (kind != TextTokenEnd) {
            tokens.Append(token.DeepCopy(), fmt);
        }
    }
    doc.m_endFormat = formatting;
    ApplyCharacterCodes(formatting, Tags(CollectCodes(doc.m_trailing)), nullptr);
    carried = formatting;
    doc.m_trailing = moved + doc.m_trailing;
    return tokens;
}

CStringDyn MdfJoin(const TMdfRecordCodes& doc, const CSentencePairList& results,
                   const CTranslationRecord& record, const CStringDyn& prefix,
                   const CStringDyn& suffix) {
    // The formatting of the pieces as changes from the one before.
    CMdfTagList current = doc.m_startFormat;
    current.Override(Tags(results.Prefix()));
    CSentencePairList pieces;
    for (int i = 0; i < results.Count(); ++i) {
        const CStringDyn second = results.Target(i);
        CMdfTagList change = second.IsEmpty() ? current : Tags(second);
        change.Difference(current);
        current.Override(change);
        pieces.Append(results.Source(i), change.GetText());
    }
    CMdfTagList last = doc.m_endFormat;
    last.Difference(current);
    const CStringDyn trailing = last.GetText() + doc.m_trailing;

    const CContractMap map = record.ContractMap2();
    CStringDyn out;
    bool blank = false, previousUnknown = false;
    for (int i = 0; i < pieces.Count(); ++i) {
        const bool unknown = PieceIsUnknown(map, record, i);
        if (previousUnknown && !unknown)
            out.Append(CStringDyn("<cz1l0>"));
        CStringDyn piece = Escape(pieces.Source(i));
        if (blank && !NoBlankBefore(piece))
            out.AppendChar(' ');
        out.Append(pieces.Target(i));
        if (unknown) {
            if (!previousUnknown)
                out.Append(CStringDyn("<cz1l1>"));
            piece = prefix + piece + suffix;
        }
        AppendJoinedPiece(out, piece);
        blank = !NoBlankAfter(piece);
        previousUnknown = unknown;
    }
    return doc.m_leading + out + trailing;
}
