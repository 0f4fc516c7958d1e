// Operations 31 to 33: a word-processor document translated record by
// record through the conversion library and the session's direction.
#include "engine/TransEngine.h"

#include "core/AllocFault.h"
#include "engine/EngineConvDoc.h"
#include "engine/TextTranslation.h"
#include "engine/TranslationOptions.h"
#include "core/Status.h"
#include "platform/kit/Kit.h"
#include "storage/DictionarySet.h"

#include <new>

namespace {

// The document's error: a conversion code first, else its list's error.
uint16_t TakeDocumentError(CEngineConvDoc& doc) {
    if (doc.HasConversionError())
        return doc.TakeConversionError();
    return doc.TakeError();
}

} // namespace

// Leaves failedRecords and simplified alone, so both can still be read after the run. It zeroes
// the conversion's error, so a caller that has to report a code puts it in the session's error.
void CTransEngine::ResetConversion(CEngineSession& session) {
    TConversionState& c = session.conversion;
    c.error = 0;
    c.sourcePath = CStringDyn();
    c.destinationPath = CStringDyn();
    c.document.reset();
    c.formatting.Clear();
    c.firstRecord = true;
    c.state = 0;
}

// Only notes the paths and sets state 1; the source is first read by the next DocumentConvert
// call. A start during an earlier run is accepted, and the old document is held until that call
// replaces it.
int32_t CTransEngine::StartDocumentConvert(int32_t session, const CStr16& source,
                                           const CStr16& destination) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return -1;
    // Paths past what the program's strings hold start nothing.
    CStringDyn sourcePath, destinationPath;
    // Both paths are narrowed into locals first, so a failure here leaves an earlier conversion's
    // paths, counts and state as they were.
    if (!NarrowInto(*s, {{source, sourcePath}, {destination, destinationPath}})) return s->error;
    s->conversion.error = 0;
    s->conversion.failedRecords = 0;
    s->conversion.simplified = 0;
    s->conversion.sourcePath = sourcePath;
    s->conversion.destinationPath = destinationPath;
    s->conversion.state = 1;
    return 0;
}

int32_t CTransEngine::EndDocumentConvert(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return -1;
    // A run that reached 100 or failed has already been reset to state 0, so ending it again gives
    // kErrorNoConversion. Ending is needed only to abandon a run part-way.
    if (s->conversion.state == 0)
        return kErrorNoConversion;
    ResetConversion(*s);
    return 0;
}

uint16_t CTransEngine::SimplifiedConversion(int32_t session) {
    CEngineSession* s = Session(session);
    return s == nullptr ? 0 : s->conversion.simplified;
}

// Zero means either that no record failed or that the session is unknown.
int32_t CTransEngine::FailedConversionRecords(int32_t session) {
    CEngineSession* s = Session(session);
    return s == nullptr ? 0 : s->conversion.failedRecords;
}

// Splits the record at the cursor into tokens, translates them and joins the result into
// m_translation, which is written only on success. Records must come in document order, because
// c.formatting passes from one MdfSplit to the next.
void CTransEngine::TranslateConvertRecord(CEngineSession& session, int32_t id) {
    TConversionState& c = session.conversion;
    CEngineConvDoc& doc = *c.document;
    CSentence& record = doc.GetCurrent();
    // Code and text marked not to translate are written back as they are.
    if (!record.IsTranslatable() || !HasVisibleText(record.m_source))
        return;
    const kit::COneWait wait(kit::ReadTimeout());
    const CSentencePairList tokens = MdfSplit(doc, *this, id, c.formatting, record.m_source);
    ApplyDictionaryOrder(session);
    CTranslationProcedure* options = session.resources.options;
    CSentencePairList results;
    CTranslationRecord translation;
    // Starting from an error makes a session without options count the record as failed instead of
    // joining empty results.
    int16_t status = kErrorNoRules;
    if (options != nullptr) {
        // A dictionary a look-up left out is said, and the sentence's
        // tokens translated again without it (see TranslateInSession).
        for (int round = 0;; ++round) {
            options->TranslateSentence(&session, tokens, results, translation, CNodeHandle(),
                                       session.options, nullptr, 0);
            status = options->TakeStatus();
            // Another round runs only after a success that left a dictionary out. Rounds count
            // from 0 up to and including MaxMembers, so a limit of 3 would allow four runs at
            // most.
            if (status != 0 || round == CDictionarySet::MaxMembers || !LeftOutDictionary()) break;
            // The next round must start from empty lists, or output of the round before could mix
            // with its own.
            results = CSentencePairList();
            translation = CTranslationRecord();
        }
    }
    if (status != 0) {
        // The record keeps its source and the failure is counted; the
        // conversion reports it instead of writing a half-translated file.
        ++c.failedRecords;
        return;
    }
    CStringDyn prefix, suffix;
    UnfoundWordMarks(session.options.Value("Unfound Word Marker"), prefix, suffix);
    record.m_translation = MdfJoin(doc, results, translation, prefix, suffix, TargetWordTest(id));
}

int32_t CTransEngine::DocumentConvert(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return -1;
    // A failed string or allocation ends the conversion with its status;
    // the engine and the session go on.
    try {
        return DocumentConvertStep(*s, session);
    } catch (const std::bad_alloc& failure) {
        const int16_t status = CBlockDyn::FailureStatus(failure);
        // ResetConversion clears the conversion's code again, so the copy in the session's error
        // is the one the caller can read.
        s->conversion.error = uint16_t(status);
        s->error = status;
        ResetConversion(*s);
        return -1;
    }
}

// Does one step per call and returns the progress: 10 after the import, 10 to 90 while records are
// translated, 100 after the export. The caller repeats the call until it gets 100 or an error.
int32_t CTransEngine::DocumentConvertStep(CEngineSession& sessionRef, int32_t session) {
    CEngineSession* s = &sessionRef;
    TConversionState& c = s->conversion;
    // Stores the code in the session before the reset clears the conversion. The reset also drops
    // the conversion's hold on the document, so a doc reference must not be used after fail.
    auto fail = [&](uint16_t error) {
        c.error = error;
        s->error = error;
        ResetConversion(*s);
        return -1;
    };
    switch (c.state) {
    case 0:
        s->error = kErrorNoConversion;
        return kErrorNoConversion;
    case 1: {
        c.document.reset(new (qzfault::kMayFail) CEngineConvDoc(this, session));
        if (!c.document)
            return fail(qzstatus::kNoMemory);
        c.document->ImportDocument(c.sourcePath);
        if (const uint16_t error = TakeDocumentError(*c.document))
            return fail(error);
        c.formatting.Clear();
        // The cursor already stands on the first record, so firstRecord tells the next step to
        // take it without calling Next, which would skip it.
        c.document->GoToFirst();
        c.firstRecord = true;
        c.state = 2;
        return 10;
    }
    case 2: {
        CEngineConvDoc& doc = *c.document;
        bool taken = false;
        if (!doc.HasError()) {
            // An empty document leaves taken false. The test on taken further down then moves on
            // to state 3 and keeps the count of 0 out of the division.
            if (c.firstRecord)
                taken = doc.GetCount() > 0;
            else
                taken = doc.Next() != nullptr;
            c.firstRecord = false;
            if (taken)
                TranslateConvertRecord(*s, session);
        }
        if (const uint16_t error = TakeDocumentError(doc))
            c.error = error;
        s->error = c.error;
        if (c.error != 0)
            return fail(c.error);
        const int32_t index = doc.GetCurrentIndex();
        if (!taken || index >= doc.GetCount() - 1) {
            c.state = 3;
            return 90;
        }
        // Scales the index into the range from 10 up to 90. With 4 records the steps return 10, 30
        // and 50, and the last record returns 90 above. Multiplying first keeps the integer
        // division from giving 0.
        return index * 80 / doc.GetCount() + 10;
    }
    case 3: {
        CEngineConvDoc& doc = *c.document;
        // The remaining records are still translated after one fails, so the count covers the
        // whole document, but then no file is exported.
        if (c.failedRecords != 0)
            return fail(uint16_t(qzstatus::kRuleRunFailed));
        if (!doc.HasError()) {
            // The exported text names its language (a web page's lang).
            const CPairResources& r = s->resources;
            doc.SetLanguages(r.sourceAnalyzer ? r.sourceAnalyzer->Language() : LangNone,
                             r.targetAnalyzer ? r.targetAnalyzer->Language() : LangNone);
            doc.ExportDocument(kTextTranslation, c.destinationPath, CStringDyn());
            // Must be taken before ResetConversion, which lets go of the document that holds it.
            c.simplified = doc.TakeSimplified();
        }
        if (const uint16_t error = TakeDocumentError(doc))
            c.error = error;
        s->error = c.error;
        if (c.error != 0)
            return fail(c.error);
        ResetConversion(*s);
        return 100;
    }
    default:
        s->error = kErrorConvertState;
        return -1;
    }
}
