#include "engine/SentenceContext.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/ScanChars.h"
#include "analysis/ScanTokenList.h"
#include "analysis/ScanTokenReadings.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentencePieces.h"
#include "engine/MeasureText.h"
#include "engine/TextTranslation.h"
#include "engine/VerbatimText.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "model/TreeCursor.h"

using namespace sentpass;

// --- pass 1 --------------------------------------------------------------------------

namespace {

// Pass 1 reads a token with the scanner's character classes but for seven
// bytes: the low and the single quotation marks that stand inside words
// ("don\x92t") and the signs of cent, pound and yen count as letters, so a
// token of them is a word; the plus sign counts as a mark.
TScanClass PassOneClassOf(unsigned char c) {
    switch (c) {
    case '+': return ScanClassPunct;
    case 0x82:
    case 0x91:
    case 0x92:
    case 0xA2:
    case 0xA3:
    case 0xA5: return ScanClassLetter;
    default: return ScanClassOf(c);
    }
}

// Verb tense forms that a fixed source tense chooses among.
constexpr uint8_t kTenseForms[] = {20, 22, 23, 24, 25, 26, 27, 28, 66, 67, 68};

uint8_t TenseForm(uint16_t tense) {
    switch (tense) {
    case 1000: return 28;
    case 1001: return 23;
    case 1003: return 27;
    case 1004: return 26;
    case 1045: return 24;
    case 1046: return 25;
    case 1060: return 22;
    case 1062: return 20;
    case 1089: return 66;
    case 1090: return 67;
    case 1091: return 68;
    default: return 0;
    }
}

TAttrQuery FormQuery(uint16_t kind, uint8_t pofs, int32_t form) {
    return TAttrQuery(kind, pofs, CAttrValue(form));
}

// Narrows the node's candidates by the query when some candidate passes it.
void Narrow(const CNodeHandle& node, const CNodeRef& ref, const TAttrQuery& query) {
    if (node.TestAny(ref, query))
        node.Disambiguate(ref, query);
}

// When some candidate can take the wanted form, excludes the other forms.
void ImposeForm(const CNodeHandle& node, uint16_t kind, uint8_t pofs, uint8_t wanted,
                std::initializer_list<uint8_t> others) {
    if (!node.TestAny(CNodeRef(), FormQuery(kind, pofs, wanted)))
        return;
    for (uint8_t form : others)
        node.ExcludeMorph(CNodeRef(), FormQuery(kind, pofs, form));
}

// Cuts the first part of a compound key: the letter that gives the part of
// speech, then the text up to "--". False when the key has no "--".
bool CutKeyPart(CStringDyn& key, uint8_t& pofs, CStringDyn& text) {
    for (uint16_t i = 0; i + 1 < key.Length(); ++i) {
        if (key[i] == '-' && key[static_cast<uint16_t>(i + 1)] == '-') {
            pofs = static_cast<uint8_t>(key[0] - 'A');
            text = key.Mid(1, static_cast<uint16_t>(i - 1));
            key = key.Mid(static_cast<uint16_t>(i + 2));
            return true;
        }
    }
    return false;
}

uint16_t CutOffset(long lengthBefore, long tokenLength, long sum) {
    // Words of no length have no proportion: cut at the start.
    const long cut = sum > 0 ? lengthBefore * tokenLength / sum : 0;
    return static_cast<uint16_t>(cut < 0 ? 0 : cut > 0xFFFF ? 0xFFFF : cut);
}

CStringDyn LexText(const CNodeWord& word) { return word.GetLexWord(CNodeRef()).Text(); }

// A quotation mark as the scanner gives it: a straight mark turned into
// the opening or closing one ("-\"", "\"-"), any other as it is.
CStringDyn QuotationToken(const std::string& mark, bool opening) {
    if (mark == "\"") return opening ? "-\"" : "\"-";
    return CStringDyn(mark.c_str());
}

// A quotation mark of the source as the target writes quotations (French
// between guillemets, the others between straight marks).
CStringDyn QuotationMarkOfTarget(const CStringDyn& token, const TLanguageWriting& source,
                                 const TLanguageWriting& target) {
    if (source.language == 0 || target.language == 0) return token;
    for (const bool opening : {true, false}) {
        const std::string& from = opening ? source.openingQuote : source.closingQuote;
        const std::string& to = opening ? target.openingQuote : target.closingQuote;
        if (from != to && token == QuotationToken(from, opening)) return QuotationToken(to, opening);
    }
    return token;
}

// Whether the text ends in one of the endings.
bool EndsInOneOf(const CStringDyn& text, const std::vector<std::string>& endings) {
    const std::string_view view(text.c_str(), text.Length());
    for (const std::string& ending : endings)
        if (view.size() >= ending.size() && view.substr(view.size() - ending.size()) == ending) return true;
    return false;
}

bool IsOneOf(const CStringDyn& text, const std::vector<std::string>& words) {
    const std::string_view view(text.c_str(), text.Length());
    return std::find(words.begin(), words.end(), view) != words.end();
}

// The text in small letters, without the marks a phrase pattern adds to
// its words ("*" after the word that inflects).
CStringDyn PhraseText(const CStringDyn& text) {
    CStringDyn out;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '*') continue;
        out.AppendChar(static_cast<char>(LowerCaseMap[c]));
    }
    return out;
}

// Whether the dictionaries hold the words as one phrase ("United Kingdom",
// "General Assembly"): a phrase is filed under its longest word, whose
// readings carry the phrase's pattern.
bool IsKnownPhrase(const CWordAnalyzerRef& analyzer, const std::vector<CStringDyn>& words) {
    CStringDyn key, text;
    for (const CStringDyn& word : words) {
        if (word.Length() > key.Length()) key = word;
        if (!text.IsEmpty()) text.AppendChar(' ');
        text.Append(word);
    }
    CScanTokenList patterns;
    analyzer.AnalyzeWord(key, false, &patterns);
    const CStringDyn wanted = PhraseText(text);
    for (uint32_t k = 0; k < patterns.Count(); ++k) {
        CSourceScanner record = patterns.Token(k);
        record.KeepPrepared();
        if (PhraseText(CScanTokenReadings::ReadLeftText(record)) == wanted) return true;
    }
    return false;
}

// A program's name in small letters joined by hyphens ("apt-get").
bool IsHyphenatedName(const CStringDyn& token) {
    bool hyphen = false;
    for (uint16_t i = 0; i < token.Length(); ++i) {
        const char c = token[i];
        if (c == '-' && i > 0 && i + 1 < token.Length()) hyphen = true;
        else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return hyphen;
}

// A file's name with its extension ("report.txt", "notes.md"): letters,
// digits, hyphens and underscores, a dot, one to four letters or digits.
bool IsFileName(const CStringDyn& token) {
    const uint16_t n = token.Length();
    uint16_t dot = n;
    for (uint16_t i = 0; i < n; ++i)
        if (token[i] == '.') dot = i;
    if (dot == 0 || dot + 1 >= n || n - dot - 1 > 4) return false;
    for (uint16_t i = 0; i < n; ++i) {
        const char c = token[i];
        const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ascii && i != dot && !(i < dot && (c == '-' || c == '_' || c == '.'))) return false;
    }
    return true;
}

bool IsSmallAsciiWord(const CStringDyn& token) {
    if (token.IsEmpty()) return false;
    for (uint16_t i = 0; i < token.Length(); ++i)
        if (token[i] < 'a' || token[i] > 'z') return false;
    return true;
}

} // namespace

int ClassifyToken(const CStringDyn& text) {
    bool digit = false, letter = false, mark = false;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const TScanClass k = PassOneClassOf(static_cast<unsigned char>(text[i]));
        if (k == ScanClassDigit)
            digit = true;
        else if (k == ScanClassLetter)
            letter = true;
        else if (IsScanMark(k))
            mark = true;
    }
    if (digit)
        return kTokenNumber;
    if (letter)
        return kTokenWord;
    return mark ? kTokenPunctuation : kTokenWord;
}

bool IsHeadingSegment(const std::vector<CStringDyn>& tokens, const std::vector<int>& classes) {
    // Longer text without an end mark is prose that lost its full stop
    // (a list item, a cell of sentences), which reads best as prose.
    constexpr int kLongestHeading = 8;
    int words = 0;
    for (size_t i = 0; i < tokens.size() && i < classes.size(); ++i)
        if (classes[i] != kTokenPunctuation && !tokens[i].IsEmpty() && tokens[i][0] != ' ')
            ++words;
    if (words == 0 || words > kLongestHeading)
        return false;
    // The last mark before any closing quotation marks and brackets decides:
    // "(See below.)" and "Type \"reset\"." end as sentences do.
    for (size_t i = std::min(tokens.size(), classes.size()); i-- > 0;) {
        const CStringDyn& t = tokens[i];
        if (classes[i] != kTokenPunctuation)
            return true;
        bool closing = true, ends = false;
        for (uint16_t k = 0; k < t.Length(); ++k) {
            const char c = t[k];
            ends = ends || c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || c == '\x85';
            closing = closing && (c == ')' || c == ']' || c == '}' || c == '"' || c == '\'' || c == '-' ||
                                  c == '\x94' || c == '\x92' || c == '\xBB' || c == ' ');
        }
        if (ends)
            return false;
        if (!closing)
            return true;
    }
    return true;
}

CStringDyn AnalyserWord(const CStringDyn& token, const TLanguageWriting& source) {
    CStringDyn word = token.DeepCopy();
    for (uint16_t c = 0; c < word.Length(); ++c)
        if (word[c] == '\x92')
            word.SetAt(c, '\'');
    if (!source.readAs.empty()) {
        const CStringDyn capitals = word.UpperCopy();
        for (const auto& [read, forms] : source.readAs)
            if (IsOneOf(capitals, forms)) return CStringDyn(read.c_str());
    }
    return word;
}

CNodeWordArray CSentenceContext::AnalyzeToken(const CNodeHandle& root, const CStringDyn& token) {
    if (m_firstWord) {
        const auto first = static_cast<unsigned char>(token[0]);
        if (token.IsEmpty() || UpperCaseMap[first] == first)
            root.SetSentenceAttr(sentattr::kFirstWordCaps, CAttrValue(kTrueValue));
    }
    CNodeWordArray words =
        m_analyzer.AnalyzeWord(AnalyserWord(token, m_writing.Of(m_sourceLanguage)), m_firstWord, &m_tokens);
    m_firstWord = false;
    return words;
}

// --- pass 1: what each token is -------------------------------------------------------

// What pass 1 makes of each token of a sentence before it makes the nodes.
struct TPassOneTokens {
    std::vector<CStringDyn> texts;
    std::vector<int> classes;
    // A word still to be looked up.
    std::vector<bool> words;
    std::vector<bool> numbers;
    // A name (in title case, of an address, a code, a command line): kept
    // as written, not marked as unknown.
    std::vector<bool> names;
    // A later token of a name, a command line or a measure, or an article
    // that goes with the time a number measures: it makes no node of its
    // own.
    std::vector<bool> joined;
    // A later part of a number whose thousands the source groups by a
    // blank ("1 200,50"): its first part holds the whole number.
    std::vector<bool> numberParts;
    // At the first token of a measure or an amount: the number it is read
    // by and its translation.
    std::vector<CStringDyn> measureNumbers;
    std::vector<CStringDyn> measureTexts;

    size_t Count() const { return texts.size(); }
};

namespace {

// The tokens of the pairs, each with the class the splitter gave it or
// else its own.
TPassOneTokens ReadTokens(const CSentencePairList& pairs) {
    TPassOneTokens t;
    const auto n = static_cast<size_t>(std::max(pairs.Count(), 0));
    t.texts.resize(n);
    t.classes.resize(n);
    t.words.resize(n);
    t.numbers.resize(n);
    t.names.assign(n, false);
    t.joined.assign(n, false);
    t.numberParts.assign(n, false);
    t.measureNumbers.resize(n);
    t.measureTexts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        t.texts[i] = pairs.Source(static_cast<int>(i));
        const int8_t carried = pairs.TokenClass(static_cast<int>(i));
        t.classes[i] = carried != kNoTokenClass ? carried : ClassifyToken(t.texts[i]);
        t.words[i] = t.classes[i] == kTokenWord;
        t.numbers[i] = t.classes[i] == kTokenNumber;
    }
    return t;
}

// The passes that find, with the words' analysis, what the tokens are
// part of: names, addresses and codes, command lines, measures, the time
// a trip takes, acronyms. A name of several words is one node, so that
// the rules keep its words together and in order: its first token holds
// the whole name and the others are joined to it. Each pass reads what it
// knows of the languages from their writing files.
class CTokenPasses {
public:
    CTokenPasses(const CWordAnalyzerRef& analyzer, const CWritingSet& writing, int32_t source, int32_t target)
        : m_analyzer(analyzer), m_writing(writing), m_sourceLanguage(source), m_targetLanguage(target),
          m_source(writing.Of(source)) {}

    void Run(const CSentencePairList& pairs, TPassOneTokens& t) const {
        TitleCaseNamesOf(t);
        AddressesAndCodes(t);
        CommandLines(t);
        NumbersGroupedByBlanks(t);
        Measures(t);
        Quantities(t);
        TimesOfTrips(t);
        AcronymsAndLetters(t);
        JoinNames(pairs, t);
    }

private:
    bool IsKnown(const CStringDyn& word) const { return m_analyzer.IsKnown(word, 0, 0); }
    std::function<bool(const CStringDyn&)> Known() const {
        return [this](const CStringDyn& word) { return IsKnown(word); };
    }

    // Names in title case; a name the dictionaries hold as a phrase
    // ("United Nations") takes their translation.
    void TitleCaseNamesOf(TPassOneTokens& t) const {
        t.names = TitleCaseNames(t.texts, t.words, m_source.capitalNouns, Known());
        // People's names whose words the dictionaries hold ("Rosa Parks",
        // "Dear Mrs Brown"): first names and surnames of every language of
        // the set, titles from the dictionaries.
        TPersonWords person;
        person.isFirstName = [this](const CStringDyn& word) { return m_writing.IsFirstName(word); };
        person.isSurname = [this](const CStringDyn& word) { return m_writing.IsSurname(word); };
        // A title is known written small too: "Monsieur" is also the French
        // greeting of a letter, which a dictionary may hold with its capital.
        person.isTitle = [this](const CStringDyn& word) {
            if (m_analyzer.IsKnown(word, 0, kPofSTitle)) return true;
            CStringDyn small = word.DeepCopy();
            if (!small.IsEmpty()) small.SetAt(0, static_cast<char>(LowerCaseMap[static_cast<unsigned char>(small[0])]));
            return small != word && m_analyzer.IsKnown(small, 0, kPofSTitle);
        };
        person.isKnown = Known();
        const std::vector<bool> people = PersonalNames(t.texts, t.words, m_source.capitalNouns, person);
        for (size_t i = 0; i < t.Count(); ++i)
            if (people[i]) t.names[i] = true;
        for (size_t i = 0; i < t.Count();) {
            size_t end = i;
            while (end < t.Count() && t.names[end]) ++end;
            if (end > i && IsKnownPhrase(m_analyzer, std::vector<CStringDyn>(t.texts.begin() + static_cast<long>(i),
                                                                               t.texts.begin() + static_cast<long>(end))))
                for (size_t k = i; k < end; ++k) t.names[k] = false;
            i = std::max(end, i + 1);
        }
    }

    // A street's name in an address is a name; so are the codes of a list
    // of codes ("de | en | es").
    void AddressesAndCodes(TPassOneTokens& t) const {
        const std::vector<bool> streets = StreetNames(t.texts, t.words, t.numbers, m_writing);
        const std::vector<bool> codes = CodeList(t.texts, m_writing);
        for (size_t i = 0; i < t.Count(); ++i) {
            if (streets[i]) t.names[i] = true;
            if (codes[i]) t.classes[i] = kTokenVerbatim, t.words[i] = false, t.names[i] = true;
        }
    }

    // A command line in prose is one piece kept as written: a word in small
    // letters before an option opens one, at the sentence's start or after
    // a pipe, or anywhere when no dictionary holds it ("print it with lpr
    // -P office report.txt"), with the options, an argument after each, the
    // files after them and a pipe to a further command ("man -k printf",
    // "man -t bash | lpr -Pps"); so does a program's name joined by hyphens
    // with its command (a verb) after the verb that opens the sentence, and
    // the words no dictionary holds after them ("Run apt-get install vim",
    // "Run apt-get clean to ..."). A name of known words joined by hyphens
    // is such a program's name only with such a word, an option or the
    // sentence's end after its command. Elsewhere the word after such a name
    // is an ordinary word ("the debian-reference package", "Install non-free
    // firmware"), and so is a verb of the sentence after it ("Running
    // apt-get updates the lists").
    void CommandLines(TPassOneTokens& t) const {
        const auto isKnown = Known();
        const auto isOption = [&](size_t k) {
            return k < t.Count() && t.classes[k] == kTokenVerbatim && t.texts[k].Length() > 1 && t.texts[k][0] == '-';
        };
        const auto isArgument = [&](size_t k) { return k < t.Count() && t.words[k] && IsSmallAsciiWord(t.texts[k]); };
        // A file, a path or a word no dictionary holds after a command.
        const auto isOperand = [&](size_t k) {
            return k < t.Count() && ((t.classes[k] == kTokenVerbatim && !isOption(k) && !t.names[k]) ||
                                     (t.words[k] && IsFileName(t.texts[k])) || (isArgument(k) && !isKnown(t.texts[k])));
        };
        const auto endsSentence = [&](size_t k) {
            return k >= t.Count() || (t.classes[k] == kTokenPunctuation && (t.texts[k] == "." || t.texts[k] == "!"));
        };
        const auto keepCommand = [&](size_t head, size_t end) {
            for (size_t k = head + 1; k < end; ++k) {
                t.texts[head] = t.texts[head] + " " + t.texts[k];
                t.joined[k] = true;
            }
            t.classes[head] = kTokenVerbatim, t.words[head] = false, t.names[head] = true;
        };
        // Inside a sentence an option's argument is no word of the sentence
        // around the command: no verb, adjective, adverb, preposition,
        // conjunction, article or pronoun ("if adduser --system is used",
        // "grep -E or grep -F"), nor the noun a command before it qualifies
        // ("the dpkg --debug option"); and a word no dictionary holds after a
        // noun qualifies it rather than opening a command ("l'argomento
        // opzionale -g").
        const auto isWordOfTheSentence = [&](size_t k) {
            for (const uint8_t pofs : {kPofSVerb, kPofSAdjective, kPofSAdverb, kPofSPreposition, kPofSConjunction,
                                       kPofSArticle, kPofSPersonalPronoun})
                if (m_analyzer.IsKnown(t.texts[k], 0, pofs)) return true;
            return false;
        };
        const auto afterNoun = [&](size_t k) {
            return k > 0 && t.words[k - 1] && m_analyzer.IsKnown(t.texts[k - 1], 0, kPofSNoun) &&
                   !isWordOfTheSentence(k - 1);
        };
        const auto afterDeterminer = [&](size_t k) {
            return k > 0 && (m_analyzer.IsKnown(t.texts[k - 1], 0, kPofSArticle) ||
                             m_analyzer.IsKnown(t.texts[k - 1], 0, kPofSDemonstrative));
        };
        for (size_t i = 0; i < t.Count(); ++i) {
            if (!isArgument(i)) continue;
            const bool opens = i == 0 || t.texts[i - 1] == "|";
            if (isOption(i + 1) && (opens || (!isKnown(t.texts[i]) && !afterNoun(i)))) {
                const bool arguments = opens || !afterDeterminer(i);
                size_t end = i + 1;
                while (isOption(end)) {
                    ++end;
                    if (isArgument(end) && (opens || (arguments && !isWordOfTheSentence(end)))) ++end;
                    if (end + 2 < t.Count() && t.texts[end] == "|" && isArgument(end + 1) && isOption(end + 2))
                        end += 2;
                }
                while (end < t.Count() && !isArgument(end) && isOperand(end)) ++end;
                keepCommand(i, end);
                i = end - 1;
                continue;
            }
            if (i == 2 && t.words[0] && m_analyzer.IsKnown(t.texts[0], 1, kPofSVerb) && IsHyphenatedName(t.texts[1]) &&
                (IsNameWithHyphens(t.texts[1], isKnown) ||
                 ((m_source.compoundsByLastPart || !isKnown(t.texts[1])) &&
                  (isOperand(i + 1) || isOption(i + 1) || endsSentence(i + 1)))) &&
                m_analyzer.IsKnown(t.texts[i], 0, kPofSVerb) && !EndsInOneOf(t.texts[i], m_source.thirdPersonEndings)) {
                size_t end = 3;
                while (isOperand(end) || isOption(end)) ++end;
                keepCommand(1, end);
                i = end - 1;
            }
        }
    }

    // A number whose thousands the source groups by a blank is one number
    // ("1 200,50" in French): its first part holds it whole, and the number
    // is written as the target writes it.
    void NumbersGroupedByBlanks(TPassOneTokens& t) const {
        for (const TMeasure& g : BlankGroupedNumbers(t.texts, t.numbers, m_writing, m_source)) {
            for (size_t k = g.first + 1; k <= g.last; ++k) {
                t.texts[g.first] = t.texts[g.first] + " " + t.texts[k];
                t.joined[k] = true, t.numberParts[k] = true, t.numbers[k] = false;
            }
        }
    }

    // A measure, an amount or a date is one number node that the rules read
    // by its number and that writes the whole measure as the target does.
    void Measures(TPassOneTokens& t) const {
        // The measures are found among the tokens but the later parts of
        // numbers.
        std::vector<size_t> at;
        std::vector<CStringDyn> texts;
        std::vector<bool> numbers;
        for (size_t i = 0; i < t.Count(); ++i) {
            if (t.numberParts[i]) continue;
            at.push_back(i);
            texts.push_back(t.texts[i]);
            numbers.push_back(t.numbers[i]);
        }
        for (const TMeasure& m : FindMeasures(texts, numbers, m_writing, m_sourceLanguage)) {
            const std::vector<CStringDyn> pieces(texts.begin() + static_cast<long>(m.first),
                                                 texts.begin() + static_cast<long>(m.last + 1));
            const size_t first = at[m.first];
            t.measureTexts[first] = MeasureForTarget(pieces, m_writing, m_sourceLanguage, m_targetLanguage);
            for (size_t k = first; k <= at[m.last]; ++k) {
                if (t.numbers[k] && t.measureNumbers[first].IsEmpty()) t.measureNumbers[first] = t.texts[k];
                if (k > first) t.joined[k] = true;
                t.words[k] = false;
            }
        }
    }

    // A number that a number word counts ("1.5 million") is a quantity:
    // its decimals take the target's mark as a measure's do.
    void Quantities(TPassOneTokens& t) const {
        for (size_t i = 0; i + 1 < t.Count(); ++i) {
            if (!t.numbers[i] || !t.measureNumbers[i].IsEmpty() || t.joined[i]) continue;
            size_t next = i + 1;
            while (next < t.Count() && t.numberParts[next]) ++next;
            if (next >= t.Count() || !IsNumberWord(t.texts[next], m_source)) continue;
            t.measureNumbers[i] = t.texts[i];
            t.measureTexts[i] = NumberForTarget(t.texts[i], m_source, m_writing.Of(m_targetLanguage), true);
        }
    }

    // "a 12-30 minute drive": the English article before a number belongs
    // to the time the number measures, which the dictionaries hold as a
    // phrase of its unit and the trip or wait it times ("minute drive",
    // counted in the target: "minutos de trayecto"); the target writes that
    // time without an article.
    void TimesOfTrips(TPassOneTokens& t) const {
        if (m_source.timeUnits.empty()) return;
        for (size_t i = 0; i + 3 < t.Count(); ++i) {
            if (!IsOneOf(t.texts[i].LowerCopy(), m_source.articlesBeforeNumbers) || !t.words[i] || !t.numbers[i + 1] ||
                !t.measureTexts[i + 1].IsEmpty() || !t.words[i + 2] || !t.words[i + 3])
                continue;
            if (IsOneOf(t.texts[i + 2], m_source.timeUnits) && IsKnownPhrase(m_analyzer, {t.texts[i + 2], t.texts[i + 3]}))
                t.joined[i] = true, t.words[i] = false;
        }
    }

    // Acronyms inside ordinary text and a sentence that is one letter (a
    // label, a table cell) go through as written.
    void AcronymsAndLetters(TPassOneTokens& t) const {
        const std::vector<bool> acronyms = Acronyms(t.texts, t.words, Known());
        for (size_t i = 0; i < t.Count(); ++i)
            if (acronyms[i] && !t.names[i]) // an acronym in a name goes with the name
                t.classes[i] = kTokenVerbatim, t.words[i] = false;
        if (const int letter = OneLetterSentence(t.texts, t.words); letter >= 0)
            t.classes[static_cast<size_t>(letter)] = kTokenVerbatim, t.words[static_cast<size_t>(letter)] = false;
    }

    // The words of a name in the same format join its first word, which
    // goes through as written; so does a name joined by hyphens. A word the
    // analysis knows whole is no name: a verb with its pronoun
    // ("instalar-se"), a compound; where the analysis knows any compound
    // whose last part it knows ("iputils-ping"), the parts decide alone.
    void JoinNames(const CSentencePairList& pairs, TPassOneTokens& t) const {
        size_t head = 0;
        for (size_t i = 0; i < t.Count(); ++i) {
            if (!t.words[i]) continue;
            if (t.names[i] && i > 0 && t.names[i - 1] &&
                pairs.Target(static_cast<int>(i)) == pairs.Target(static_cast<int>(i - 1))) {
                t.joined[i] = true;
                t.texts[head] = t.texts[head] + " " + t.texts[i];
                continue;
            }
            head = i;
            if (t.names[i] ||
                (IsNameWithHyphens(t.texts[i], Known()) && (m_source.compoundsByLastPart || !IsKnown(t.texts[i]))))
                t.classes[i] = kTokenVerbatim;
        }
    }

    const CWordAnalyzerRef& m_analyzer;
    const CWritingSet& m_writing;
    int32_t m_sourceLanguage;
    int32_t m_targetLanguage;
    const TLanguageWriting& m_source;
};

// The nodes of the words the analysis found in a token (one to three: a
// contraction gives several), placed in order, and the token's item of the
// map cut by their texts.
template <class Place>
void PlaceWords(CNodeWordArray words, const CStringDyn& token, int item, CContractMap& map, Place place) {
    const uint32_t n = words.GetCount();
    if (n < 1 || n > 3)
        return;
    // The texts the contract map cuts the token by, read before the words
    // go into their nodes.
    CStringDyn texts[3];
    CNodeWord parts[3];
    for (uint32_t w = 0; w < n; ++w) {
        parts[w] = words.GetAt(w);
        texts[w] = LexText(parts[w]);
    }
    words.RemoveAll();
    for (uint32_t w = 0; w < n; ++w) {
        // The node holds the word alone, so that setting its format changes
        // it where it is instead of copying it first.
        const CNodeHandle node = NewWordNode(parts[w]);
        parts[w] = CNodeWord();
        place(node);
    }
    const long length = token.Length();
    if (n == 2) {
        const long l0 = texts[0].Length();
        const long l1 = texts[1].Length();
        map.SplitInTwo(item, token, texts[0], texts[1], CutOffset(l0, length, l0 + l1));
    } else if (n == 3) {
        const long l0 = texts[0].Length();
        const long l1 = texts[1].Length();
        const long l2 = texts[2].Length();
        map.SplitInThree(item, token, texts[0], texts[1], texts[2], CutOffset(l0, length, l0 + l1 + l2),
                         CutOffset(l0 + l1, length, l0 + l1 + l2));
    }
}

} // namespace

void CSentenceContext::BuildTree(const CSentencePairList& pairs) {
    TPassOneTokens tokens = ReadTokens(pairs);
    const bool analyzer = m_analyzer.Analyzer() != nullptr;
    if (analyzer) CTokenPasses(m_analyzer, m_writing, m_sourceLanguage, m_targetLanguage).Run(pairs, tokens);
    CContractMap map;
    map.InitFromPairs(pairs);
    PlaceNodes(pairs, tokens, map);
    if (analyzer && IsHeadingSegment(tokens.texts, tokens.classes))
        m_root.SetSentenceAttr(sentattr::kIsHeading, CAttrValue(kTrueValue));
    m_root.AppendChild(NewBoundaryNode(false));
    RenewRecord(pairs, tokens, map);
}

// --- pass 1: the nodes ------------------------------------------------------------------

void CSentenceContext::PlaceNodes(const CSentencePairList& pairs, const TPassOneTokens& tokens, CContractMap& map) {
    const bool analyzer = m_analyzer.Analyzer() != nullptr;
    const TLanguageWriting& source = m_writing.Of(m_sourceLanguage);
    const TLanguageWriting& target = m_writing.Of(m_targetLanguage);
    CNodeHandle current = NewBoundaryNode(true);
    m_root.AppendChild(current);
    const auto place = [&](const CNodeHandle& node, const CStringDyn& format) {
        if (node.IsEmpty())
            return;
        current.InsertAfter(node);
        current = node;
        node.SetAttr(CNodeRef(), sentattr::kFormatData, CAttrValue(format));
    };
    const auto classOf = [&](int k) { return tokens.classes[static_cast<size_t>(k)]; };
    // A sentence's end mark is held back until what follows shows it ends
    // the sentence.
    CStringDyn held;
    CStringDyn heldFormat;
    // The scanner takes a quotation mark before a non-letter ("$LANG")
    // for a closing one: the marks are paired in turn before they become
    // the target language's.
    CQuotationTurns quotes;
    for (int i = 0; i < pairs.Count(); ++i) {
        if (tokens.joined[static_cast<size_t>(i)])
            continue;
        const bool wordFollows = i + 1 < pairs.Count() && classOf(i + 1) != kTokenPunctuation;
        const CStringDyn& written = tokens.texts[static_cast<size_t>(i)];
        CStringDyn token = QuotationMarkOfTarget(quotes.Turn(written, wordFollows), source, target);
        // The source's own typographic quotation marks (guillemets) around
        // text in code formatting stay as they are written, as the code
        // between them does.
        const auto isCode = [&](int k) {
            uint16_t at = 0;
            return k >= 0 && k < pairs.Count() && classOf(k) == kTokenVerbatim &&
                   pairs.Target(k).Find(CStringDyn(kCodeOnTag), at);
        };
        const auto typographic = [&](const std::string& mark) {
            return mark != "\"" && written == CStringDyn(mark.c_str());
        };
        if ((typographic(source.openingQuote) && isCode(i + 1)) || (typographic(source.closingQuote) && isCode(i - 1)))
            token = written;
        const CStringDyn format = pairs.Target(i);
        if (!held.IsEmpty() && token != "\"-") {
            place(NewPunctNode(held), heldFormat);
            held = CStringDyn();
        }
        if (const CStringDyn& number = tokens.measureNumbers[static_cast<size_t>(i)]; !number.IsEmpty()) {
            // A measure: one number node that the rules read by its number
            // and that writes the whole measure.
            const CNodeHandle node = NewNumberNode(number, m_sourceLanguage);
            place(node, format);
            if (!node.IsEmpty()) node.SetAttr(SideRef(1), 1, CAttrValue(tokens.measureTexts[static_cast<size_t>(i)]));
            continue;
        }
        switch (classOf(i)) {
        case kTokenWord:
            PlaceWords(AnalyzeToken(m_root, token), token, i, map, [&](const CNodeHandle& node) { place(node, format); });
            break;
        case kTokenNumber: {
            const CNodeHandle node = NewNumberNode(token, analyzer ? m_sourceLanguage : LangNone);
            place(node, format);
            // A number with its thousands grouped takes the target's marks.
            const CStringDyn number = analyzer ? NumberForTarget(token, source, target, false) : token;
            if (!node.IsEmpty() && number != token) node.SetAttr(SideRef(1), 1, CAttrValue(number));
            break;
        }
        case kTokenVerbatim: {
            if (IsSignText(token)) {
                // An arrow or another sign without a code stands between
                // words as a mark does.
                place(NewPunctNode(token), format);
                break;
            }
            CNodeWord literal;
            literal.SetLiteral(token, 1, 1, token, analyzer ? m_sourceLanguage : LangNone,
                               analyzer ? m_targetLanguage : LangNone);
            const CNodeHandle node = NewWordNode(literal);
            place(node, format);
            if (!node.IsEmpty()) {
                node.SetAttr(CNodeRef(), sentattr::kPreventLexical, CAttrValue(kTrueValue));
                // The rules take it as they take a word no dictionary has (a
                // name); the joining keeps it as written, unmarked.
                node.SetAttr(CNodeRef(), sentattr::kUnknownWord, CAttrValue(kTrueValue));
            }
            break;
        }
        default:
            if (token[0] == '?')
                m_root.SetSentenceAttr(sentattr::kIsQuestion, CAttrValue(kTrueValue));
            if (token == "\xBF" || token == "\xA1")
                break;
            // A full stop after a closing quotation mark stays after it
            // ("type \"reset\"."); one before it is the sentence's end mark,
            // which goes inside the quotation ("\"here.\"").
            if (token == "." && i > 0 && pairs.Source(i - 1) == "\"-") {
                place(NewPunctNode(token), format);
                break;
            }
            if (token == "." || token == ":" || token == "!" || token == "?" || token == ";") {
                held = token;
                heldFormat = format;
                break;
            }
            place(NewPunctNode(token), format);
            break;
        }
    }
    if (held.Length() == 1)
        m_root.SetSentenceAttr(sentattr::kEndPunctuation, CAttrValue(held));
}

// --- pass 1: the record -----------------------------------------------------------------

void CSentenceContext::RenewRecord(const CSentencePairList& pairs, const TPassOneTokens& tokens,
                                   const CContractMap& map) {
    // One word record per item of the map.
    CTranslationRecord dummy;
    CTranslationRecord& old = m_record != nullptr ? *m_record : dummy;
    CTranslationRecord renewed;
    renewed.SetStartReferents(old.StartReferents());
    renewed.SetEndReferents(old.EndReferents());
    for (int j = 0; j < map.ItemCount(); ++j) {
        CWordRecord word = j < old.WordRecordCount() ? old.WordRecord(j) : CWordRecord();
        word.SetSegmentIndex(-1);
        renewed.SetWordRecord(static_cast<uint16_t>(j), word);
    }

    CNodeHandle node = m_root.FirstChild();
    m_itemFormats.clear();
    for (int j = 0; j < map.ItemCount(); ++j) {
        const auto token = static_cast<size_t>(map.SentenceOf(j));
        m_itemFormats.push_back(pairs.Target(static_cast<int>(token)));
        // A later word of a name has the name's node, already marked.
        const bool ofName = token < tokens.joined.size() && tokens.joined[token];
        if (!node.IsEmpty() && !ofName)
            node = node.NextSibling();
        if (node.IsEmpty())
            break; // more items than nodes: nothing left to mark
        if (!ofName)
            node.SetAttr(CNodeRef(), sentattr::kSupplementId, CAttrValue(int32_t(j + 1)));
        CWordRecord word = renewed.WordRecord(j);
        const CStringDyn text = map.SegmentText(j, pairs);
        if (word.SourceWord() != text || word.WordIndex() != j) {
            word = CWordRecord();
            word.SetSourceWord(text);
            word.SetWordIndex(j);
            word.SetSegmentIndex(-1);
        }
        // A name (in title case, an address, a code, a command line) is
        // kept as written, not marked as unknown.
        const bool titleName = token < tokens.names.size() && tokens.names[token];
        word.SetUnknown(!word.IsLiteral() && !titleName &&
                        node.GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() == kTrueValue);
        renewed.SetWordRecord(static_cast<uint16_t>(j), word);
        if (node.NodeType() == kNodeWord && !ofName)
            ApplyWordRecord(node, word, j,
                            token < tokens.Count() && tokens.classes[token] == kTokenVerbatim ? tokens.texts[token]
                                                                                                : text);
    }
    renewed.SetContractMap1(map);
    old = renewed;
}

void CSentenceContext::ApplyWordRecord(CNodeHandle& node, const CWordRecord& record, int item,
                                       const CStringDyn& itemText) {
    if (record.IsLiteral()) {
        CNodeWord literal;
        const bool analyzer = m_analyzer.Analyzer() != nullptr;
        literal.SetLiteral(itemText, 1, 1, itemText, analyzer ? m_sourceLanguage : LangNone,
                           analyzer ? m_targetLanguage : LangNone);
        CNodeHandle replacement = NewWordNode(literal);
        if (!replacement.IsEmpty()) {
            CNodeHandle previous = node.PrevSibling();
            node.Detach();
            previous.InsertAfter(replacement);
            node = replacement;
            node.SetAttr(CNodeRef(), sentattr::kSupplementId, CAttrValue(int32_t(item + 1)));
            node.SetAttr(CNodeRef(), sentattr::kPreventLexical, CAttrValue(kTrueValue));
        }
    }
    if (record.IsNoPhrase())
        node.SetAttr(CNodeRef(), sentattr::kPreventLexical, CAttrValue(kTrueValue));

    const uint8_t choice = record.Choice();
    if (choice != 0) {
        Narrow(node, CNodeRef(), TAttrQuery(kTestPofS, choice, CAttrValue()));
        const CNodeWord word = node.GetWord();
        const bool compound = word.CandidateCount() > 0 && word.Candidate(0).IsCompound();
        CStringDyn unitKey = record.UnitKey();
        CStringDyn transKey = record.TransKey();
        if (!compound) {
            if (!unitKey.IsEmpty())
                Narrow(node, CNodeRef(), TAttrQuery(kTestRoot, choice, CAttrValue(unitKey)));
            if (!transKey.IsEmpty())
                Narrow(node, SideRef(1), TAttrQuery(kTestRoot, choice, CAttrValue(transKey)));
        } else if (unitKey[0] == '#') {
            unitKey = unitKey.Mid(1);
            if (transKey[0] == '#')
                transKey = transKey.Mid(1);
            const bool haveTrans = !record.TransKey().IsEmpty();
            int16_t part = 1;
            uint8_t pofs = 0;
            CStringDyn text;
            while (CutKeyPart(unitKey, pofs, text)) {
                CNodeRef source;
                source.pair = part;
                Narrow(node, source, TAttrQuery(kTestRoot, pofs, CAttrValue(text)));
                if (CutKeyPart(transKey, pofs, text) && haveTrans) {
                    CNodeRef target = SideRef(1);
                    target.pair = part;
                    Narrow(node, target, TAttrQuery(kTestRoot, pofs, CAttrValue(text)));
                }
                ++part;
            }
            CNodeRef source;
            source.pair = part;
            Narrow(node, source, TAttrQuery(kTestRoot, choice, CAttrValue(unitKey)));
            CNodeRef target = SideRef(1);
            target.pair = part;
            Narrow(node, target, TAttrQuery(kTestRoot, choice, CAttrValue(transKey)));
        }
    }

    // The user's source values, imposed where the word can take them.
    if (record.IsSrcTenseFixed()) {
        const uint8_t wanted = TenseForm(record.SrcTense() & 0x7FFF);
        if (wanted != 0 &&
            node.TestAny(CNodeRef(), FormQuery(kTestFormOfPofS, kPofSVerbCode, wanted))) {
            for (uint8_t form : kTenseForms)
                if (form != wanted)
                    node.ExcludeMorph(CNodeRef(), FormQuery(kTestFormOfPofS, kPofSVerbCode, form));
        }
    }
    const bool verb = choice == kPofSVerbCode;
    const uint16_t kind = verb ? kTestFormOfPofS : kTestForm;
    const uint8_t pofs = verb ? kPofSVerbCode : 1;
    if (record.IsSrcNumberFixed()) {
        const uint16_t number = record.SrcNumber() & 0x7FFF;
        if (number == 1015)
            ImposeForm(node, kind, pofs, 2, {1});
        else if (number == 1016)
            ImposeForm(node, kind, pofs, 1, {2});
    }
    const uint16_t person = record.SrcPerson() & 0x7FFF;
    if (verb && person != 0) {
        const auto personForms = [&](uint8_t a, uint8_t b, std::initializer_list<uint8_t> others) {
            if (node.TestAny(CNodeRef(), FormQuery(kTestFormOfPofS, kPofSVerbCode, a)) ||
                node.TestAny(CNodeRef(), FormQuery(kTestFormOfPofS, kPofSVerbCode, b)))
                for (uint8_t form : others)
                    node.ExcludeMorph(CNodeRef(), FormQuery(kTestFormOfPofS, kPofSVerbCode, form));
        };
        if (person == 1047)
            personForms(17, 14, {15, 18, 16, 19});
        else if (person == 1048)
            personForms(15, 18, {17, 14, 16, 19});
        else if (person == 1049)
            personForms(16, 19, {15, 18, 17, 14});
    }
    switch (record.SrcCase() & 0x7FFF) {
    case 1034: ImposeForm(node, kTestForm, 1, 0, {4, 5, 6}); break;
    case 1035: ImposeForm(node, kTestForm, 1, 4, {0, 5, 6}); break;
    case 1036: ImposeForm(node, kTestForm, 1, 5, {0, 4, 6}); break;
    case 1037: ImposeForm(node, kTestForm, 1, 6, {0, 4, 5}); break;
    default: break;
    }
}
