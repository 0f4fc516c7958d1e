// Speech through the program folder's speech manager over espeak-ng, with
// the sound going into a WAV file instead of a sound device; and the Speech
// Status dialog around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "UiTestSupport.h"
#include "app/ResourceIds.h"
#include "app/SpeechClient.h"
#include "app/SpeechStatusDlg.h"
#include "core/FileSystem.h"
#include "platform/os/Module.h"
#include "platform/os/Process.h"
#include "platform/sv/Application.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSentence = "The translation of this sentence is read aloud by the speech engine.";

struct Wave {
    bool valid = false;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
    int Peak() const {
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

Wave ReadWave(const fs::path& path) {
    Wave w;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF")
        return w;
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | bytes[at + size_t(i)];
        return v;
    };
    w.rate = le(24, 4);
    const uint32_t data = le(40, 4);
    if (44 + size_t(data) > bytes.size())
        return w;
    for (size_t i = 44; i + 1 < 44 + size_t(data); i += 2)
        w.samples.push_back(int16_t(le(i, 2)));
    w.valid = true;
    return w;
}

class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_dir = fs::temp_directory_path() / ("qz-speech-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        (void)InitFileSystem(CStringDyn(QZ_PROGRAM_DIR));
        // A sound output that takes every rate: no test needs a sound card.
        CSpeechClient::SetWaveProbe([](uint32_t) { return true; });
    }
    void TearDown() override {
        CSpeechClient::SetOutputFile("");
        CSpeechClient::SetProgressHook(nullptr);
        CSpeechClient::SetWaveProbe(nullptr);
        (void)InitFileSystem(CStringDyn(QZ_PROGRAM_DIR));
        fs::remove_all(m_dir);
    }
    // Sound goes into a new file of that name.
    fs::path Output(const std::string& name) {
        const fs::path p = m_dir / name;
        CSpeechClient::SetOutputFile(p.string());
        return p;
    }
    // Speaks the text with the values into its own file; the sound made.
    Wave SpeakWith(const std::string& name, TSpeechSettings settings, const char* text = kSentence) {
        const fs::path p = Output(name);
        CSpeechClient client('E', &settings);
        EXPECT_TRUE(client.Speak(CStringDyn(text), true));
        return ReadWave(p);
    }

    fs::path m_dir;
};

TEST_F(SpeechTest, TheLibraryComesFromTheProgramFolder) {
    const std::string path = SpeechLibraryPath();
    EXPECT_EQ(path, std::string(QZ_PROGRAM_DIR) + "/libttsmgr.so");
    EXPECT_TRUE(IsSpeechAvailable());
    // A folder without the library: no speech, whatever the system's search path holds.
    (void)InitFileSystem(CStringDyn(m_dir.string().c_str()));
    EXPECT_EQ(SpeechLibraryPath(), m_dir.string() + "/libttsmgr.so");
    EXPECT_FALSE(IsSpeechAvailable());
}

TEST_F(SpeechTest, ARelativeProgramFolderIsNeverSearched) {
    // A library reachable only through the working folder is not loaded.
    fs::create_directories(m_dir / "rel");
    fs::copy_file(fs::path(QZ_PROGRAM_DIR) / "libttsmgr.so", m_dir / "rel" / "libttsmgr.so");
    const fs::path cwd = fs::current_path();
    fs::current_path(m_dir);
    (void)InitFileSystem(CStringDyn("rel"));
    uitest::BoxRecorder boxes;
    const bool available = IsSpeechAvailable();
    TSpeechSettings settings;
    CSpeechClient client('E', &settings);
    const bool spoke = client.Speak(CStringDyn("Hello."), true);
    fs::current_path(cwd);
    EXPECT_FALSE(available);
    EXPECT_FALSE(spoke);
    EXPECT_FALSE(client.IsLoaded());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(SpeechTest, ASentenceSoundsForAPlausibleTime) {
    const Wave w = SpeakWith("sentence.wav", TSpeechSettings());
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.rate, 22050u);
    // About a dozen words at espeak-ng's normal 175 words a minute.
    EXPECT_GT(w.Seconds(), 2.0);
    EXPECT_LT(w.Seconds(), 12.0);
    EXPECT_GT(w.Peak(), 1000) << "the file holds silence";
}

TEST_F(SpeechTest, RateAndVolumeReachEspeak) {
    TSpeechSettings slow;
    slow.rate = 1;
    TSpeechSettings fast;
    fast.rate = 9;
    const Wave s = SpeakWith("slow.wav", slow);
    const Wave f = SpeakWith("fast.wav", fast);
    EXPECT_GT(s.Seconds(), f.Seconds() * 1.5);

    TSpeechSettings quiet;
    quiet.volume = 1;
    TSpeechSettings loud;
    loud.volume = 9;
    EXPECT_LT(SpeakWith("quiet.wav", quiet).Peak() * 3, SpeakWith("loud.wav", loud).Peak());
}

TEST_F(SpeechTest, WindowsTextIsSpokenInItsLanguage) {
    // Accented Windows-1252 text becomes UTF-8 for espeak-ng; a French
    // voice reads it.
    const fs::path p = Output("french.wav");
    TSpeechSettings settings;
    CSpeechClient client('F', &settings);
    EXPECT_STREQ(client.GetLanguage(), "fr");
    EXPECT_TRUE(client.Speak(CStringDyn("L'\xE9t\xE9 \xE0 la for\xEAt, \x93" "c'est la f\xEAte\x94."), true));
    const Wave w = ReadWave(p);
    EXPECT_GT(w.Seconds(), 1.0);
}

TEST_F(SpeechTest, StopFromTheCallbackEndsTheSentenceEarly) {
    const double whole = SpeakWith("whole.wav", TSpeechSettings()).Seconds();
    const fs::path p = Output("stopped.wav");
    TSpeechSettings settings;
    CSpeechClient client('E', &settings);
    int calls = 0;
    CSpeechClient::SetProgressHook([&] {
        if (++calls == 2)
            RequestSpeechStop(); // Cancel pressed while the loop ran
    });
    EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
    EXPECT_TRUE(IsSpeechStopRequested());
    const Wave w = ReadWave(p);
    ASSERT_TRUE(w.valid);
    EXPECT_LT(w.Seconds(), whole / 2);
    // The next sentence starts afresh.
    CSpeechClient::SetProgressHook(nullptr);
    EXPECT_TRUE(client.Speak(CStringDyn("Again."), true));
    EXPECT_FALSE(IsSpeechStopRequested());
}

TEST_F(SpeechTest, NoTextStartsInsideAnotherAndTheCallbackIsNotReentered) {
    Output("outer.wav");
    TSpeechSettings settings;
    CSpeechClient client('E', &settings);
    int calls = 0;
    int nestedAnswers = 0;
    CSpeechClient::SetProgressHook([&] {
        ++calls;
        EXPECT_TRUE(IsSpeaking());
        if (client.Speak(CStringDyn("Inner."), true))
            ++nestedAnswers;
    });
    EXPECT_TRUE(client.Speak(CStringDyn(kSentence), true));
    EXPECT_GT(calls, 1);
    EXPECT_EQ(nestedAnswers, 0);
    EXPECT_FALSE(IsSpeaking());
}

TEST_F(SpeechTest, AClientDeletedWhileItSpeaksIsNotTouchedAgain) {
    // The loop run from the callback may delete the client (its window
    // closed); the text ends and nothing of the client is used afterwards.
    Output("deleted.wav");
    TSpeechSettings settings;
    auto* client = new CSpeechClient('E', &settings);
    int callsAfterDelete = 0;
    bool deleted = false;
    CSpeechClient::SetProgressHook([&] {
        if (deleted) {
            ++callsAfterDelete;
            return;
        }
        deleted = true;
        delete client;
    });
    EXPECT_FALSE(client->Speak(CStringDyn(kSentence), true));
    EXPECT_EQ(callsAfterDelete, 0);
    EXPECT_FALSE(IsSpeaking());
}

TEST_F(SpeechTest, AMissingLibraryIsSaidAtEachTry) {
    uitest::BoxRecorder boxes;
    (void)InitFileSystem(CStringDyn(m_dir.string().c_str()));
    TSpeechSettings settings;
    CSpeechClient client('E', &settings);
    EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
    EXPECT_FALSE(client.IsLoaded());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Missing TTSMgr32.dll and/or another speech DLL");
    EXPECT_TRUE(IsSpeechStopRequested());
}

TEST_F(SpeechTest, ARefusedStartIsAFailureSaidOnce) {
    // espeak-ng's data looked for in an empty folder: the engine cannot start.
    uitest::BoxRecorder boxes;
    const char* old = std::getenv("ESPEAK_DATA_PATH");
    const std::string saved = old ? old : "";
    ::setenv("ESPEAK_DATA_PATH", m_dir.string().c_str(), 1);
    EXPECT_FALSE(IsSpeechAvailable());
    Output("never.wav");
    TSpeechSettings settings;
    {
        CSpeechClient client('E', &settings);
        EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
        EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
        EXPECT_FALSE(client.HasEngine());
    }
    if (old)
        ::setenv("ESPEAK_DATA_PATH", saved.c_str(), 1);
    else
        ::unsetenv("ESPEAK_DATA_PATH");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Missing TTSMgr32.dll and/or another speech DLL");
    EXPECT_FALSE(fs::exists(m_dir / "never.wav"));
    EXPECT_TRUE(IsSpeechAvailable());
}

TEST_F(SpeechTest, WithoutASoundOutputSpeechIsNotOfferedAndSaysNoSoundDevice) {
    uitest::BoxRecorder boxes;
    CSpeechClient::SetWaveProbe([](uint32_t) { return false; });
    EXPECT_FALSE(IsSpeechAvailable());
    TSpeechSettings settings;
    {
        CSpeechClient client('E', &settings);
        EXPECT_EQ(client.GetRateCode(), 11);
        EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
        EXPECT_TRUE(IsSpeechStopRequested());
        EXPECT_FALSE(client.Speak(CStringDyn(kSentence), true));
        EXPECT_FALSE(client.HasEngine());
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "said once per client";
    EXPECT_EQ(boxes.Boxes()[0].text, "There is no sound device to speak through.");
    // An output that takes only 8,000 samples a second is enough.
    CSpeechClient::SetWaveProbe([](uint32_t rate) { return rate == 8000; });
    EXPECT_TRUE(IsSpeechAvailable());
    EXPECT_EQ(CSpeechClient('E', &settings).GetRateCode(), 8);
}

TEST_F(SpeechTest, TheLibraryOpensTheSoundOutputToAnswer) {
    // The program's own question goes to the library when no test answers
    // it: speech is offered exactly when the library opens the output at
    // one of the rates.
    CSpeechClient::SetWaveProbe(nullptr);
    os::ModuleHandle module = os::LoadModule(SpeechLibraryPath());
    ASSERT_NE(module, nullptr);
    auto query = reinterpret_cast<TtsQueryOutputFn>(os::ModuleSymbol(module, "TtsQueryOutput"));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query(0), kTtsNoDevice);
    EXPECT_EQ(query(-1), kTtsNoDevice);
    // Opening the output is asked in a child process, as the client asks
    // it: on some machines the sound systems abort the process that opens
    // them.
    bool opens = false;
    for (int32_t rate : {10000, 11025, 8000})
        opens = opens || os::AnswerInChildProcess([&] { return query(rate) == kTtsOk; }, 60000);
    os::UnloadModule(module);
    EXPECT_EQ(IsSpeechAvailable(), opens);
    // Sound that goes into a file needs no output.
    Output("file.wav");
    EXPECT_TRUE(IsSpeechAvailable());
}

// Asked without waiting, the question about speech answers what
// IsSpeechAvailable answers, once, through the timer that looks for it; the
// child asks with this process's sound output (the test's probe).
TEST_F(SpeechTest, AskedWithoutWaitingSpeechIsAnsweredOnceByTheTimer) {
    for (const bool output : {true, false}) {
        SCOPED_TRACE(output);
        CSpeechClient::SetWaveProbe([output](uint32_t) { return output; });
        std::vector<bool> answers;
        CSpeechQuestion asked(IsSpeechAvailable, [&](bool yes) { answers.push_back(yes); });
        EXPECT_TRUE(asked.LookTimer().IsActive());
        for (int i = 0; i < 4000 && !asked.HasAnswered(); ++i) {
            if (i > 0)
                usleep(5000);
            asked.LookTimer().Timeout();
        }
        ASSERT_TRUE(asked.HasAnswered()) << "no answer came";
        EXPECT_FALSE(asked.LookTimer().IsActive());
        EXPECT_EQ(answers, std::vector<bool>{output});
    }
}

TEST_F(SpeechTest, TheCallbackIsInstalledOnlyWhenAskedAndStaysForLaterTexts) {
    Output("callback.wav");
    TSpeechSettings settings;
    CSpeechClient client('E', &settings);
    int calls = 0;
    CSpeechClient::SetProgressHook([&] { ++calls; });
    EXPECT_TRUE(client.Speak(CStringDyn("First."), false));
    EXPECT_EQ(calls, 0) << "never asked for: not installed";
    EXPECT_TRUE(client.Speak(CStringDyn("Second."), true));
    EXPECT_GT(calls, 0);
    // A later text without the request leaves the installed callback alone.
    calls = 0;
    EXPECT_TRUE(client.Speak(CStringDyn("Third."), false));
    EXPECT_GT(calls, 0);
}

TEST(SpeechRateCode, FollowsWhatTheWaveOutputTakes) {
    struct Case {
        std::vector<uint32_t> rates;
        int16_t code;
    } cases[] = {
        {{10000, 11025, 8000}, 10}, {{11025, 8000}, 11}, {{8000}, 8}, {{}, 11}, {{10000}, 10},
    };
    for (const Case& c : cases) {
        const int16_t code = CSpeechClient::ChooseRateCode([&](uint32_t r) {
            return std::find(c.rates.begin(), c.rates.end(), r) != c.rates.end();
        });
        EXPECT_EQ(code, c.code) << c.rates.size();
    }
    EXPECT_EQ(CSpeechClient::ChooseRateCode(nullptr), 10);
}

// The Say command as the project window runs it: each sentence spoken,
// then the dialog's changes handed over.
struct SayWork {
    TSpeechSettings* settings;
    std::vector<std::string> sentences;
    std::vector<bool> answers;
    void operator()(CSpeechStatusDlg& dlg) {
        CSpeechClient client('E', settings);
        dlg.SetSettings(settings);
        for (const std::string& s : sentences) {
            const bool spoken = client.Speak(CStringDyn(s.c_str()), true);
            answers.push_back(spoken);
            if (!spoken)
                break;
            dlg.ApplyChanges(client);
        }
    }
};

class SpeechStatusTest : public SpeechTest {};

TEST_F(SpeechStatusTest, ScrollBarsShowAndChangeTheRecord) {
    CSpeechStatusDlg dlg(nullptr, dlg::kSpeechStatus, nullptr);
    for (int i = 0; i < CSpeechStatusDlg::kRows; ++i) {
        EXPECT_EQ(dlg.Bar(i).GetRangeMin(), 1);
        EXPECT_EQ(dlg.Bar(i).GetRangeMax(), 9);
        EXPECT_EQ(dlg.Bar(i).GetThumbPos(), 1);
        EXPECT_EQ(dlg.ValueText(i).GetText(), "1");
    }
    TSpeechSettings settings; // voice 1, volume 8, pitch 5, rate 5
    dlg.SetSettings(&settings);
    EXPECT_EQ(dlg.ValueText(1).GetText(), "8");
    EXPECT_EQ(dlg.Bar(3).GetThumbPos(), 5);
    EXPECT_FALSE(dlg.IsChanged());
    dlg.Bar(1).SetThumbPos(3);
    dlg.Bar(1).Scroll();
    EXPECT_EQ(settings.volume, 3);
    EXPECT_EQ(dlg.ValueText(1).GetText(), "3");
    EXPECT_TRUE(dlg.IsChanged());
    Output("apply.wav");
    CSpeechClient client('E', &settings);
    dlg.ApplyChanges(client);
    EXPECT_FALSE(dlg.IsChanged());
}

TEST_F(SpeechStatusTest, VolumeChangedDuringASentenceCountsFromTheNext) {
    const fs::path p = Output("say.wav");
    TSpeechSettings settings;
    settings.volume = 9;
    SayWork work{&settings, {kSentence, kSentence}, {}};
    CSpeechStatusDlg* dialog = nullptr;
    int calls = 0;
    CSpeechClient::SetProgressHook([&] {
        if (++calls == 1) {
            dialog->Bar(1).SetThumbPos(1);
            dialog->Bar(1).Scroll();
        }
    });
    CSpeechStatusDlg dlg(nullptr, dlg::kSpeechStatus, std::ref(work));
    dialog = &dlg;
    EXPECT_EQ(dlg.Execute(), 1);
    ASSERT_EQ(work.answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(settings.volume, 1);
    // The first sentence stayed loud, the second was quiet.
    const Wave w = ReadWave(p);
    ASSERT_TRUE(w.valid);
    Wave first = w;
    first.samples.resize(w.samples.size() / 2);
    Wave second = w;
    second.samples.erase(second.samples.begin(), second.samples.begin() + long(w.samples.size() / 2));
    EXPECT_GT(first.Peak(), second.Peak() * 3);
}

TEST_F(SpeechStatusTest, CancelStopsTheSentenceAndTheSayCommand) {
    Output("cancel.wav");
    TSpeechSettings settings;
    SayWork work{&settings, {kSentence, kSentence, kSentence}, {}};
    CSpeechStatusDlg* dialog = nullptr;
    CSpeechClient::SetProgressHook([&] { dialog->CancelButton().Click(); });
    CSpeechStatusDlg dlg(nullptr, dlg::kSpeechStatus, std::ref(work));
    dialog = &dlg;
    EXPECT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(work.answers, (std::vector<bool>{false}));
}

TEST_F(SpeechStatusTest, ClosingTheDialogDuringSpeechIsSafe) {
    const fs::path p = Output("closed.wav");
    TSpeechSettings settings;
    SayWork work{&settings, {kSentence, kSentence}, {}};
    auto dlg = std::make_unique<CSpeechStatusDlg>(nullptr, dlg::kSpeechStatus, std::ref(work));
    CSpeechStatusDlg* dialog = dlg.get();
    CSpeechClient::SetProgressHook([&] {
        if (!dialog->IsEnded())
            dialog->EndDialog(sv::ret::kCancel); // the close box
    });
    EXPECT_EQ(dlg->Execute(), sv::ret::kCancel);
    dlg.reset();
    EXPECT_EQ(work.answers, (std::vector<bool>{false}));
    EXPECT_FALSE(IsSpeaking());
    // Speech works as before once the dialog is gone.
    CSpeechClient::SetProgressHook(nullptr);
    Output("after.wav");
    CSpeechClient client('E', &settings);
    EXPECT_TRUE(client.Speak(CStringDyn("Still here."), true));
}

} // namespace
