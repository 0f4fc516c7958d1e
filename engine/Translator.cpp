#include "engine/Translator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"

namespace qz {

namespace {

// Option names and values are compared in English whatever the session's
// option language is.
constexpr int32_t kEnglish = 9;

std::string Utf8(const CStr16& text) { return Utf8FromWin1252(StrDynFromStr16(text)); }

// The engine's form of a text already in Windows-1252 (up to its first NUL,
// as the program's strings end there).
CStr16 Wide(const std::string& win1252) { return CStr16(win1252.c_str()); }

std::string ApplyOptions(CTransEngine& engine, int32_t session, const TranslateOptions& options) {
    for (const auto& [name, value] : options.options) {
        const int32_t count = engine.OptionCount(session);
        int32_t option = -1;
        for (int32_t i = 0; i < count && option < 0; ++i)
            if (Utf8(engine.OptionName(session, i)) == name)
                option = i;
        if (option < 0)
            return "no option '" + name + "' in this direction";
        int32_t index = -1;
        const int32_t values = engine.OptionValueCount(session, option);
        for (int32_t v = 0; v < values && index < 0; ++v)
            if (Utf8(engine.OptionValueName(session, option, v)) == value)
                index = v;
        if (index < 0)
            return "the option '" + name + "' has no value '" + value + "'";
        engine.SetOptionValue(session, option, index);
    }
    return {};
}

} // namespace

// The engine object with its loader reachable; one per translator.
class Translator::Engine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

Translator::Translator(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

Translator::~Translator() {
    for (const auto& [pair, slot] : m_sessions)
        if (slot.id >= 0)
            m_engine->CloseSession(slot.id);
}

Result<std::unique_ptr<Translator>> Translator::Open(const std::string& programFolder) {
    Result<std::unique_ptr<Translator>> result;
    std::error_code ec;
    if (programFolder.empty() || !std::filesystem::is_directory(programFolder, ec)) {
        result.error = "no program folder at '" + programFolder + "'";
        return result;
    }
    auto engine = std::make_unique<Engine>();
    // The engine finds its folder from the program's path; the name of the
    // program itself does not matter.
    engine->LoadFor(FromDiskName(programFolder + "/qzpro"));
    if (engine->PairCount() <= 0) {
        result.error = "no translation direction could be loaded from '" + programFolder + "'";
        return result;
    }
    result.value.reset(new Translator(std::move(engine)));
    return result;
}

std::vector<Direction> Translator::Directions() const {
    std::vector<Direction> out;
    const int32_t count = m_engine->PairCount();
    for (int32_t i = 0; i < count; ++i)
        out.push_back({m_engine->PairSource(i), m_engine->PairTarget(i)});
    return out;
}

bool Translator::Offers(Direction direction) const {
    return m_engine->FindPair(direction.source, direction.target) >= 0;
}

Result<std::string> Translator::Translate(Direction direction, std::string_view utf8,
                                          const TranslateOptions& options) {
    Result<std::string> result;
    const int32_t pair = m_engine->FindPair(direction.source, direction.target);
    if (pair < 0) {
        result.error = "the direction " + std::to_string(direction.source) + " to " +
                       std::to_string(direction.target) + " is not offered";
        return result;
    }
    // One session per direction, kept while the options stay the same, so
    // that translating many sentences costs no session set-up each.
    auto& slot = m_sessions[pair];
    if (slot.id < 0 || slot.options != options.options) {
        if (slot.id >= 0)
            m_engine->CloseSession(slot.id);
        slot = SessionSlot{};
        const int32_t id = m_engine->OpenSession();
        if (id < 0) {
            result.error = "the engine has no free session";
            return result;
        }
        m_engine->SelectPair(id, pair);
        m_engine->SetOptionLanguage(id, kEnglish);
        if (std::string error = ApplyOptions(*m_engine, id, options); !error.empty()) {
            m_engine->CloseSession(id);
            result.error = std::move(error);
            return result;
        }
        slot.id = id;
        slot.options = options.options;
    }
    // A text longer than one call takes is refused here, with the limit in
    // words: the engine would only answer that the length is not
    // supported.
    const std::string text = Win1252FromUtf8(utf8);
    const size_t length = std::min(text.size(), std::strlen(text.c_str()));
    if (length > CTransEngine::kLongestSentence) {
        result.error = "the text has " + std::to_string(length) +
                       " characters; one call translates at most " +
                       std::to_string(CTransEngine::kLongestSentence) +
                       " (translate a long text a few sentences at a time)";
        return result;
    }
    (void)m_engine->TakeError(slot.id);
    const CStr16 out = m_engine->Translate(slot.id, Wide(text));
    if (const int32_t error = m_engine->TakeError(slot.id); error != 0) {
        result.error = "the translation failed (engine error " + std::to_string(error) + ")";
        return result;
    }
    result.value = Utf8(out);
    return result;
}

} // namespace qz
