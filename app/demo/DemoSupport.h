#pragma once
// What the demonstration programs share: their start (the application, the
// pinned font, the program's resources) and the check of their screenshots.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/tests/ProgramFiles.h"

#include "app/SettledTimer.h"
#include "app/UiResources.h"
#include "platform/sv/Application.h"
#include "platform/sv/Bitmap.h"
#include "platform/sv/Font.h"

// Makes the application with the font every installation has and loads the
// program's resources; false (said on the error output) when they do not load.
inline bool StartDemoApplication(int& argc, char** argv) {
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Copies the program folder into "program" below the scratch folder, where
// the engine may write, and keeps the registry there too; answers the
// program file of the copy to load the engine for.
inline std::string CopyProgramForShots(const char* program, const std::filesystem::path& scratch) {
    const std::filesystem::path folder = scratch / "program";
    qztest::CopyProgramFiles(program, folder);
    setenv("QZ_REGISTRY_FILE", (scratch / "registry.txt").c_str(), 1);
    return (folder / "qzpro").string();
}

// Enough colours (text, pictures, frames), some of the dialogs' grey and,
// where asked, some white.
inline bool ScreenshotLooksRight(const sv::Bitmap& shot, size_t minColours, bool needWhite) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    size_t grey = 0;
    size_t white = 0;
    size_t total = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            const uint32_t p = shot.GetPixel({x, y});
            grey += p == 0xC0C0C0;
            white += p == 0xFFFFFF;
            ++total;
        }
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours, %.1f%% dialog grey, %.1f%% white\n", s.width, s.height, colours,
                100.0 * double(grey) / double(total), 100.0 * double(white) / double(total));
    return colours >= minColours && grey * 20 > total && (!needWhite || white * 50 > total);
}

// The demonstration's command line: "--program <folder>" and, optionally,
// "--screenshot <prefix>" (null when absent).
struct TDemoArgs {
    const char* program = nullptr;
    const char* prefix = nullptr;
};
inline TDemoArgs ReadDemoArgs(int argc, char** argv) {
    TDemoArgs args;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--program")
            args.program = argv[i + 1];
        if (std::string(argv[i]) == "--screenshot")
            args.prefix = argv[i + 1];
    }
    return args;
}

// Grabs the screen into <prefix>-<name>.png; false (said on the error
// output) when it cannot be written or looks blank.
inline bool SaveScreenshot(const std::string& prefix, const std::string& name, size_t minColours, bool needWhite) {
    const sv::Bitmap shot = sv::Application::GrabScreen();
    const std::string path = prefix + "-" + name + ".png";
    if (!shot.SavePng(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    if (!ScreenshotLooksRight(shot, minColours, needWhite)) {
        std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
        return false;
    }
    return true;
}

// The same arguments for the programs that need the folder: false, with the
// usage said, without one.
inline bool ReadShotArguments(int argc, char** argv, const char*& program, const char*& prefix) {
    const TDemoArgs args = ReadDemoArgs(argc, argv);
    program = args.program;
    prefix = args.prefix;
    if (program == nullptr)
        std::fprintf(stderr, "usage: %s --program <folder> [--screenshot <prefix>]\n", argv[0]);
    return program != nullptr;
}

// Grabs the screen into <prefix>-<name>.png and checks the picture; false,
// said on the error output, when it could not be written or looks wrong.
template <typename Check> bool SaveScreenshot(const char* prefix, const std::string& name, Check&& looksRight) {
    const sv::Bitmap shot = sv::Application::GrabScreen();
    const std::string path = std::string(prefix) + "-" + name + ".png";
    if (!shot.SavePng(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    if (!looksRight(shot)) {
        std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
        return false;
    }
    return true;
}
