#pragma once

// A small entry to the engine for programs that only want to translate: open
// a program folder, list its directions, translate UTF-8 text in one of them.
// Every call answers a result or a clear error in words. It is built over the
// engine's numbered operations and adds nothing to them; the program's
// windows keep using the engine through their translator handles.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

// A translation direction by Windows language ids (9 English, 10 Spanish,
// 12 French, 16 Italian, 7 German, 22 Portuguese).
struct Direction {
    int source = 0;
    int target = 0;
    friend bool operator==(const Direction&, const Direction&) = default;
};

// Translation options by their English names and values, as the option
// files define them ("Unfound Word Marker" = "None", "*" or "[]", ...).
// An option or value the direction does not have is an error.
struct TranslateOptions {
    std::vector<std::pair<std::string, std::string>> options;
};

// A value or, when error is not empty, the reason there is none.
template <typename T>
struct Result {
    T value{};
    std::string error;
    bool ok() const { return error.empty(); }
};

class Translator {
public:
    // Loads the engine from the program folder (the folder that holds
    // KELDA.MNU, the dictionaries and the rules files). Fails when the
    // folder is missing or no direction could be loaded from it.
    static Result<std::unique_ptr<Translator>> Open(const std::string& programFolder);

    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // The directions the folder offers, in the engine's order.
    std::vector<Direction> Directions() const;
    bool Offers(Direction direction) const;

    // Translates UTF-8 text (one sentence or a few) and answers UTF-8.
    // Fails for a direction the folder does not offer, an unknown option or
    // value, and a run the engine reports as failed (with its error code).
    Result<std::string> Translate(Direction direction, std::string_view utf8,
                                  const TranslateOptions& options = {});

private:
    class Engine;
    struct SessionSlot {
        int id = -1;
        std::vector<std::pair<std::string, std::string>> options;
    };
    explicit Translator(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> m_engine;
    std::map<int, SessionSlot> m_sessions; // by pair index

};

} // namespace qz
