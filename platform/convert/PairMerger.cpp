#include "platform/convert/PairMerger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace mdfconv {

MergeReport& MergeReport::operator+=(const MergeReport& other) {
    moved += other.moved;
    rehomed += other.rehomed;
    sourceKept += other.sourceKept;
    dropped += other.dropped;
    return *this;
}

std::vector<int> PairPath(const Paragraph& p, int look) {
    if (look <= 0) return {};
    if (p.pairs.empty()) return {look};
    const int count = static_cast<int>(p.pairs.size());
    if (look > count) return {};
    std::vector<int> path;
    // A parent the table does not hold ends the path; a loop of parents
    // leaves the pair alone at the paragraph's level.
    for (int k = look; k >= 1 && k <= count; k = p.pairs[static_cast<size_t>(k - 1)].parent) {
        if (static_cast<int>(path.size()) == count) return {look};
        path.push_back(k);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void LeavePairsOut(Paragraph& original, std::vector<Run>& translation, const std::vector<bool>& out) {
    const std::size_t count = original.pairs.size();
    std::vector<int> renumbered(count + 1, 0);
    std::vector<InlinePair> pairs;
    for (std::size_t k = 1; k <= count; ++k) {
        const InlinePair& pair = original.pairs[k - 1];
        // A parent the table does not hold, or one after the pair, is none.
        const auto parent = static_cast<std::size_t>(pair.parent);
        const int around = parent < k ? renumbered[parent] : 0;
        if (k < out.size() && out[k]) {
            renumbered[k] = around;
            continue;
        }
        pairs.push_back(InlinePair{around, pair.kind});
        renumbered[k] = static_cast<int>(pairs.size());
    }
    original.pairs = std::move(pairs);
    auto renumber = [&](Run& r) {
        const auto look = static_cast<std::size_t>(r.format.look);
        r.format.look = r.format.look > 0 && look <= count ? renumbered[look] : 0;
    };
    std::for_each(original.runs.begin(), original.runs.end(), renumber);
    std::for_each(translation.begin(), translation.end(), renumber);
}

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\xA0'; }

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

int ItemOf(const Run& r) { return r.kind == RunKind::Text ? r.format.item : r.item; }
bool IsItem(const Run& r) { return r.kind != RunKind::Text || r.format.item != 0; }

// A word, the blanks between words, or a kept element, with the path of
// pairs it stands in.
struct Token {
    const Run* run = nullptr;
    std::string text;
    bool item = false;
    bool blank = false;
    std::vector<int> path;
};

bool HoldsWord(const Token& t) {
    return !t.item && std::any_of(t.text.begin(), t.text.end(), IsWordChar);
}

// The words and blanks of a run's text, each a token of the path.
void AddText(const Run& r, const std::vector<int>& path, std::vector<Token>& out) {
    const std::string& text = r.text;
    for (size_t i = 0; i < text.size();) {
        const bool blank = IsBlankChar(text[i]);
        size_t j = i;
        while (j < text.size() && IsBlankChar(text[j]) == blank) ++j;
        out.push_back(Token{&r, text.substr(i, j - i), false, blank, path});
        i = j;
    }
}

std::vector<Token> TokensOf(const Paragraph& original, const std::vector<Run>& runs) {
    std::vector<Token> tokens;
    for (const Run& r : runs) {
        const std::vector<int> path = PairPath(original, r.format.look);
        if (IsItem(r)) tokens.push_back(Token{&r, {}, true, false, path});
        else AddText(r, path, tokens);
    }
    return tokens;
}

bool StartsWith(const std::vector<int>& path, const std::vector<int>& prefix) {
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

size_t CommonLength(const std::vector<int>& a, const std::vector<int>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

int LabelAt(const Token& t, size_t depth) { return t.path.size() > depth ? t.path[depth] : 0; }

// A translation of a project made before pairs travelled names none: each
// group of consecutive runs of one format takes the next pair that the
// original's runs of that format stood in (the last one again when there
// are no more), so that two links to one address stay two.
std::vector<Run> WithPairsOfTheirFormat(const Paragraph& original, const std::vector<Run>& translation) {
    std::vector<Run> runs = translation;
    auto plain = [](Format f) {
        f.look = 0;
        return f;
    };
    std::vector<std::pair<Format, std::vector<int>>> looks;  // format: its pairs in order
    std::map<int, int> itemLooks;
    for (const Run& r : original.runs) {
        if (IsItem(r)) {
            itemLooks.emplace(ItemOf(r), r.format.look);
            continue;
        }
        const Format f = plain(r.format);
        auto at = std::find_if(looks.begin(), looks.end(), [&](const auto& l) { return l.first == f; });
        if (at == looks.end()) at = looks.insert(looks.end(), {f, {}});
        if (std::find(at->second.begin(), at->second.end(), r.format.look) == at->second.end())
            at->second.push_back(r.format.look);
    }
    std::map<size_t, size_t> taken;  // format's index: groups so far
    const Run* last = nullptr;
    int lastLook = 0;
    for (Run& r : runs) {
        if (IsItem(r)) {
            const auto at = itemLooks.find(ItemOf(r));
            if (at != itemLooks.end()) r.format.look = at->second;
            continue;
        }
        const Format f = plain(r.format);
        if (last && plain(last->format) == f) {
            r.format.look = lastLook;
        } else {
            const auto at = std::find_if(looks.begin(), looks.end(), [&](const auto& l) { return l.first == f; });
            if (at != looks.end()) {
                size_t& next = taken[static_cast<size_t>(at - looks.begin())];
                r.format.look = at->second[std::min(next++, at->second.size() - 1)];
            }
        }
        last = &r;
        lastLook = r.format.look;
    }
    return runs;
}

// Brings the words of each pair of one level together. All tokens share
// the first `depth` steps of their paths; a token's label is the pair it
// stands in at this level (0: none). A stretch is a run of words of one
// label, words of no pair among them; where a label has several stretches,
// the arrangement that moves the fewest words is chosen: a stretch of the
// label outside the span it keeps joins that span, and a stretch of another
// label inside it moves out to its nearer edge. Words of no pair inside a
// label's span take that label. Then each label's words are arranged one
// level deeper.
class Arranger {
public:
    explicit Arranger(int& moved) : m_moved(moved) {}

    void Arrange(std::vector<Token>& tokens, size_t depth) {
        Order(tokens, depth);
        // Each label's block, one level deeper: from its first token to its
        // last.
        std::map<int, size_t> last;
        for (size_t k = 0; k < tokens.size(); ++k) {
            const int label = tokens[k].blank ? 0 : LabelAt(tokens[k], depth);
            if (label != 0) last[label] = k;
        }
        std::vector<Token> out;
        out.reserve(tokens.size());
        for (size_t i = 0; i < tokens.size();) {
            const int label = tokens[i].blank ? 0 : LabelAt(tokens[i], depth);
            if (label == 0) {
                out.push_back(std::move(tokens[i++]));
                continue;
            }
            const size_t end = last.at(label) + 1;
            const std::vector<int> prefix(tokens[i].path.begin(), tokens[i].path.begin() + static_cast<long>(depth) + 1);
            for (size_t k = i; k < end; ++k) {
                if (!tokens[k].blank && tokens[k].path.size() == depth) tokens[k].path = prefix;
            }
            std::vector<Token> block(std::make_move_iterator(tokens.begin() + static_cast<long>(i)),
                                     std::make_move_iterator(tokens.begin() + static_cast<long>(end)));
            Arrange(block, depth + 1);
            out.insert(out.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
            i = end;
        }
        tokens = std::move(out);
    }

private:
    struct Stretch {
        int label = 0;
        size_t first = 0, last = 0;  // tokens
        int words = 0;
        // What moving it costs: a word twice a kept element, which moves
        // rather than a word where the two would do.
        int weight = 0;
    };
    // The span a label keeps: its stretches from `from` to `to`.
    struct Span {
        size_t from = 0, to = 0;
    };

    // Past this many arrangements to weigh, each label keeps its largest
    // stretch.
    static constexpr long kMaxArrangements = 4096;

    void Order(std::vector<Token>& tokens, size_t depth) {
        // Words of no pair between two words of a label are in its stretch;
        // between a word and a kept element, they part two stretches, so
        // that an element the translation moved away from its pair's words
        // (a picture to the end of its sentence) goes back to them rather
        // than the pair taking in the words between.
        std::vector<Stretch> stretches;
        bool freeBetween = false;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].blank) continue;
            const int label = LabelAt(tokens[i], depth);
            if (label == 0) {
                freeBetween = true;
                continue;
            }
            const bool joins = !stretches.empty() && stretches.back().label == label &&
                               !(freeBetween && (tokens[i].item || tokens[stretches.back().last].item));
            if (joins) stretches.back().last = i;
            else stretches.push_back(Stretch{label, i, i, 0, 0});
            freeBetween = false;
        }
        if (stretches.size() < 2) return;
        for (Stretch& s : stretches) {
            for (size_t k = s.first; k <= s.last; ++k) {
                if (tokens[k].blank) continue;
                s.words += tokens[k].item ? 0 : 1;
                s.weight += tokens[k].item ? 1 : 2;
            }
        }
        // A span taking in the words of no pair between a kept element and
        // the stretch beside it costs one for each.
        std::vector<int> gapCost(stretches.size(), 0);
        for (size_t s = 0; s + 1 < stretches.size(); ++s) {
            if (!tokens[stretches[s].last].item && !tokens[stretches[s + 1].first].item) continue;
            for (size_t k = stretches[s].last + 1; k < stretches[s + 1].first; ++k) gapCost[s] += tokens[k].blank ? 0 : 1;
        }
        std::map<int, std::vector<size_t>> of;
        for (size_t s = 0; s < stretches.size(); ++s) of[stretches[s].label].push_back(s);
        std::vector<int> split;
        for (const auto& [label, list] : of) {
            if (list.size() > 1) split.push_back(label);
        }
        if (split.empty()) return;
        const std::map<int, Span> spans = Choose(stretches, gapCost, of, split);

        // Where each stretch goes: kept in place, or moved to the edge of a
        // label's span (its own label's, or the one it stood inside).
        struct Moves {
            std::vector<size_t> ownBefore, ownAfter, outBefore, outAfter;
        };
        std::map<int, Moves> moves;
        std::vector<bool> movedStretch(stretches.size(), false);
        for (size_t s = 0; s < stretches.size(); ++s) {
            const int label = stretches[s].label;
            const auto own = spans.find(label);
            if (own != spans.end()) {
                if (s >= own->second.from && s <= own->second.to) continue;
                movedStretch[s] = true;
                (s < own->second.from ? moves[label].ownBefore : moves[label].ownAfter).push_back(s);
                continue;
            }
            for (const auto& [other, span] : spans) {
                if (s <= span.from || s >= span.to) continue;
                movedStretch[s] = true;
                int before = 0, after = 0;
                for (size_t k = span.from; k < s; ++k) before += stretches[k].weight;
                for (size_t k = s + 1; k <= span.to; ++k) after += stretches[k].weight;
                (before < after ? moves[other].outBefore : moves[other].outAfter).push_back(s);
                break;
            }
        }
        // A moved stretch takes one blank beside it along (not a line
        // break), which it is written with at its new place; words without
        // one get a space.
        std::vector<char> role(tokens.size(), 0);  // 'm' moves with a stretch, 'b' a blank taken along
        std::vector<std::string> blankOf(stretches.size());
        for (size_t s = 0; s < stretches.size(); ++s) {
            if (!movedStretch[s]) continue;
            m_moved += stretches[s].words;
            for (size_t k = stretches[s].first; k <= stretches[s].last; ++k) role[k] = 'm';
            auto takes = [&](size_t k) {
                return k < tokens.size() && role[k] == 0 && tokens[k].blank &&
                       tokens[k].text.find('\n') == std::string::npos;
            };
            const size_t before = stretches[s].first - 1, after = stretches[s].last + 1;
            const size_t taken = stretches[s].first > 0 && takes(before) ? before : takes(after) ? after : tokens.size();
            if (taken < tokens.size()) {
                role[taken] = 'b';
                blankOf[s] = tokens[taken].text;
            } else if (stretches[s].words > 0) {
                blankOf[s] = " ";  // words glued to an element stand apart at their new place
            }
        }
        std::vector<Token> out;
        out.reserve(tokens.size() + stretches.size());
        auto put = [&](size_t s, bool blankAfter) {
            Token blank{tokens[stretches[s].first].run, blankOf[s], false, true, {}};
            if (!blankAfter && !blank.text.empty()) out.push_back(blank);
            for (size_t k = stretches[s].first; k <= stretches[s].last; ++k) out.push_back(tokens[k]);
            if (blankAfter && !blank.text.empty()) out.push_back(std::move(blank));
        };
        std::vector<size_t> stretchAt(tokens.size(), stretches.size());
        for (size_t s = 0; s < stretches.size(); ++s) stretchAt[stretches[s].first] = s;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const size_t s = stretchAt[i];
            const auto span = s < stretches.size() ? spans.find(stretches[s].label) : spans.end();
            if (span != spans.end() && s == span->second.from) {
                const Moves& m = moves[stretches[s].label];
                for (size_t o : m.outBefore) put(o, true);
                for (size_t o : m.ownBefore) put(o, true);
            }
            if (role[i] == 0) out.push_back(tokens[i]);
            if (s < stretches.size()) {
                // Through the stretch's last token, then what joins after
                // it when it ends its label's span.
                for (size_t k = i + 1; k <= stretches[s].last; ++k) {
                    if (role[k] == 0) out.push_back(tokens[k]);
                }
                i = stretches[s].last;
                if (span != spans.end() && s == span->second.to) {
                    const Moves& m = moves[stretches[s].label];
                    for (size_t o : m.ownAfter) put(o, false);
                    for (size_t o : m.outAfter) put(o, false);
                }
            }
        }
        tokens = std::move(out);
    }

    // The span each label with several stretches keeps: the arrangement
    // that moves the fewest words, the first of equal ones.
    static std::map<int, Span> Choose(const std::vector<Stretch>& stretches, const std::vector<int>& gapCost,
                                      const std::map<int, std::vector<size_t>>& of, const std::vector<int>& split) {
        long arrangements = 1;
        for (int label : split) {
            const long n = static_cast<long>(of.at(label).size());
            arrangements = std::min(arrangements * (n * (n + 1) / 2), kMaxArrangements + 1);
        }
        std::map<int, Span> best;
        if (arrangements > kMaxArrangements) {
            for (int label : split) {
                size_t largest = of.at(label).front();
                for (size_t s : of.at(label)) {
                    if (stretches[s].weight > stretches[largest].weight) largest = s;
                }
                best[label] = Span{largest, largest};
            }
            return best;
        }
        std::vector<Span> chosen(split.size());
        long bestCost = -1;
        auto cost = [&]() {
            long total = 0;
            for (size_t s = 0; s < stretches.size(); ++s) {
                bool moved = false;
                for (size_t j = 0; j < split.size() && !moved; ++j) {
                    if (stretches[s].label == split[j]) moved = s < chosen[j].from || s > chosen[j].to;
                    else moved = s > chosen[j].from && s < chosen[j].to;
                }
                if (moved) total += stretches[s].weight;
            }
            for (const Span& span : chosen) {
                for (size_t s = span.from; s < span.to; ++s) total += gapCost[s];
            }
            return total;
        };
        auto choose = [&](auto& self, size_t j) -> void {
            if (j == split.size()) {
                const long c = cost();
                if (bestCost < 0 || c < bestCost) {
                    bestCost = c;
                    for (size_t k = 0; k < split.size(); ++k) best[split[k]] = chosen[k];
                }
                return;
            }
            const std::vector<size_t>& list = of.at(split[j]);
            for (size_t a = 0; a < list.size(); ++a) {
                for (size_t b = a; b < list.size(); ++b) {
                    const Span span{list[a], list[b]};
                    bool overlaps = false;
                    for (size_t k = 0; k < j && !overlaps; ++k)
                        overlaps = span.from <= chosen[k].to && chosen[k].from <= span.to;
                    if (overlaps) continue;
                    chosen[j] = span;
                    self(self, j + 1);
                }
            }
        };
        choose(choose, 0);
        return best;
    }

    int& m_moved;
};

// Puts back the pairs whose words the translation lost: around the nearest
// word of their place that no pair holds, else (a link, an element) around
// their source words, else (a look) nowhere; each counted.
class LostPairs {
public:
    LostPairs(const Paragraph& original, const std::vector<Token>& source, MergeReport& report)
        : m_original(original), m_source(source), m_report(report) {}

    void Restore(std::vector<Token>& tokens) {
        std::map<int, size_t> hadWords;  // pair: its depth in the original
        for (const Token& t : m_source) {
            if (t.blank) continue;
            for (size_t d = 0; d < t.path.size(); ++d) hadWords.emplace(t.path[d], d);
        }
        std::vector<std::pair<size_t, int>> lost;  // depth, pair
        const std::set<int> present = Present(tokens);
        for (const auto& [pair, depth] : hadWords) {
            if (!present.count(pair)) lost.emplace_back(depth, pair);
        }
        std::sort(lost.begin(), lost.end());
        for (const auto& [depth, pair] : lost) Restore(tokens, pair);
        RestoreBlankPairs(tokens, hadWords);
    }

private:
    // A pair around nothing but blanks (a tab in a span) that the
    // translation lost: a look goes, a link or element keeps its blanks.
    void RestoreBlankPairs(std::vector<Token>& tokens, const std::map<int, size_t>& hadWords) {
        std::set<int> present;
        for (const Token& t : tokens) present.insert(t.path.begin(), t.path.end());
        std::set<int> done;
        for (const Token& t : m_source) {
            if (!t.blank) continue;
            for (int pair : t.path) {
                if (hadWords.count(pair) || present.count(pair) || !done.insert(pair).second) continue;
                const bool look = m_original.pairs.empty() ||
                                  m_original.pairs[static_cast<size_t>(pair - 1)].kind == PairKind::Look;
                if (look) {
                    ++m_report.dropped;
                    continue;
                }
                const Spot spot = SpotOf(tokens, pair, present);
                const std::vector<Token> blanks = SourceTokensOf(pair, spot.place);
                tokens.insert(tokens.begin() + static_cast<long>(spot.at), blanks.begin(), blanks.end());
                present.insert(pair);
                ++m_report.sourceKept;
            }
        }
    }

    static std::set<int> Present(const std::vector<Token>& tokens) {
        std::set<int> present;
        for (const Token& t : tokens) {
            if (!t.blank) present.insert(t.path.begin(), t.path.end());
        }
        return present;
    }

    // Where a pair the translation lost stands: in the pairs around it that
    // the translation has (`place`), the block of tokens of that place
    // [from, to), and the point in it where the pair's words stood.
    struct Spot {
        std::vector<int> place;
        size_t from = 0, to = 0, at = 0;
    };

    Spot SpotOf(const std::vector<Token>& tokens, int pair, const std::set<int>& present) const {
        Spot spot;
        for (int p : PairPath(m_original, pair)) {
            if (p == pair || !present.count(p)) break;
            spot.place.push_back(p);
        }
        spot.from = tokens.size();
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].blank || !StartsWith(tokens[i].path, spot.place)) continue;
            spot.from = std::min(spot.from, i);
            spot.to = i + 1;
        }
        if (spot.place.empty() || spot.from > spot.to) {
            spot.from = 0;
            spot.to = tokens.size();
        }
        spot.at = Point(tokens, spot.place, pair, spot.from, spot.to);
        return spot;
    }

    // The original's tokens in a pair, with the pairs inside it, standing
    // in `place`.
    std::vector<Token> SourceTokensOf(int pair, const std::vector<int>& place) const {
        std::vector<Token> out;
        for (const Token& t : m_source) {
            const auto in = std::find(t.path.begin(), t.path.end(), pair);
            if (in == t.path.end()) continue;
            Token kept = t;
            kept.path = place;
            kept.path.insert(kept.path.end(), in, t.path.end());
            out.push_back(std::move(kept));
        }
        return out;
    }

    void Restore(std::vector<Token>& tokens, int pair) {
        const std::set<int> present = Present(tokens);
        if (present.count(pair)) return;  // with the source words of a pair around it
        const Spot spot = SpotOf(tokens, pair, present);
        const std::vector<int>& place = spot.place;
        const size_t at = spot.at, from = spot.from, to = spot.to;
        if (AroundPartOfWord(tokens, place, pair, at, from, to)) {
            ++m_report.rehomed;
            return;
        }
        const long word = Nearest(tokens, place, at, from, to);
        if (word >= 0) {
            tokens[static_cast<size_t>(word)].path = place;
            tokens[static_cast<size_t>(word)].path.push_back(pair);
            ++m_report.rehomed;
            return;
        }
        const bool look = m_original.pairs.empty() ||
                          m_original.pairs[static_cast<size_t>(pair - 1)].kind == PairKind::Look;
        if (look) {
            ++m_report.dropped;
            return;
        }
        // Its source words, with the pairs inside it.
        std::vector<Token> words = SourceTokensOf(pair, place);
        while (!words.empty() && words.front().blank) words.erase(words.begin());
        while (!words.empty() && words.back().blank) words.pop_back();
        if (words.empty()) return;
        const Run* run = words.front().run;
        if (at < tokens.size() && !tokens[at].blank && !tokens[at].item && IsWordChar(tokens[at].text.front()))
            words.push_back(Token{run, " ", false, true, place});
        if (at > 0 && !tokens[at - 1].blank) words.insert(words.begin(), Token{run, " ", false, true, place});
        tokens.insert(tokens.begin() + static_cast<long>(at), words.begin(), words.end());
        ++m_report.sourceKept;
    }

    // Where the translation kept the pair's text as it was inside a word of
    // its place that no pair holds (a part of an address, an option's
    // value), the pair goes around that part: the word nearest the point.
    bool AroundPartOfWord(std::vector<Token>& tokens, const std::vector<int>& place, int pair, size_t at, size_t from,
                          size_t to) const {
        // Its text: words and blanks of the pair alone, no element, no pair
        // inside it.
        std::string held;
        for (const Token& t : m_source) {
            if (std::find(t.path.begin(), t.path.end(), pair) == t.path.end()) continue;
            if (t.item || t.path.back() != pair) return false;
            held += t.text;
        }
        if (held.empty() || std::none_of(held.begin(), held.end(), IsWordChar)) return false;
        long best = -1;
        size_t distance = 0;
        for (size_t i = from; i < to; ++i) {
            const Token& t = tokens[i];
            if (t.blank || t.item || t.path != place || t.text.size() <= held.size() ||
                t.text.find(held) == std::string::npos)
                continue;
            const size_t d = i < at ? at - i : i - at;
            if (best < 0 || d < distance) {
                best = static_cast<long>(i);
                distance = d;
            }
        }
        if (best < 0) return false;
        const Token word = tokens[static_cast<size_t>(best)];
        const size_t found = word.text.find(held);
        std::vector<Token> parts;
        if (found > 0) parts.push_back(Token{word.run, word.text.substr(0, found), false, false, place});
        parts.push_back(Token{word.run, held, false, false, place});
        parts.back().path.push_back(pair);
        if (found + held.size() < word.text.size())
            parts.push_back(Token{word.run, word.text.substr(found + held.size()), false, false, place});
        tokens.erase(tokens.begin() + best);
        tokens.insert(tokens.begin() + best, parts.begin(), parts.end());
        return true;
    }

    // The token before which the pair's words stood: the same share of the
    // place's words as in the original, kept after the block of the pair
    // that stood before it there and before that of the pair after it, and
    // never inside the block of another pair.
    size_t Point(const std::vector<Token>& tokens, const std::vector<int>& place, int pair, size_t from,
                 size_t to) const {
        size_t before = 0, total = 0;
        bool reached = false;
        int previous = 0, next = 0;
        for (const Token& t : m_source) {
            if (t.blank || !StartsWith(t.path, place)) continue;
            const bool own = std::find(t.path.begin(), t.path.end(), pair) != t.path.end();
            reached = reached || own;
            ++total;
            if (!reached) ++before;
            const int sibling = t.path.size() > place.size() ? t.path[place.size()] : 0;
            if (own || sibling == 0) continue;
            if (!reached) previous = sibling;
            else if (next == 0) next = sibling;
        }
        std::vector<size_t> solid;
        for (size_t i = from; i < to; ++i) {
            if (!tokens[i].blank) solid.push_back(i);
        }
        const size_t share = total == 0 ? 0
                                        : static_cast<size_t>(std::lround(static_cast<double>(before) *
                                                                          static_cast<double>(solid.size()) /
                                                                          static_cast<double>(total)));
        size_t at = share < solid.size() ? solid[share] : to;
        auto blockOf = [&](int sibling, size_t& first, size_t& last) {
            first = tokens.size(), last = 0;
            for (size_t i = from; i < to; ++i) {
                const Token& t = tokens[i];
                if (t.blank || t.path.size() <= place.size() || t.path[place.size()] != sibling) continue;
                first = std::min(first, i);
                last = i + 1;
            }
            return first < last;
        };
        size_t first = 0, last = 0;
        size_t low = from, high = to;
        if (previous && blockOf(previous, first, last)) low = last;
        if (next && blockOf(next, first, last)) high = first;
        if (low <= high) at = std::clamp(at, low, high);
        // Out of any other pair's block, to its nearer edge.
        for (size_t i = from; i < to; ++i) {
            const Token& t = tokens[i];
            if (t.blank || t.path.size() <= place.size()) continue;
            if (!blockOf(t.path[place.size()], first, last) || at <= first || at >= last) continue;
            at = at - first <= last - at ? first : last;
            break;
        }
        return at;
    }

    // The word of no pair nearest the point, in the place, on the same
    // side of every other pair's block; -1 when there is none. After the
    // point first at equal distance.
    static long Nearest(const std::vector<Token>& tokens, const std::vector<int>& place, size_t at, size_t from,
                        size_t to) {
        auto free = [&](size_t i) { return tokens[i].path == place; };
        long right = -1, left = -1;
        size_t rightSteps = 0, leftSteps = 0;
        for (size_t i = at; i < to; ++i) {
            if (tokens[i].blank) continue;
            if (!free(i)) break;
            if (HoldsWord(tokens[i])) {
                right = static_cast<long>(i);
                break;
            }
            ++rightSteps;
        }
        for (size_t i = at; i-- > from;) {
            if (tokens[i].blank) continue;
            if (!free(i)) break;
            if (HoldsWord(tokens[i])) {
                left = static_cast<long>(i);
                break;
            }
            ++leftSteps;
        }
        if (right < 0) return left;
        if (left < 0) return right;
        return leftSteps < rightSteps ? left : right;
    }

    const Paragraph& m_original;
    const std::vector<Token>& m_source;
    MergeReport& m_report;
};

// The pairs at whose start (or end) the original has a blank inside them.
void EdgeBlanks(const std::vector<Token>& source, std::set<int>& atStart, std::set<int>& atEnd) {
    std::set<int> seen;
    for (const Token& t : source) {
        for (int p : t.path) {
            if (seen.insert(p).second && t.blank) atStart.insert(p);
        }
    }
    seen.clear();
    for (auto t = source.rbegin(); t != source.rend(); ++t) {
        for (int p : t->path) {
            if (seen.insert(p).second && t->blank) atEnd.insert(p);
        }
    }
}

// The pairs of the original around nothing but blanks.
std::set<int> BlankPairs(const std::vector<Token>& source) {
    std::set<int> blank, solid;
    for (const Token& t : source) (t.blank ? blank : solid).insert(t.path.begin(), t.path.end());
    for (int pair : solid) blank.erase(pair);
    return blank;
}

// The path of each blank: inside the pairs both of its neighbours stand in,
// and inside a pair it begins or ends only where the original pair has a
// blank at that edge; a pair around nothing but blanks stays around its
// blanks.
void PlaceBlanks(std::vector<Token>& tokens, const std::set<int>& atStart, const std::set<int>& atEnd,
                 const std::set<int>& blankPairs) {
    // The word or element after each token.
    std::vector<size_t> next(tokens.size() + 1, tokens.size());
    for (size_t i = tokens.size(); i-- > 0;) next[i] = tokens[i].blank ? next[i + 1] : i;
    const std::vector<int> none;
    const std::vector<int>* leftPath = &none;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].blank) {
            leftPath = &tokens[i].path;
            continue;
        }
        const std::vector<int>& left = *leftPath;
        const std::vector<int>& right = next[i] < tokens.size() ? tokens[next[i]].path : none;
        const std::vector<int>& own = tokens[i].path;
        std::vector<int> path(left.begin(), left.begin() + static_cast<long>(CommonLength(left, right)));
        if (StartsWith(own, path)) {
            char side = 0;
            for (size_t d = path.size(); d < own.size(); ++d) {
                const int p = own[d];
                const bool endsLeft = d < left.size() && left[d] == p && atEnd.count(p);
                const bool beginsRight = d < right.size() && right[d] == p && atStart.count(p);
                if (endsLeft && side != 'r') side = 'l';
                else if (beginsRight && side != 'l') side = 'r';
                else break;
                path.push_back(p);
            }
            if (std::all_of(own.begin() + static_cast<long>(path.size()), own.end(),
                            [&](int p) { return blankPairs.count(p) > 0; }))
                path = own;
        }
        tokens[i].path = std::move(path);
    }
}

// A pair around signs alone (a permalink's "\xB6", an arrow) that ends the
// original paragraph, or begins it, marks the paragraph rather than standing
// in its sentence: the translation has it at that end too, as the original
// had it, with a blank before (after) it where the original had one.
void KeepSignsAtTheirEdge(std::vector<Token>& tokens, const std::vector<Token>& source, int& moved) {
    auto solid = [](const Token& t) { return !t.blank; };
    for (const bool atEnd : {true, false}) {
        // The outermost pair whose tokens are the last (first) of the
        // original's, each of them signs.
        int pair = 0;
        bool blankBeside = false;
        const size_t n = source.size();
        for (size_t k = 0; k < n; ++k) {
            const Token& t = source[atEnd ? n - 1 - k : k];
            if (!solid(t)) continue;
            if (t.item || t.path.empty() || std::any_of(t.text.begin(), t.text.end(), IsWordChar)) break;
            // Its outermost pair that holds every token so far.
            const int outer = t.path.front();
            if (pair != 0 && outer != pair) break;
            pair = outer;
        }
        if (pair == 0) continue;
        // Whether a solid token of no such pair follows (precedes) it.
        bool rest = false;
        for (size_t k = 0; k < n; ++k) {
            const Token& t = source[atEnd ? n - 1 - k : k];
            const bool in = std::find(t.path.begin(), t.path.end(), pair) != t.path.end();
            if (in) continue;
            if (!solid(t)) {
                blankBeside = true;
                continue;
            }
            rest = true;
            break;
        }
        if (!rest) continue;  // the paragraph is the signs alone
        // Its tokens in the translation, and whether they are at that end.
        std::vector<Token> group, others;
        for (const Token& t : tokens) {
            const bool in = std::find(t.path.begin(), t.path.end(), pair) != t.path.end();
            (in ? group : others).push_back(t);
        }
        if (group.empty()) continue;
        bool there = true;
        for (size_t k = 0, seen = 0; k < tokens.size() && seen < group.size(); ++k) {
            const Token& t = tokens[atEnd ? tokens.size() - 1 - k : k];
            const bool in = std::find(t.path.begin(), t.path.end(), pair) != t.path.end();
            if (in) ++seen;
            else if (solid(t)) there = false;
        }
        if (there) continue;
        // The others without a blank doubled, or left at an edge the group
        // stood at.
        std::vector<Token> kept;
        for (const Token& t : others) {
            if (t.blank && (kept.empty() || kept.back().blank)) continue;
            kept.push_back(t);
        }
        while (!kept.empty() && kept.back().blank) kept.pop_back();
        while (!group.empty() && group.front().blank) group.erase(group.begin());
        while (!group.empty() && group.back().blank) group.pop_back();
        moved += static_cast<int>(std::count_if(group.begin(), group.end(), solid));
        const Token blank{group.front().run, " ", false, true, {}};
        if (atEnd) {
            if (blankBeside && !kept.empty()) kept.push_back(blank);
            kept.insert(kept.end(), group.begin(), group.end());
        } else {
            if (blankBeside && !kept.empty()) kept.insert(kept.begin(), blank);
            kept.insert(kept.begin(), group.begin(), group.end());
        }
        tokens = std::move(kept);
    }
}

}  // namespace

std::vector<MergeEvent> MergePairs(const Paragraph& original, const std::vector<Run>& translation,
                                   MergeReport& report) {
    const bool namesPairs = std::any_of(translation.begin(), translation.end(),
                                        [](const Run& r) { return r.format.look != 0; });
    const bool hadPairs = std::any_of(original.runs.begin(), original.runs.end(),
                                      [](const Run& r) { return r.format.look != 0; });
    std::vector<Run> inferred;
    if (!namesPairs && hadPairs) inferred = WithPairsOfTheirFormat(original, translation);
    const std::vector<Run>& runs = !namesPairs && hadPairs ? inferred : translation;

    std::vector<Token> tokens;
    std::set<int> items;
    for (const Run& r : runs) {
        const std::vector<int> path = PairPath(original, r.format.look);
        if (!IsItem(r)) {
            AddText(r, path, tokens);
            continue;
        }
        // An element comes back once, where the translation first has it.
        const int item = ItemOf(r);
        if (item > 0 && !items.insert(item).second) continue;
        tokens.push_back(Token{&r, {}, true, false, path});
    }
    // Elements the translation does not hold come back at its end, in their
    // pairs.
    for (const Run& r : original.runs) {
        if (IsItem(r) && ItemOf(r) > 0 && items.insert(ItemOf(r)).second)
            tokens.push_back(Token{&r, {}, true, false, PairPath(original, r.format.look)});
    }
    const std::vector<Token> source = TokensOf(original, original.runs);

    KeepSignsAtTheirEdge(tokens, source, report.moved);
    Arranger(report.moved).Arrange(tokens, 0);
    LostPairs(original, source, report).Restore(tokens);
    std::set<int> atStart, atEnd;
    EdgeBlanks(source, atStart, atEnd);
    PlaceBlanks(tokens, atStart, atEnd, BlankPairs(source));

    std::vector<MergeEvent> events;
    std::vector<int> open;
    for (const Token& t : tokens) {
        const size_t common = CommonLength(open, t.path);
        while (open.size() > common) {
            events.push_back(MergeEvent{MergeStep::Close, open.back(), nullptr, {}});
            open.pop_back();
        }
        for (size_t d = common; d < t.path.size(); ++d) {
            events.push_back(MergeEvent{MergeStep::Open, t.path[d], nullptr, {}});
            open.push_back(t.path[d]);
        }
        if (t.item) {
            events.push_back(MergeEvent{MergeStep::Item, 0, t.run, {}});
        } else if (!events.empty() && events.back().step == MergeStep::Text && events.back().run == t.run) {
            events.back().text += t.text;
        } else {
            events.push_back(MergeEvent{MergeStep::Text, 0, t.run, t.text});
        }
    }
    while (!open.empty()) {
        events.push_back(MergeEvent{MergeStep::Close, open.back(), nullptr, {}});
        open.pop_back();
    }
    // A run of the pairs inferred is the translation's run it copies.
    if (!inferred.empty()) {
        for (MergeEvent& e : events) {
            if (e.run >= inferred.data() && e.run < inferred.data() + inferred.size())
                e.run = &translation[static_cast<size_t>(e.run - inferred.data())];
        }
    }
    return events;
}

std::map<int, std::string> LinkTargets(const Paragraph& p) {
    std::map<int, std::string> targets;
    for (const Run& r : p.runs) {
        for (const int pair : PairPath(p, r.format.look)) {
            const auto k = static_cast<size_t>(pair - 1);
            if (k < p.pairs.size() && p.pairs[k].kind == PairKind::Link) targets.emplace(pair, r.format.link);
        }
    }
    return targets;
}

namespace {

// The key an older project's look number names (-1: the paragraph's own
// look), or kNoOlderNumber.
int KeyOfNumber(const OlderLooks& older, int number) {
    if (number <= 0) return -1;
    if (older.keyOf.empty()) return number - 1;
    return static_cast<size_t>(number) <= older.keyOf.size() ? older.keyOf[static_cast<size_t>(number - 1)]
                                                             : kNoOlderNumber;
}

// The innermost link pair on the path of pair `pair` (0: none).
int LinkAround(const Paragraph& p, int pair) {
    int link = 0;
    for (const int k : PairPath(p, pair))
        if (static_cast<size_t>(k) <= p.pairs.size() && p.pairs[static_cast<size_t>(k - 1)].kind == PairKind::Link)
            link = k;
    return link;
}

// Whether a translation names its runs' looks as an older project did:
// every number is one such a project gave, and read as pairs they do not
// hold: a number past the pairs; the paragraph's own look among the
// numbers, so that no text has none where the original's own text has; or,
// where the keys of the numbers are known, text whose link is not the one
// its pair would give (a linked word of the paragraph's own look, 0 then,
// or a look's number that names a link's pair).
bool NamesLookKeys(const Paragraph& original, const OlderLooks& older, const std::vector<Run>& translation) {
    const auto plain = [](const Run& r) { return r.kind == RunKind::Text && r.format.item == 0 && r.format.look == 0; };
    const std::map<int, std::string> targets = LinkTargets(original);
    bool names = false, none = false, past = false, linkAmiss = false;
    for (const Run& r : translation) {
        if (r.format.look < 0) return true;
        if (r.format.look != 0 && KeyOfNumber(older, r.format.look) == kNoOlderNumber) return false;
        names |= r.format.look != 0;
        none |= plain(r) && !r.text.empty();
        past |= static_cast<size_t>(r.format.look) > original.pairs.size();
        if (!older.keyOf.empty() && !targets.empty() && r.kind == RunKind::Text && r.format.item == 0 &&
            !r.text.empty()) {
            const auto link = targets.find(LinkAround(original, r.format.look));
            linkAmiss |= (link == targets.end() ? std::string() : link->second) != r.format.link;
        }
    }
    return names && (past || linkAmiss || (!none && std::any_of(original.runs.begin(), original.runs.end(), plain)));
}

}  // namespace

std::vector<Run> PairsOfOlderLooks(const Paragraph& original, const OlderLooks& older, std::vector<Run> translation) {
    if (!NamesLookKeys(original, older, translation)) return translation;
    std::map<std::string, std::vector<int>> links;          // a target: its link pairs in order
    std::map<std::pair<int, int>, std::vector<int>> looks;  // link pair and key: the look pairs in order
    for (const auto& [pair, target] : LinkTargets(original)) links[target].push_back(pair);
    for (size_t k = 0; k < original.pairs.size() && k < older.pairKeys.size(); ++k) {
        const int pair = static_cast<int>(k) + 1;
        if (original.pairs[k].kind == PairKind::Look && older.pairKeys[k] >= 0)
            looks[{LinkAround(original, original.pairs[k].parent), older.pairKeys[k]}].push_back(pair);
    }
    std::map<std::string, size_t> linksTaken;
    std::map<std::pair<int, int>, size_t> looksTaken;
    auto next = [](const std::vector<int>& list, size_t& taken) { return list[std::min(taken++, list.size() - 1)]; };
    int lastLook = -1, link = 0, look = 0;
    std::string lastLink;
    for (Run& r : translation) {
        if (r.format.look != lastLook || r.format.link != lastLink) {
            lastLook = r.format.look;
            lastLink = r.format.link;
            link = 0;
            look = 0;
            if (const auto at = links.find(r.format.link); !r.format.link.empty() && at != links.end())
                link = next(at->second, linksTaken[r.format.link]);
            const std::pair<int, int> key{link, KeyOfNumber(older, r.format.look)};
            if (const auto at = looks.find(key); key.second >= 0 && at != looks.end())
                look = next(at->second, looksTaken[key]);
        }
        r.format.look = look != 0 ? look : link;
    }
    return translation;
}

}  // namespace mdfconv
