#include "resources/tools/Lexicon.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "analysis/ContractionSplitter.h"
#include "core/CodeConvert.h"
#include "core/ToolFiles.h"
#include "langmods/InflectionTableBuilder.h"
#include "storage/Dictionary700Writer.h"
#include "storage/EntryRecordFormat.h"

namespace {

struct TPofSName {
    const char* name;
    uint8_t pofs;
};

// The parts of speech of the word lists and their codes.
constexpr TPofSName kPofSNames[] = {
    {"Noun", 1}, {"Pron", 2},  {"Verb", 3},    {"Adj", 4},    {"Adv", 5},  {"Prep", 6},
    {"Conj", 7}, {"Dem", 8},   {"Art", 9},     {"Rel", 10},   {"PAdj", 12}, {"Interr", 13},
    {"PPro", 14}, {"Intens", 18}, {"Ttl", 19}, {"Qnt", 20},   {"Num", 20}, {"Misc", 17},
};

struct TTagName {
    const char* tag;
    const char* attribute; // null: the tag adds no attribute
};

// Tags and the attributes they give a reading. Attributes whose names are
// lexical features of the reading's part of speech also set that feature
// when the dictionary is read.
constexpr TTagName kTags[] = {
    {"m", "Masculine"},        {"f", "Feminine"},          {"n", "Neuter"},
    {"sing", "Singular"},      {"pl", "Plural"},           {"abbr", nullptr},
    {"human", "Human"},        {"animate", "Animate"},     {"mass", "Mass"},
    {"place", "Place"},        {"time", "Time"},           {"day", "Day"},
    {"month", "Month"},        {"country", "Country"},     {"city", "City"},
    {"language", "Language"},  {"unit", "Unit"},           {"proper", "Proper"},
    {"material", "Material"},  {"occupation", "Occupation"}, {"nationality", "Nationality"},
    {"trans", "TakesDO"},      {"intr", "Intransitive"},   {"io", "TakesIDO"},
    {"inf", "FollowedByInf"},  {"ger", "FollowedByGerund"}, {"sep", "Separable"},
    {"aux", "Auxiliary"},      {"modal", "Modal"},         {"sein", "SecondAux"},
    {"etre", "SecondAux"},     {"essere", "SecondAux"},    {"before", "BeforeNoun"},
    {"estar", "Estar"},        {"ord", "Ordinal"},         {"card", "Cardinal"},
    {"def", "Definite"},       {"indef", "Indefinite"},    {"coord", "Coordinating"},
    {"sub", "Subordinating"},  {"acc", "TakesAccusative"}, {"dat", "TakesDative"},
    {"gen", "TakesGenitive"},  {"manner", "Manner"},       {"sent", "SentenceAdverb"},
    {"1", "First"},            {"2", "Second"},            {"3", "Third"},
    {"sg", "Singular"},        {"plr", "Plural"},          {"fam", "Familiar"},
    {"polite", "Polite"},      {"subj", "Subject"},        {"obj", "Object"},
    {"iobj", "IndirectObject"}, {"refl", "Reflexive"},     {"poss", "Possessive"},
    {"prep", "Prepositional"}, {"stressed", "StressedA"},  {"fixed", "Fixed"},
};

const TTagName* FindTag(const std::string& tag) {
    for (const TTagName& t : kTags)
        if (tag == t.tag) return &t;
    return nullptr;
}


// Runs of blanks become one blank.
std::string Collapse(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return TrimBlanks(out);
}

std::string LowerLatin1(std::string text) {
    for (char& ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 32);
    }
    return text;
}

// The part of speech a "like:" class is looked up under: numbers are
// quantifiers, the rest their own.
struct TLanguage {
    int32_t id;
    const char* code;
    const char* source;
};
constexpr TLanguage kLanguages[] = {
    {1000, "en", "english"}, {1001, "es", "spanish"}, {1002, "de", "german"},
    {1003, "fr", "french"},  {1004, "it", "italian"}, {1005, "pt", "portuguese"},
};

// The position of the direction mark: a "=", ">" or "<" that stands alone
// between blanks outside braces; npos when there is none or more than one.
std::size_t FindDirection(const std::string& text, int& count) {
    std::size_t found = std::string::npos;
    count = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') ++depth;
        if (c == '}') --depth;
        if (depth != 0 || (c != '=' && c != '>' && c != '<')) continue;
        const bool before = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t';
        const bool after = i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t';
        if (before && after) {
            ++count;
            found = i;
        }
    }
    return count == 1 ? found : std::string::npos;
}

std::string Std(const CStringDyn& text) { return std::string(text.Data(), text.Length()); }

// The word as written in running text: without the bar of a separable
// prefix.
std::string Plain(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    return text;
}

// The word of a phrase that its reading is filed under: the longest one
// (the first of equal length). The phrase is matched wherever its words
// stand together, whichever word brought it in, so filing it under its
// rarest word spares the frequent short words ("a", "of", "to") a phrase
// record for every phrase they begin.
std::string PhraseKeyWord(const std::string& phrase) {
    std::string best;
    std::size_t start = 0;
    while (start < phrase.size()) {
        std::size_t end = phrase.find(' ', start);
        if (end == std::string::npos) end = phrase.size();
        if (end - start > best.size()) best = phrase.substr(start, end - start);
        start = end + 1;
    }
    return best;
}

// The phrase as the analyser reads it: each word that it splits as a
// contraction ("no", "pelo", "al", "can't") written as its parts, so that
// the phrase's pattern meets the words of running text ("no entanto" is
// matched as "em o entanto").
std::string SplitPhraseContractions(const std::string& phrase, int32_t language) {
    std::string result;
    std::size_t start = 0;
    while (start <= phrase.size()) {
        std::size_t end = phrase.find(' ', start);
        if (end == std::string::npos) end = phrase.size();
        const std::string word = phrase.substr(start, end - start);
        std::string split = word;
        CStringDyn parts[3];
        uint8_t codes[3] = {0, 0, 0};
        if (!word.empty() && SplitContraction(language, CStringDyn(word.c_str()), parts[0], parts[1],
                                              parts[2], codes[0], codes[1], codes[2])) {
            split.clear();
            for (const CStringDyn& part : parts) {
                if (part.IsEmpty()) continue;
                if (!split.empty()) split += ' ';
                split += Std(part);
            }
            if (split.empty()) split = word;
        }
        if (!result.empty() && !split.empty()) result += ' ';
        result += split;
        start = end + 1;
    }
    return result;
}

// A multi-word English or German noun or adjective with a star after the
// word that inflects: the last word ("check box*"), except that of an
// English noun whose words go on after a preposition it is the word before
// the first one ("list* of files", "point* of view"): the plural is "lists
// of files", and the words after the head stay as written.
std::string StarInflectingWord(const std::string& phrase, int32_t language) {
    static const std::set<std::string> kPrepositions = {"of", "for", "in", "on", "with", "to",
                                                        "from", "by", "at", "per", "under"};
    if (language == 1000) {
        std::size_t start = 0;
        std::size_t previousEnd = std::string::npos;
        while (start < phrase.size()) {
            std::size_t end = phrase.find(' ', start);
            if (end == std::string::npos) end = phrase.size();
            if (previousEnd != std::string::npos && kPrepositions.count(phrase.substr(start, end - start)) != 0)
                return phrase.substr(0, previousEnd) + '*' + phrase.substr(previousEnd);
            previousEnd = end;
            start = end + 1;
        }
    }
    return phrase + '*';
}

// What makes two pairings the same: part of speech, and both sides' words
// and tags in order. Each part is preceded by its length, so that no two
// different pairings give the same key whatever bytes their words hold.
std::string PairingKey(const TLexiconPairing& pairing) {
    std::string key;
    const auto part = [&key](const std::string& text) {
        key += std::to_string(text.size());
        key += ':';
        key += text;
    };
    part(pairing.pofsName);
    for (const TLexiconSide* side : {&pairing.a, &pairing.b}) {
        part(side->text);
        key += std::to_string(side->tags.size());
        key += '/';
        for (const std::string& tag : side->tags) part(tag);
    }
    return key;
}

bool IsSevenBit(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

bool LexiconPofS(const std::string& name, uint8_t& pofs) {
    for (const TPofSName& p : kPofSNames) {
        if (name == p.name) {
            pofs = p.pofs;
            return true;
        }
    }
    return false;
}

std::string LexiconAttributes(const TLexiconSide& side, const std::string& pofsName) {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    if (pofsName == "Num") add("Cardinal");
    for (const std::string& tag : side.tags) {
        if (tag.rfind("like:", 0) == 0) continue;
        const TTagName* t = FindTag(tag);
        if (t == nullptr || t->attribute == nullptr) continue;
        // A reflexive verb is a verb feature; a reflexive pronoun a case.
        if (tag == "refl" && pofsName == "Verb")
            add("ReflexiveVerb");
        else if (tag != "sep")
            add(t->attribute);
    }
    // A German separable verb is written with a bar after its prefix
    // ("an|fangen"); the attribute names the prefix.
    const std::size_t bar = side.text.find('|');
    if (bar != std::string::npos) {
        const std::size_t start = side.text.rfind(' ', bar);
        add("Separable=" + side.text.substr(start == std::string::npos ? 0 : start + 1,
                                            bar - (start == std::string::npos ? 0 : start + 1)));
    } else if (side.HasTag("sep")) {
        add("Separable");
    }
    std::string text;
    for (const std::string& name : names) text += "+" + name;
    return text;
}

bool CLexiconClasses::Read(const std::string& utf8, const std::string& fileName,
                           std::string& error) {
    std::istringstream in(Win1252FromUtf8(utf8));
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::vector<std::string> words = sourcetext::Words(sourcetext::WithoutComment(raw));
        if (words.size() < 4 || sourcetext::Lower(words[0]) != "class") continue;
        uint8_t pofs = 0;
        int cls = 0;
        if (!sourcetext::ParsePofSName(words[1], pofs) || !sourcetext::ToNumber(words[2], cls)) {
            error = fileName + ":" + std::to_string(number) + ": a class line without part of "
                                                              "speech and number";
            return false;
        }
        if (sourcetext::Lower(words[3]) == "like" || sourcetext::Lower(words[3]) == "capitals")
            continue;
        Add(pofs, words[3], cls);
    }
    return true;
}

void CLexiconClasses::Add(uint8_t pofs, const std::string& model, int number) {
    m_classes.emplace(std::make_pair(pofs, LowerLatin1(model)), number);
}

int CLexiconClasses::ClassOf(uint8_t pofs, const std::string& model) const {
    const auto it = m_classes.find(std::make_pair(pofs, LowerLatin1(model)));
    return it == m_classes.end() ? 0 : it->second;
}

bool TLexiconSide::HasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string TLexiconSide::Model() const {
    for (const std::string& tag : tags)
        if (tag.rfind("like:", 0) == 0) return tag.substr(5);
    return std::string();
}

CLexicon::CLexicon(int32_t languageA, int32_t languageB)
    : m_languageA(languageA), m_languageB(languageB) {}

bool CLexicon::PairLanguages(const std::string& folder, int32_t& a, int32_t& b) {
    const std::size_t dash = folder.find('-');
    if (dash == std::string::npos) return false;
    a = b = 0;
    for (const TLanguage& l : kLanguages) {
        if (folder.substr(0, dash) == l.code) a = l.id;
        if (folder.substr(dash + 1) == l.code) b = l.id;
    }
    return a != 0 && b != 0 && a != b;
}

std::string CLexicon::LanguageCode(int32_t language) {
    for (const TLanguage& l : kLanguages)
        if (l.id == language) return l.code;
    return std::string();
}

std::string CLexicon::InflectionSourceName(int32_t language) {
    for (const TLanguage& l : kLanguages)
        if (l.id == language) return l.source;
    return std::string();
}

bool CLexicon::ParseSide(const std::string& text, bool sideA, TLexiconSide& side,
                         std::string& error) const {
    const std::string name = sideA ? "A side" : "B side";
    side = TLexiconSide();
    const std::size_t brace = text.find('{');
    side.text = Collapse(text.substr(0, brace));
    if (side.text.empty()) {
        error = "missing " + name;
        return false;
    }
    if (side.text.find('}') != std::string::npos) {
        error = "\"}\" without \"{\" in the " + name;
        return false;
    }
    std::size_t at = brace;
    while (at != std::string::npos) {
        const std::size_t close = text.find('}', at);
        if (close == std::string::npos) {
            error = "\"{\" without \"}\" in the " + name;
            return false;
        }
        const std::string inner = text.substr(at + 1, close - at - 1);
        if (inner.find('{') != std::string::npos) {
            error = "\"{\" inside tags in the " + name;
            return false;
        }
        for (const std::string& tag : sourcetext::Words(inner)) side.tags.push_back(tag);
        const std::string rest = TrimBlanks(text.substr(close + 1));
        if (rest.empty()) break;
        if (rest[0] != '{') {
            error = "text after the tags of the " + name + ": \"" + rest + "\"";
            return false;
        }
        at = text.find('{', close + 1);
    }
    return true;
}

bool CLexicon::AddSource(const std::string& utf8, const std::string& fileName, std::string& error) {
    // An editor's byte-order mark is no part of the first line.
    const bool mark = utf8.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream in(mark ? utf8.substr(3) : utf8);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string where = fileName + ":" + std::to_string(number);
        const auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return false;
        };
        std::string line = Win1252FromUtf8(raw);
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = TrimBlanks(line);
        if (line.empty()) continue;

        const std::size_t blank = line.find_first_of(" \t");
        TLexiconPairing pairing;
        pairing.pofsName = line.substr(0, blank);
        if (!LexiconPofS(pairing.pofsName, pairing.pofs))
            return fail("unknown part of speech \"" + pairing.pofsName + "\"");
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank);
        int marks = 0;
        const std::size_t mark = FindDirection(rest, marks);
        if (mark == std::string::npos)
            return fail(marks == 0 ? "missing direction (\"=\", \">\" or \"<\") or side"
                                   : "more than one direction mark");
        std::string why;
        if (!ParseSide(rest.substr(0, mark), true, pairing.a, why) ||
            !ParseSide(rest.substr(mark + 1), false, pairing.b, why))
            return fail(why);
        pairing.aToB = rest[mark] != '<';
        pairing.bToA = rest[mark] != '>';

        for (int s = 0; s < 2; ++s) {
            const TLexiconSide& side = s == 0 ? pairing.a : pairing.b;
            const CLexiconClasses* classes = s == 0 ? m_classesA : m_classesB;
            const int32_t language = s == 0 ? m_languageA : m_languageB;
            for (const std::string& tag : side.tags) {
                if (tag.rfind("like:", 0) == 0) {
                    const std::string model = tag.substr(5);
                    if (model.empty()) return fail("\"like:\" without a model word");
                    if (classes != nullptr && classes->ClassOf(pairing.pofs, model) == 0)
                        return fail("unknown \"like:\" model word \"" + model + "\" for " +
                                    pairing.pofsName + " in " + InflectionSourceName(language) +
                                    ".txt");
                } else if (FindTag(tag) == nullptr) {
                    return fail("unknown tag \"" + tag + "\"");
                }
            }
        }

        const auto [same, added] = m_listed.emplace(PairingKey(pairing), m_pairings.size());
        if (!added) {
            TLexiconPairing& first = m_pairings[same->second];
            first.aToB = first.aToB || pairing.aToB;
            first.bToA = first.bToA || pairing.bToA;
            continue;
        }
        pairing.where = where;
        m_pairings.push_back(std::move(pairing));
    }
    return true;
}

void CLexicon::Convert(bool forward, TLexiconDictionary& out,
                       const CLexiconInflection* inflection) const {
    const CLexiconClasses* classes = forward ? m_classesA : m_classesB;
    const int32_t language = forward ? m_languageA : m_languageB;
    std::set<std::tuple<std::string, uint8_t, std::string, std::string>> written;
    // The forms already listed: (folded form, headword, mask byte, form bit).
    std::set<std::tuple<std::string, std::string, uint8_t, uint8_t>> listed;
    std::set<std::pair<std::string, uint8_t>> headwords;
    std::set<std::string> abbreviations;

    // A word's class is the one a "like:" tag gives it in any of its
    // pairings, so that a list that names the class serves the pairings of
    // another list that does not.
    std::map<std::pair<std::string, uint8_t>, int> named;
    for (const TLexiconPairing& p : m_pairings) {
        const TLexiconSide& source = forward ? p.a : p.b;
        const std::string model = source.Model();
        if (!model.empty() && classes != nullptr)
            named.emplace(std::make_pair(source.text, p.pofs), classes->ClassOf(p.pofs, model));
    }

    const auto add = [&](const TLexiconPairing& p, const TLexiconSide& source,
                         const TLexiconSide& target) {
        TEntryRecordWord word;
        const std::string model = source.Model();
        int cls = model.empty() || classes == nullptr ? 0 : classes->ClassOf(p.pofs, model);
        if (cls == 0) {
            const auto it = named.find(std::make_pair(source.text, p.pofs));
            if (it != named.end()) cls = it->second;
        }
        const std::string attributes = LexiconAttributes(source, p.pofsName);
        if (cls == 0 && inflection != nullptr && !source.IsPhrase()) {
            uint32_t features = 0;
            if (p.pofs == 1) {
                if (source.HasTag("m")) features |= 2048;
                if (source.HasTag("f")) features |= 4096;
                if (source.HasTag("n")) features |= 8192;
            }
            cls = inflection->GuessClass(Plain(source.text), p.pofs, features);
        }
        std::string root = Plain(source.text);
        std::string note;
        if (source.IsPhrase()) {
            note = SplitPhraseContractions(root, language);
            root = PhraseKeyWord(note);
        }
        // The translation; of a multi-word English or German noun or
        // adjective one word inflects, and a star marks it as the word the
        // target analyser looks up (see StarInflectingWord).
        std::string translation = Plain(target.text);
        const int32_t targetLanguage = forward ? m_languageB : m_languageA;
        if (target.IsPhrase() && (p.pofs == 1 || p.pofs == 4) &&
            (targetLanguage == 1000 || targetLanguage == 1002))
            translation = StarInflectingWord(translation, targetLanguage);
        if (!written.emplace(source.text, p.pofs, target.text, attributes).second) return;
        headwords.emplace(source.text, p.pofs);
        word.root = CStringDyn(root.c_str());
        word.pofs = p.pofs;
        word.formCode = static_cast<uint8_t>(cls);
        word.inflection = CStringDyn(translation.c_str());
        word.attributes = CStringDyn(attributes.c_str());
        word.note = CStringDyn(note.c_str());
        if (source.HasTag("abbr") && abbreviations.insert(source.text).second)
            out.abbreviations.push_back(source.text);
        out.words.push_back(word);
        out.origins.push_back(p.where);
        if (inflection == nullptr || source.IsPhrase() || cls == 0 || cls == 255) return;
        const std::string ownKey = Std(FoldedEntryKey(word.root, language));
        // An index item names its headword by its folded key, which the
        // index stores in 7-bit characters; its form bit is 1 to 7.
        if (!IsSevenBit(ownKey)) return;
        for (const TLexiconForm& form : inflection->Forms(root, p.pofs, static_cast<uint8_t>(cls), attributes)) {
            const std::string key = Std(FoldedEntryKey(CStringDyn(form.text.c_str()), language));
            if (key.empty() || key == ownKey || form.maskByte > 31 || form.formBit < 1 ||
                form.formBit > 7)
                continue;
            if (!listed.emplace(key, ownKey, form.maskByte, form.formBit).second) continue;
            TTaggedText item;
            item.text = CStringDyn(ownKey.c_str());
            item.order = 1;
            item.tag1 = form.maskByte;
            item.tag2 = form.formBit;
            out.forms.emplace_back(key, item);
        }
    };

    for (const TLexiconPairing& p : m_pairings) {
        if (!(forward ? p.aToB : p.bToA)) continue;
        add(p, forward ? p.a : p.b, forward ? p.b : p.a);
    }
    // Words that only one-way pairings of the other direction name: their
    // reading lets a translation into them find their gender and class.
    for (const TLexiconPairing& p : m_pairings) {
        if (forward ? p.aToB : p.bToA) continue;
        const TLexiconSide& source = forward ? p.a : p.b;
        if (source.IsPhrase() || headwords.count({source.text, p.pofs}) != 0) continue;
        add(p, source, forward ? p.b : p.a);
    }
}

bool CLexicon::Fill(bool forward, CDictionary700Writer& writer, std::string& error,
                    const CLexiconInflection* inflection) const {
    TLexiconDictionary dictionary;
    Convert(forward, dictionary, inflection);
    for (const std::string& word : dictionary.abbreviations)
        writer.AddAbbreviation(CStringDyn(word.c_str()));
    for (std::size_t i = 0; i < dictionary.words.size(); ++i) {
        std::string why;
        if (!writer.AddWord(dictionary.words[i], why)) {
            error = dictionary.origins[i] + ": " + why;
            return false;
        }
    }
    for (const auto& [key, item] : dictionary.forms) {
        std::string why;
        if (!writer.AddForm(CStringDyn(key.c_str()), item, why)) {
            error = why;
            return false;
        }
    }
    return true;
}
