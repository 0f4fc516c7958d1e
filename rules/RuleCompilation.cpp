// The one door into the rule compiler: wraps the body of a rule set in its
// unit header, escapes it, parses it into code and serializes the code.
#include "rules/RuleCompiler.h"

#include "core/AllocFault.h"
#include "core/Status.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleSourceText.h"
#include "storage/CompileRule.h"

#include <cstring>
#include <new>

namespace {

// The name the unit header gives every rule set.
constexpr const char* kUnitName = "XXXYYYZZZ";
// The header puts two line feeds before the caller's first line.
constexpr uint16_t kHeaderLines = 2;

const char* HeaderWord(int16_t kind) {
    switch (kind) {
    case kRuleSetDepthTraverse: return "DepthTraverse";
    case kRuleSetRightReduce: return "RightReduce";
    case kRuleSetTopTraverse: return "TopTraverse";
    case kRuleSetVerbFrame: return "VERBFRAME";
    case kRuleSetReduceSet: return "REDUCESETXXX";
    // Procedures, and every kind without a header of its own (11 and any
    // undefined kind): the body is a procedure and is recorded as one.
    default: return "Procedure";
    }
}

} // namespace

size_t CRuleCompiler::ScannerInput(char* buffer, size_t room) {
    const size_t left = m_source.size() - m_sourcePos;
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, m_source.data() + m_sourcePos, n);
    m_sourcePos += n;
    return n;
}

int16_t CRuleCompiler::ParseRuleSource() {
    m_parseResult = 0;
    m_ifs.clear();
    const int answer = ParseRuleGrammar(*this);
    if (m_parseResult != 0) return m_parseResult;
    return answer == 0 ? 0 : 1;
}

CBlockDyn CRuleCompiler::CompileRule(const CStringDyn& source, int16_t kind, bool listing,
                                     CStringDyn& errorText, uint16_t& errorLine) {
    return CompileRule(std::string(source.Data(), source.Length()), kind, listing, errorText,
                       errorLine);
}

CBlockDyn CRuleCompiler::CompileRule(const std::string& source, int16_t kind, bool listing,
                                     CStringDyn& errorText, uint16_t& errorLine) {
    m_emitter.reset();
    errorText = CStringDyn();
    errorLine = 0;
    const CBlockDyn record = Compile(source, kind, listing, errorText, errorLine);
    if (!errorText.IsEmpty()) return CBlockDyn();
    if (record.Length() == 0) {
        errorText = "Error generating object code";
        return CBlockDyn();
    }
    return record;
}

CBlockDyn CRuleCompiler::Compile(const std::string& source, int16_t kind, bool listing,
                                 CStringDyn& errorText, uint16_t& errorLine) {
    if (kind == kRuleSetStub) {
        // A stub is one instruction that ends the block; its text is not read.
        std::unique_ptr<CRuleEmitter> stub(new (qzfault::kMayFail) CRuleEmitter(m_patternFailures));
        if (!stub) {
            errorText = "Out of Memory";
            return CBlockDyn();
        }
        stub->EmitByte(kOpReturn);
        stub->SetKind(kRuleSetStub);
        stub->SetName("qqq");
        return stub->Serialize();
    }

    m_source = std::string(HeaderWord(kind)) + " " + kUnitName + "()\n    {\n";
    m_source += EscapeSourceBytes(source);
    m_source += "\n}\n";
    m_sourcePos = 0;
    if (!BeginIntermediate()) {
        errorText = "Out of Memory";
        return CBlockDyn();
    }
    m_listing = listing;
    m_scanner.SetInput([this](char* buffer, size_t room) { return ScannerInput(buffer, room); });
    const int16_t result = ParseRuleSource();
    EndIntermediate();
    m_listing = false;
    m_source.clear();

    if (result == 0 && !m_error.IsSet() && m_emitter) return m_emitter->Serialize();
    if (m_error.IsSet()) {
        errorText = m_error.Text();
        errorLine = m_error.Line() >= kHeaderLines ? uint16_t(m_error.Line() - kHeaderLines) : 0;
        if (errorText.IsEmpty()) errorText = "Compile failed!";
        return CBlockDyn();
    }
    errorText = "Compile failed!";
    return CBlockDyn();
}

void InstallRuleCompiler() {
    SetCompileRuleHook([](const CStringDyn& source, int16_t kind, uint8_t listing,
                          CStringDyn& message, uint16_t& line) {
        std::unique_ptr<CRuleCompiler> compiler(new (qzfault::kMayFail) CRuleCompiler);
        if (!compiler) {
            message = "Out of Memory";
            line = 0;
            return CBlockDyn();
        }
        return compiler->CompileRule(source, kind, listing != 0, message, line);
    });
}
