/*
 * Checks how a text is cut into tokens and how a reader turns those tokens into a document. The
 * tokenizer takes characters from a source and hands out one token per call with a kind number,
 * until a negative kind ends it. The reader goes through the header first, where font and style
 * definitions fill its tables and other tags are handed out, and then gives the body token by
 * token. Damaged, overlong or missing input and failing allocations are covered as well, with the
 * status or a captured message telling a failure from a normal end.
 */
#include "core/AllocFault.h"
#include "documents/MdfReader.h"
#include "documents/MdfTokenizer.h"

#include "documents/tests/MdfTestSupport.h"

#include "core/AllocFault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Token {
    int kind;
    std::string text;
    // Compares kind and text, which lets whole vectors of tokens be compared in one EXPECT_EQ.
    bool operator==(const Token&) const = default;
};

// Lets the test library print a token readably when a comparison fails. It has to be in the
// namespace of Token to be found.
std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << "{" << t.kind << ", \"" << t.text << "\"}";
}

// Every token of a text, up to and including the first -1.
std::vector<Token> TokensOf(const char* input) {
    // The braces matter: with round brackets this line would declare a function instead of a
    // source.
    CMdfTextSource source{CStringDyn(input)};
    CMdfTokenizer tokenizer(&source);
    std::vector<Token> tokens;
    // The limit turns a tokenizer that never reports the end into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; guard < 100; ++guard) {
        const int kind = tokenizer.NextChar();
        tokens.push_back({kind, kind < 0 ? "" : Str(tokenizer.CurrentChar())});
        if (kind < 0) break;
    }
    return tokens;
}

struct TokenCase {
    const char* name;
    const char* input;
    std::vector<Token> tokens;
    const char* message; // expected message, or null for none
};

TEST(MdfTokenizer, CutsInputIntoTokens) {
    // Kinds in the table: 0 text, 1 document tag, 2 section, 3 paragraph, 4 end marker, 5 other
    // groups, 6 character, 7 style definition, -1 end. Neighbouring tags of one kind join into a
    // token, except that "pa", document tags and end markers stand alone and "sZ" closes a section
    // run. A style definition takes in tags of other groups up to "df". Text before a damaged tag
    // is still handed out, and the end comes with the next call.
    const TokenCase cases[] = {
        {"a paragraph tag is a token by itself",
         "<pa1n1024><pb1n0000>Hello",
         {{3, "<pa1n1024>"}, {3, "<pb1n0000>"}, {0, "Hello"}, {-1, ""}},
         nullptr},
        {"further paragraph tags join",
         "<pa1n1024><pb1n0000><pk1v+00000000v+00000000v+00000000>x",
         {{3, "<pa1n1024>"},
          {3, "<pb1n0000><pk1v+00000000v+00000000v+00000000>"},
          {0, "x"},
          {-1, ""}},
         nullptr},
        {"character tags followed by text",
         "<ca1l1><cb1l1>bold italic",
         {{6, "<ca1l1><cb1l1>"}, {0, "bold italic"}, {-1, ""}},
         nullptr},
        {"a character tag then a paragraph tag",
         "<ca1l1><pa1n1024>",
         {{6, "<ca1l1>"}, {3, "<pa1n1024>"}, {-1, ""}},
         nullptr},
        {"document tags are tokens one by one",
         "<dx0s\"MDF file\"><da0s\"Name\">",
         {{1, "<dx0s\"MDF file\">"}, {1, "<da0s\"Name\">"}, {-1, ""}},
         nullptr},
        {"end markers are tokens one by one",
         "<ep0><ec0>",
         {{4, "<ep0>"}, {4, "<ec0>"}, {-1, ""}},
         nullptr},
        {"section tags join and end after sZ",
         "<si0v+00003600v+00003600v+00023400v+00032400><sv0n0001><sZ0><sa0>",
         {{2, "<si0v+00003600v+00003600v+00023400v+00032400><sv0n0001><sZ0>"},
          {2, "<sa0>"},
          {-1, ""}},
         nullptr},
        {"other groups", "<xa1><xb1>t", {{5, "<xa1><xb1>"}, {0, "t"}, {-1, ""}}, nullptr},
        {"a style definition is one token",
         "<de0n1024n1024n0000s\"Normal\"l1><ca1l0><pa1n0001><df0><pa1n1024>",
         {{7, "<de0n1024n1024n0000s\"Normal\"l1><ca1l0><pa1n0001><df0>"},
          {3, "<pa1n1024>"},
          {-1, ""}},
         nullptr},
        {"df with digit 1 ends a style definition",
         "<de0n1024n1024n0000s\"N\"l1><df1>",
         {{7, "<de0n1024n1024n0000s\"N\"l1><df1>"}, {-1, ""}},
         nullptr},
        {"a document tag before a style definition",
         "<dc0l0><de0n1024n1024n0000s\"N\"l1><df0>",
         {{1, "<dc0l0>"}, {7, "<de0n1024n1024n0000s\"N\"l1><df0>"}, {-1, ""}},
         nullptr},
        {"a style definition without df",
         "<de0n1024n1024n0000s\"N\"l1><ca1l0>text",
         {{-1, ""}},
         "begin style not terminated with an end style"},
        {"a style definition cut by the end",
         "<de0n1024n1024n0000s\"N\"l1><ca1l0>",
         {{-1, ""}},
         "begin style not terminated with an end style"},
        {"'>' in a text run is text", "a > b", {{0, "a > b"}, {-1, ""}}, nullptr},
        {"escapes in a text run stay as they are",
         "x\\060y<ca1l1>",
         {{0, "x\\060y"}, {6, "<ca1l1>"}, {-1, ""}},
         nullptr},
        {"a tag without an on/off digit ends reading",
         "Hello<pa2n1024>more",
         {{0, "Hello"}, {-1, ""}},
         nullptr},
        {"a '<' at the end", "Hello<", {{0, "Hello"}, {-1, ""}}, nullptr},
        {"a tag cut inside its values", "<ca1l1", {{-1, ""}}, nullptr},
        {"a lone '<' and a letter", "<c", {{-1, ""}}, nullptr},
        {"empty input", "", {{-1, ""}}, nullptr},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop so that messages of an earlier case are not counted for this
        // one.
        CMessageCapture capture;
        EXPECT_EQ(TokensOf(c.input), c.tokens);
        if (c.message) {
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0], c.message);
        } else {
            EXPECT_TRUE(capture.Messages().empty());
        }
    }
}

TEST(MdfTokenizer, BackGivesTheLastTokenBack) {
    CMdfTextSource source{CStringDyn("<ca1l1><cb1l0>text<pa1n1024>")};
    CMdfTokenizer tokenizer(&source);
    ASSERT_EQ(tokenizer.NextChar(), 6);
    ASSERT_EQ(tokenizer.NextChar(), 0);
    // The text token was the last one read, so it comes again and reading then goes on with the
    // paragraph tag as if nothing had happened.
    tokenizer.Back(1);
    ASSERT_EQ(tokenizer.NextChar(), 0);
    EXPECT_EQ(Str(tokenizer.CurrentChar()), "text");
    ASSERT_EQ(tokenizer.NextChar(), 3);
    tokenizer.Back(2); // only Back(1) gives a token back
    EXPECT_EQ(tokenizer.NextChar(), -1);
    // Rewind works after the end was reached and starts again with the first token.
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.NextChar(), 6);
    EXPECT_EQ(Str(tokenizer.CurrentChar()), "<ca1l1><cb1l0>");
}

// A long run of tags of one group (a row of pictures or links) used to grow
// into one token until the token limit, where reading ended as if the
// document ended there. The run is now read whole, in several tokens; only a
// single tag that long is damaged input, and it stops the reader with a
// status instead of ending the document quietly.
TEST(MdfTokenizer, LongRunsOfTagsAreReadWholeAndAnOverlongTagIsRefused) {
    // Each pass adds 10 characters, so the run ends at exactly 40000 characters, or 8000 tags of
    // one group.
    std::string run;
    while (run.size() < 40000) run += "<cB1><cB0>";
    {
        const std::string input = run + "text";
        CMdfTextSource source{CStringDyn(input.c_str())};
        CMdfTokenizer tokenizer(&source);
        std::string tags;
        int pieces = 0;
        int kind;
        // The kind is kept outside the loop because the checks below need to know which token
        // ended the run: it must be the text, not an early end.
        while ((kind = tokenizer.NextChar()) == kMdfTokenCharacter) {
            const std::string piece = Str(tokenizer.CurrentChar());
            EXPECT_EQ(piece.rfind("<cB", 0), 0u) << "a token begins with a whole tag";
            EXPECT_EQ(piece.back(), '>') << "and ends with one";
            tags += piece;
            ++pieces;
        }
        // More than one piece shows that the run was split, and the joined pieces equal to the
        // input show that no tag was lost or cut at a split.
        EXPECT_GT(pieces, 1);
        EXPECT_EQ(tags, run);
        ASSERT_EQ(kind, kMdfTokenText);
        EXPECT_EQ(Str(tokenizer.CurrentChar()), "text");
        EXPECT_EQ(tokenizer.NextChar(), kMdfTokenEnd);
        EXPECT_EQ(tokenizer.Status(), 0);
    }
    {
        // A single tag has no tag boundary inside it at which it could be split, so the way out
        // used for the run above does not help here.
        const std::string input = "<cH1s\"" + std::string(60000, 'a') + "\">text";
        CMdfTextSource source{CStringDyn(input.c_str())};
        CMdfTokenizer tokenizer(&source);
        EXPECT_EQ(tokenizer.NextChar(), kMdfTokenEnd);
        // The token kind is the same as at a normal end, so a caller has to look at the status to
        // learn that the input was refused.
        EXPECT_EQ(tokenizer.Status(), MDF_BADMDFFORMAT);
    }
}

TEST(MdfTokenizer, WithoutInnerSource) {
    // A null source is reported through the status right after construction, and NextChar must
    // then answer the end without using the source.
    CMdfTokenizer tokenizer(nullptr);
    EXPECT_EQ(tokenizer.Status(), MDF_MEMORYALLOCERROR);
    EXPECT_EQ(tokenizer.NextChar(), -1);
}

// Reads a text through a reader: the header tags handed out, then the body.
struct ReadResult {
    // The phase stays -1 until ReadAll has gone through the header, so a result that was never
    // filled cannot be taken for one that reached the body.
    std::vector<std::string> headerTags;
    std::vector<Token> body;
    int phaseAfterHeader = -1;
};

// The header loop runs until NextHeaderTag answers false, since that is the point where the reader
// has moved on to the body. The body is read only after that.
ReadResult ReadAll(CMdfReader& reader) {
    ReadResult result;
    CMdfTag tag;
    while (reader.NextHeaderTag(tag))
        result.headerTags.push_back(Str(tag.GetText()));
    result.phaseAfterHeader = reader.Phase();
    for (int guard = 0; guard < 100 && reader.NextBodyToken(); ++guard) {
        const int kind = reader.TokenKind();
        // Text is taken as it stands, but tags are written anew from the parsed list. The expected
        // strings are therefore what the reader made of the tags, which can differ from the input,
        // as the test with digit zero shows.
        result.body.push_back(
            {kind, kind == 0 ? Str(reader.TokenText()) : Str(reader.TokenTags().GetText())});
    }
    return result;
}

TEST(MdfReader, HeaderFillsTablesAndHandsOutDocumentTags) {
    CMdfTextSource source{
        CStringDyn("<dx0s\"MDF file\"><da0s\"Letter\"><db0v+00039600v+00030600>"
                   "<dh0n4096s\"Arial\"s\"swiss\"n0020s\"\"><dh0n4100s\"Courier\"s\"\"n0024s\"\">"
                   "<ep0><de0n1024n1024n0000s\"Normal\"l1><cg1n4096><df0>"
                   "<pa1n1024>Dear <ca1l1>Sir<ca1l0>,")};
    CMdfReader reader(CStringDyn("unused.mdf"), true);
    ASSERT_TRUE(reader.AttachSource(&source));
    // Rewinding before anything was read must leave the reader at the start of the header; the
    // first tag expected below is still "dx".
    ASSERT_TRUE(reader.Rewind());
    const ReadResult result = ReadAll(reader);
    // The two "dh" tags and the style definition are missing here because the reader puts them
    // into its tables instead of handing them out.
    EXPECT_EQ(result.headerTags, (std::vector<std::string>{"<dx0s\"MDF file\">", "<da0s\"Letter\">",
                                                           "<db0v+00039600v+00030600>", "<ep0>"}));
    EXPECT_EQ(result.phaseAfterHeader, CMdfReader::kBody);
    EXPECT_EQ(result.body, (std::vector<Token>{{3, "<pa1n1024>"},
                                               {0, "Dear "},
                                               {6, "<ca1l1>"},
                                               {0, "Sir"},
                                               {6, "<ca1l0>"},
                                               {0, ","}}));
    // After NextBodyToken has answered false, the kind is that of the end and no longer that of
    // the last token.
    EXPECT_EQ(reader.TokenKind(), -1);

    CMdfFontTable& fonts = reader.GetFontTable();
    ASSERT_EQ(fonts.Count(), 2);
    EXPECT_EQ(Str(fonts.GetByNumber(4096).m_name), "Arial");
    EXPECT_EQ(Str(fonts.GetByNumber(4096).m_second), "swiss");
    EXPECT_EQ(fonts.GetByNumber(4096).m_number, 20);
    // A new font is numbered after the highest number read from the header, 4100, and does not
    // fill the gap after 4096.
    EXPECT_EQ(fonts.FindOrAdd(CMdfFont(CStringDyn("Times"), CStringDyn(""), 24, CStringDyn(""))),
              4101);
    CMdfStyleTable& styles = reader.GetStyleTable();
    ASSERT_EQ(styles.Count(), 1);
    EXPECT_EQ(Str(styles.Resolve(1024, 0).GetText()), "<cg1n4096>");
}

// Reading a document with each allocation in turn failing (and every one
// after it): the reader stops without a crash, and the sanitizer build checks
// that nothing is left behind; once no allocation fails it reads in full.
// (The document model reports a failed allocation by a message; the reader's
// own status covers its buffers and sources.)
TEST(MdfReader, ReadingSurvivesEveryFailedAllocation) {
    const CStringDyn text("<dx0s\"MDF file\"><da0s\"Letter\"><dh0n4096s\"Arial\"s\"swiss\"n0020s\"\">"
                          "<ep0><de0n1024n1024n0000s\"Normal\"l1><cg1n4096><df0>"
                          "<pa1n1024>Dear <ca1l1>Sir<ca1l0>,");
    // The result of an undisturbed read, which every later run is compared with.
    ReadResult clean;
    {
        CMdfTextSource source{text};
        CMdfReader reader(CStringDyn("unused.mdf"), true);
        ASSERT_TRUE(reader.AttachSource(&source));
        clean = ReadAll(reader);
        // Stops the test if the reference itself is short, since two equally empty results would
        // otherwise compare as equal.
        ASSERT_EQ(clean.body.size(), 6u);
    }
    const long runs = qzfault::StepThroughAllocations([&](long n) {
        // Made before the reader so that messages from its construction are caught too.
        CMessageCapture capture;
        CMdfTextSource source{text};
        CMdfReader reader(CStringDyn("unused.mdf"), true);
        ReadResult result;
        // If the source is refused the result stays empty, which the checks below accept only
        // together with a status or a message.
        if (reader.AttachSource(&source)) result = ReadAll(reader);
        // In a run where no allocation failed, the reader must be without error and give the full
        // result.
        if (!qzfault::AllocationFailed()) {
            EXPECT_EQ(reader.Status(), 0);
            EXPECT_EQ(result.headerTags, clean.headerTags);
            EXPECT_EQ(result.body, clean.body);
        }
        // A failure is never silent: the reader's status or a message says
        // so, or nothing was lost.
        if (reader.Status() == 0 && capture.Messages().empty()) {
            EXPECT_EQ(result.headerTags, clean.headerTags) << n;
            EXPECT_EQ(result.body, clean.body) << n;
            EXPECT_EQ(reader.GetStyleTable().Count(), 1) << n;
        }
    });
    // Guards against stepping that ends at once, which would let the test pass with hardly any
    // failure tried.
    EXPECT_GT(runs, 3);
}

TEST(MdfReader, FirstParagraphOfASectionReadsWithDigitZero) {
    CMdfTextSource source{CStringDyn("<pa1n1024>a<sv0n0001><pa1n1024><pb1n0000>b<pa1n1024>c")};
    CMdfReader reader(CStringDyn("unused.mdf"), true);
    ASSERT_TRUE(reader.AttachSource(&source));
    const ReadResult result = ReadAll(reader);
    EXPECT_TRUE(result.headerTags.empty());
    // Only the first "pa" after the section tag changes, from digit 1 to 0. The paragraph before
    // the section and the second one inside it keep digit 1.
    EXPECT_EQ(result.body, (std::vector<Token>{{3, "<pa1n1024>"},
                                               {0, "a"},
                                               {2, "<sv0n0001>"},
                                               {3, "<pa0n1024>"},
                                               {3, "<pb1n0000>"},
                                               {0, "b"},
                                               {3, "<pa1n1024>"},
                                               {0, "c"}}));
}

TEST(MdfReader, DocumentTagOrStyleInTheBodyEndsIt) {
    // A document tag and a style definition belong to the header. When either turns up in the
    // body, NextBodyToken answers false there, so the "b" behind it is not handed out.
    const char* inputs[] = {
        "<pa1n1024>a<da0s\"late\">b",
        "<pa1n1024>a<de0n1024n1024n0000s\"N\"l1><df0>b",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        CMdfTextSource source{CStringDyn(input)};
        CMdfReader reader(CStringDyn("unused.mdf"), true);
        ASSERT_TRUE(reader.AttachSource(&source));
        const ReadResult result = ReadAll(reader);
        EXPECT_EQ(result.body, (std::vector<Token>{{3, "<pa1n1024>"}, {0, "a"}}));
    }
}

TEST(MdfReader, HeaderOnlyDocumentHasNoBody) {
    // The input ends while the reader is still in the header. Both tags are handed out first, and
    // then the body loop ends at its first call.
    CMdfTextSource source{CStringDyn("<dx0s\"MDF file\"><da0s\"Empty\">")};
    CMdfReader reader(CStringDyn("unused.mdf"), true);
    ASSERT_TRUE(reader.AttachSource(&source));
    const ReadResult result = ReadAll(reader);
    EXPECT_EQ(result.headerTags.size(), 2u);
    EXPECT_TRUE(result.body.empty());
    CMdfTag tag;
    EXPECT_FALSE(reader.NextHeaderTag(tag)); // no longer in the header phase
}

TEST(MdfReader, MissingFileIsRefused) {
    // The status is already set when the constructor returns, and it is the same value that a
    // tokenizer without a source reports.
    CMdfReader reader(CStringDyn("/nonexistent-folder/none.mdf"), false);
    EXPECT_EQ(reader.Status(), MDF_MEMORYALLOCERROR);
    // Each later call has to answer false by itself, so a caller that did not look at the status
    // still gets no tags or tokens.
    EXPECT_FALSE(reader.Rewind());
    CMdfTag tag;
    EXPECT_FALSE(reader.NextHeaderTag(tag));
    EXPECT_FALSE(reader.NextBodyToken());
}

} // namespace
