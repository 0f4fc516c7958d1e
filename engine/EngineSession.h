#pragma once

#include <cstdint>
#include <memory>

#include "core/DynArray.h"
#include "core/OptionFile.h"
#include "core/SentencePairList.h"
#include "core/StringDyn.h"
#include "documents/MdfTagList.h"
#include "engine/PairResources.h"
#include "engine/RuleRunnerRef.h"
#include "model/NodeHandle.h"
#include "model/TranslationRecord.h"

// The fields of a session that a clone copies. A fresh session has the
// values given here; the engine then gives it its default pair.
struct TSessionFields {
    // The session's language pair.
    CPairResources resources;
    // Its place in the engine's pair list (-1: none), and whether the
    // direction is still to be loaded before the resources are complete.
    int32_t pair = -1;
    bool pairPending = false;
    // The last error code, read and cleared by TakeError.
    int32_t error = 0;
    // Windows language id in which option names and values are read and set.
    int32_t optionLanguage = 9;
    // False once the session is closed; its id may then be handed out again.
    bool inUse = true;
    // Kept with the session and copied by a clone.
    CStringDyn text;
    int32_t number = 0;
    // Input, output and record of a detailed translation, and its tree.
    CSentencePairList sentences;
    CSentencePairList results;
    CTranslationRecord record;
    CNodeHandle tree;
    // Rows {dictionary position, enabled flag}: the priority order applied to
    // the source dictionary set before each translation.
    CIntPairArray dictionaryOrder;
    // The chosen value of every translation option.
    COptionSettings options;
    // The rule run the debugger steps through; a clone shares it.
    CRuleRunnerRef runner;
};

// Where a document conversion of the session stands.
struct TConversionState {
    // 0 idle, 1 started, 2 translating, 3 finishing.
    int32_t state = 0;
    uint16_t error = 0;
    CStringDyn sourcePath;
    CStringDyn destinationPath;
    // The open document (CEngineConvDoc); none while idle.
    std::shared_ptr<class CEngineConvDoc> document;
    // The character formatting carried from one record to the next.
    CMdfTagList formatting;
    // Whether the next step in state 2 takes the record at the cursor.
    bool firstRecord = true;
    // Records whose sentence run failed in the last conversion; kept after
    // the conversion ends so that the caller can read it.
    int32_t failedRecords = 0;
    // The structure the last conversion could keep only as text (the bits
    // of documents/DocStructure.h); kept after it ends, like failedRecords.
    uint16_t simplified = 0;
};

// One session of the engine. Sessions live at fixed places for the engine's
// life, so that a conversion in progress stays with its session however many
// sessions are opened after it.
class CEngineSession : public TSessionFields {
public:
    // The conversion is the session's own: a clone starts without one.
    TConversionState conversion;

    // Takes every field of the other session but its conversion.
    void CopyFieldsFrom(const CEngineSession& other) {
        static_cast<TSessionFields&>(*this) = static_cast<const TSessionFields&>(other);
    }
    // Makes every field but the conversion that of a fresh session.
    void ResetFields() { static_cast<TSessionFields&>(*this) = TSessionFields(); }
};
