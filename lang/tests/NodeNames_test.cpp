/*
 * Pins the texts that name node types, attributes, attribute values and procedures by number. The
 * numbering has gaps, and the look-ups differ in how they answer one: an unknown node type reads
 * "Unknown", while the others give an empty text. They all go by the low 16 bits of the number, so
 * 65536 + n is answered like n.
 */
#include "lang/NodeNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// The code is kept in 32 bits so that a case can also carry a number beyond 16 bits, such as
// 65586, which is 65536 + 50.
struct NameCase {
    uint32_t code;
    const char* name;
};

TEST(NodeNamesTest, NodeTypes) {
    // Besides the named codes, the cases take the neighbours of each range: 51, 56, 57 and 99 lie
    // in gaps, and 154 follows the last name, 153.
    const NameCase cases[] = {
        {50, "WordNode"},         {52, "PunctNode"},         {53, "Start"},
        {54, "End"},              {55, "Root"},              {100, "NounPhrase"},
        {131, "NounComplex"},     {132, "Reserve1"},         {140, "Reserve9"},
        {141, "Particle"},        {142, "DeterminerPhrase"}, {143, "Unknown"},
        {144, "QuantifierPhrase"}, {153, "IntensifierBar"},  {154, "Unknown"},
        {51, "Unknown"},          {56, "Unknown"},           {57, "Unknown"},
        {99, "Unknown"},          {65586, "WordNode"},       {0, "Unknown"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(S(NodeTypeName(c.code)), c.name) << c.code;
}

TEST(NodeNamesTest, Attributes) {
    const NameCase cases[] = {
        {0, "Word"},         {24, "Gender"},          {25, ""},       {27, ""},
        {28, "VerbSubject"}, {31, "DOPron"},          {45, "SupplementId"},
        {46, "Human"},       {52, "Modal2"},          {56, "VerbReflexive"},
        {63, "SynthHour"},   {64, ""},                {65536 + 2, "Tense"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(S(AttrName(c.code)), c.name) << c.code;
    // The link attributes are one closed range, 28 to 31, from "VerbSubject" to "DOPron". Running
    // to 69 also covers ids beyond the last named attribute, 63.
    for (uint32_t id = 0; id < 70; ++id)
        EXPECT_EQ(IsNodeLinkAttr(id), id >= 28 && id <= 31) << id;
    EXPECT_TRUE(IsNodeLinkAttr(65536 + 30));
}

TEST(NodeNamesTest, AttributeValuesAndProcedures) {
    // Apart from 0, the named values lie between 1000 and 1097, with holes such as 1005 and 1061.
    const NameCase cases[] = {
        {0, "None"},
        {1, ""},
        {999, ""},
        {1000, "TNS_Present"},
        {1005, ""},
        {1006, "Imperative"},
        {1013, "Comparative"},
        {1020, "Modal_Be"},
        {1034, "CASE_Nominative"},
        {1042, "GEN_Feminine"},
        {1045, "TNS_Future"},
        {1050, "Subjunctive"},
        {1057, "SX_Instument"},
        {1060, "TNS_Gerund"},
        {1061, ""},
        {1062, "TNS_PastParticiple"},
        {1070, "Human"},
        {1084, "Modal_GoingTo"},
        {1089, "TNS_Pluperfect"},
        {1097, "SX_FormalFemininePlural"},
        {1098, ""},
        {65536, "None"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(S(AttrValueName(c.code)), c.name) << c.code;
    EXPECT_EQ(S(ProcedureName(300)), "InflectWord");
    EXPECT_EQ(S(ProcedureName(301)), "");
    EXPECT_EQ(S(ProcedureName(65536 + 300)), "InflectWord");
}

} // namespace
