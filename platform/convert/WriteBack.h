#pragma once
// Writing a translation back into the file it was read from. A document
// read from a .docx, .odt, web page or RTF file keeps that file
// (Document::package, the skeleton); each paragraph the reader makes names
// its place in it (Paragraph::anchor); the elements of a paragraph that are
// kept rather than translated are numbered in it (Run::item,
// Format::item); and a run whose own properties (colour, highlight, font,
// anything the document format has beyond what Format names) differ from
// the paragraph's other runs carries the number of the original run it
// came from (Format::look), so that its translation takes them again.
//
// Inside a paragraph, what the file does not translate (a run's look, a
// link, a date, an emphasis, a field showing text) is a pair of codes: the
// reader gives the paragraph's table of pairs (Paragraph::pairs: each one's
// parent and kind) and each run the innermost pair around it (Format::look),
// which travels through MDF and the engine as the path of pairs (`cR1`), so
// that the translation carries each pair around the words it held. One
// merger (PairMerger.h, MergePairs) turns the original paragraph and its
// translation into events (open pair k, text of a run, a kept element, close
// pair k) that keep every pair once, whole, never empty and never nested
// anew, and counts what it had to change (MergeReport); a walk turns the
// events into the bytes of its format: the original's bytes of each pair's
// opening and closing, the text, each kept element as it was.
//
// A format's walk serves the merger in four steps (the page's walk,
// HtmlPage.cpp PlaceWriter, is one worked through):
// 1. its reader numbers the paragraph's pairs from 1 in the order their
//    words begin, each with its parent (0: none) and kind, and gives each
//    run the innermost one (0: none); an element holding none of the
//    paragraph's words is a kept element (an item), not a pair;
// 2. its walk, reading the skeleton again, knows where each pair's opening
//    and closing lie (the page's walk keeps their offsets per paragraph);
//    a pair it cannot write it leaves out (LeavePairsOut);
// 3. for a place whose paragraph changed it calls MergePairs with the
//    paragraph as read and the translated runs, writes Open/Close as the
//    pair's original bytes, Text in its format's own way (the run's other
//    properties: bold, a link made new) and Item as the element was;
// 4. it adds each MergeReport up and answers it from Merged().
// A place whose paragraph is the one read there is left as it was.
//
// One core does what every format shares: it reads the skeleton again with
// the format's own reader to learn which places exist, gives each place the
// paragraphs that go there (its own, then those the project split off or
// added after it, each on a line of its own), empties the places whose
// paragraph the project deleted or merged into another, counts the
// paragraphs that name no place, and checks the file written. A place whose
// paragraph is the one read there is left as it is, so that a document
// exported with nothing translated is its original byte for byte. A format
// supplies only its walk (PackageWalk): read the skeleton as on import,
// write the planned paragraphs into their places, check the result.
#include "platform/convert/Document.h"
#include "platform/convert/PairMerger.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdfconv {

// One place of the skeleton and what goes there.
struct Placement {
    std::string anchor;
    // The paragraphs written there in order: the one the reader made for
    // the place, then the ones the project made after it (split off it,
    // added, or naming a place another paragraph already took), each on a
    // line of its own. Empty: the project holds no paragraph of the place
    // any more (deleted, or merged into the paragraph before it), and the
    // place is emptied of its text; what it keeps as it is (pictures,
    // fields, marks) stays.
    std::vector<const Paragraph*> texts;
    // The place's one paragraph is the one the reader read there, run for
    // run: the walk leaves the place as it is, byte for byte.
    bool unchanged = false;
};

// What a write-back could not do as asked; the file is written.
struct WriteBackReport {
    // Paragraphs of the document that could not be placed: their anchor
    // names no place of the skeleton (the project holds another file's
    // paragraphs), or there is no place before them to join.
    int unplaced = 0;
    // Places of the skeleton emptied, because no paragraph named them.
    int emptied = 0;
    // What the merger changed to keep each inline pair whole around its
    // words, over every paragraph written.
    MergeReport pairs;
    // The paragraphs (their numbers in the document, from 1) that name a
    // place an earlier paragraph took: each is written after the paragraph
    // before it, on a line of its own, and the export says so.
    std::vector<size_t> repeated;
};

// The walk of one format over its skeleton.
class PackageWalk {
public:
    virtual ~PackageWalk() = default;
    // Reads the skeleton as the format's reader reads a file on import,
    // into `doc` (whose anchors are the places that exist): 0, or the
    // reader's error when the skeleton cannot be read.
    [[nodiscard]] virtual int32_t Read(const std::string& skeleton, Document& doc) = 0;
    // Writes the placements, in the skeleton's order, into a copy of the
    // skeleton: 0 with the file in `out`, else an error. An anchor the walk
    // cannot find goes into `missed`, its paragraphs left out.
    [[nodiscard]] virtual int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan,
                                        std::string& out, std::vector<std::string>& missed) = 0;
    // Whether a written file is one its format's programs open: its main
    // part is there and reads.
    [[nodiscard]] virtual bool Check(const std::string& written) = 0;
    // What the merger changed of the translations the walk wrote through it
    // (MergePairs), over every place.
    [[nodiscard]] virtual MergeReport Merged() const { return {}; }
};

// Writes `doc` into a copy of its skeleton through the format's walk: 0 with
// the file in `out` (the report says what could not be placed or was
// emptied); MDF_PACKAGEUNUSABLE when the document's kept original is damaged
// (Document::packageDamaged), cannot be read again, or gives a file whose
// main part does not read; MDF_NOTTHEORIGINAL when the skeleton is not the
// document's original (IsOriginalOf). `out` is empty then: the caller says
// so and writes no rebuilt file in its place.
[[nodiscard]] int32_t WriteBack(const Document& doc, PackageWalk& walk, std::string& out, WriteBackReport& report);

// The plan of a write-back: the document's paragraphs grouped by the places
// the skeleton's reading (`places`, in order) names, in that order, every
// place present once, and marked unchanged where the place's paragraph is
// the one read there.
std::vector<Placement> PlanWriteBack(const Document& doc, const Document& places, WriteBackReport& report);

// Whether two formats are the same as a write-back sees them: a face or a
// size that one of them leaves unsaid (MDF gives a run the face and size of
// its paragraph's style) is the other's.
bool SameFormat(const Format& a, const Format& b);
// Whether two paragraphs hold the same runs: the same text, objects and
// formats (SameFormat), in the same pieces.
bool HoldTheSameRuns(const Paragraph& a, const Paragraph& b);

// Whether the skeleton read as `places`, planned as `plan`, is the
// document's original. It is not when the document has paragraphs with
// text that name places and none of those places is in it (the anchors of
// another file). Where the document's text is its own
// (Document::sourceText) and no checksum names its original, each place
// must also hold the text of the paragraphs planned there (its own and
// those the project split off after it, blanks aside): a skeleton where
// fewer than three in four of the places that hold text, or that
// paragraphs with text name, read so is another document, whose numbered
// paragraphs only happen to be as many. Paragraphs that repeat a place and
// places the project emptied are left out of the count.
bool IsOriginalOf(const Document& doc, const Document& places, const std::vector<Placement>& plan);

// The look numbers (Format::look) of a paragraph's runs: `keys` holds, per
// run in the walk's order, a text of the run's own properties that is
// equal for equal properties, and `weights` how much text the run holds.
// Each run takes the number (from 1) of the first run with its properties,
// but the paragraph's own look (the properties of most of its text) is no
// look: its runs carry 0, so that a coloured word's look ends where the
// word does and the blank after it is the paragraph's. All are 0 when the
// runs do not differ.
std::vector<int> LookNumbers(const std::vector<std::string>& keys, const std::vector<size_t>& weights);

// The links of a paragraph by target: how many stretches of text each
// target's link covers.
std::map<std::string, int> LinkCounts(const Paragraph& p);
// Where the translation cut a link into more pieces than the original
// paragraph has (`original`, LinkCounts of it), joins the two pieces
// closest together whose gap holds text of no other link (a word moved in
// among the link's words), until the counts agree; true when a run changed.
bool KeepLinksWhole(Paragraph& p, const std::map<std::string, int>& original);

// The headings of a document and their translation, for the entries of its
// table of contents, which show what the contents last found: the headings
// as they were before translation. Texts are UTF-8.
class ContentsHeadings {
public:
    // A heading's text and its translation; one the translation left as it
    // was changes no entry.
    void Add(const std::string& source, const std::string& translation);
    bool Empty() const { return m_headings.empty(); }
    // What a piece of an entry's text (between its tabs, outside the fields
    // in it) shows in the translation: its heading's translation, white
    // space around it and a number before it ("1.2 ") kept; a heading whose
    // text holds its number is found without it too. Empty when the piece
    // is no heading's text.
    std::string Translate(const std::string& piece) const;

private:
    std::map<std::string, std::string> m_headings;  // trimmed text: trimmed translation
};

// Whether text of a translated run naming pair `look` of `original` is
// written outside a look of its path: the pairs open around it (`open`)
// leave out a Look pair the run stood in, as the merger does with a blank at
// a look's edge. Such text takes the format of the text around it, not its
// look's.
bool OutOfItsLook(const Paragraph& original, int look, const std::vector<int>& open);

// The paragraphs of one placement as one, each after the first on a line of
// its own (a "\n" in the format of the text before it): for walks that
// write a place from a single paragraph.
Paragraph JoinedParagraph(const std::vector<const Paragraph*>& texts);

}  // namespace mdfconv
