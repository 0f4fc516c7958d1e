#pragma once
// The one merger of a write-back: puts a paragraph's inline pairs of codes
// (Paragraph::pairs; a run's look, a link, a date, an emphasis) back around
// the translation of the words they held, whatever the format. A walk turns
// the events it answers into the format's bytes: the original bytes of a
// pair's opening and closing, the translated text in the format's own way,
// and a kept element as it was.
//
// What the merger guarantees, for every format alike:
// - each pair of the original comes back once, around the translation of
//   its words, and never around nothing;
// - a pair stands inside another only where the original had it so (a run
//   names its innermost pair; the table gives the rest of its path);
// - where the translation interleaves the words of different pairs, the
//   fewest words are moved to bring each pair's words together; words of
//   no pair between a pair's words take that pair;
// - blanks at a pair's edge stay outside it, unless the original pair had
//   a blank at that edge inside it;
// - a translation with the same pairs in the same order gives the same
//   openings and closings as the original;
// - a pair whose words the translation lost goes around the nearest word of
//   its place that no pair holds; a link or an element with no such word
//   keeps its source words, a look with none is left out; each is counted;
// - a kept element (Run::item, Format::item) comes back once; one the
//   translation lost comes back at the end, in its pairs.
#include "platform/convert/Document.h"

#include <map>
#include <string>
#include <vector>

namespace mdfconv {

enum class MergeStep : std::uint8_t {
    Open,   // the opening of `pair`
    Close,  // the closing of `pair`
    Text,   // `text`, a part of the text of `run`
    Item,   // the kept element of `run` (Run::item, or Format::item for text)
};

struct MergeEvent {
    MergeStep step = MergeStep::Text;
    int pair = 0;
    // The run the text or the element is of: a run of the translation, or
    // of the original (a kept element the translation lost, the source
    // words of a pair whose words it lost).
    const Run* run = nullptr;
    std::string text;

    bool operator==(const MergeEvent&) const = default;
};

// What the merger changed of the translation to keep every pair whole.
struct MergeReport {
    int moved = 0;       // words moved to join a pair's words
    int rehomed = 0;     // pairs whose words were lost, put around a word of their place
    int sourceKept = 0;  // pairs whose words were lost, written around their source words
    int dropped = 0;     // looks whose words were lost, with no word to take them: left out

    MergeReport& operator+=(const MergeReport& other);
    bool operator==(const MergeReport&) const = default;
};

// The events that write `translation` (the runs of the paragraph's
// translation, each naming its innermost pair by Format::look) into the
// place of `original` (the paragraph as its walk read it from the original
// file: its pairs and its runs). A translation that names no pair at all (a
// project made before pairs travelled) takes them from the original runs of
// its format, the runs of one format taking that format's pairs in order.
// Without a table of pairs, each look number of the original is a pair of
// its own.
std::vector<MergeEvent> MergePairs(const Paragraph& original, const std::vector<Run>& translation,
                                   MergeReport& report);

// Leaves out the pairs a walk cannot write (`out[k]` for pair k; their
// markup is not in the place it writes): their words, in the original and
// in the translation, stand in the pair around them, and the other pairs
// are numbered anew.
void LeavePairsOut(Paragraph& original, std::vector<Run>& translation, const std::vector<bool>& out);

// The target of each link pair of a paragraph that holds text, by pair.
std::map<int, std::string> LinkTargets(const Paragraph& p);

// How a project made before the readers gave pairs numbered the looks of a
// paragraph's runs: one number from 1, a key the paragraph's walk gives
// each of its looks (the paragraph's own look is 0, or a key of its own).
// `pairKeys` holds the key of each pair (-1: a link, or a look of no key);
// `keyOf[n - 1]` the key that number n names (-1: the paragraph's own look,
// kNoOlderNumber: none such a project gave), and a number past it is none
// either. Without `keyOf`, number n names key n - 1 and every number is one.
inline constexpr int kNoOlderNumber = -2;
struct OlderLooks {
    std::vector<int> pairKeys;
    std::vector<int> keyOf;
};

// `translation` with the looks of its runs naming pairs: where they name
// look keys as an older project did, each group of consecutive runs of one
// look and link takes the next link pair of its target, and in it the next
// pair of its key (the last again when there are no more); the paragraph's
// own look is in none. A translation that names pairs comes back as it is.
std::vector<Run> PairsOfOlderLooks(const Paragraph& original, const OlderLooks& older, std::vector<Run> translation);

// The path of pair `look` from the outermost, as the paragraph's table
// gives it (pair `look` alone when the paragraph has no table); empty for 0
// or a number the table does not hold.
std::vector<int> PairPath(const Paragraph& p, int look);

}  // namespace mdfconv
