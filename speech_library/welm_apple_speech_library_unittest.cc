// Loads the built libwelm_apple_speech with dlopen, as the browser does, and
// drives it over the stand-in frameworks, which read their script from the file
// named by WELM_MACOS_FRAMEWORKS_SCRIPT (the library exports nothing else to
// control them with).
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Generous: never reached in a passing run.
constexpr auto kTimeout = std::chrono::seconds(60);

using AvailableFn = int32_t (*)();
using StatusCallback = void (*)(void*, int32_t);
using ProgressCallback = void (*)(void*, double);
using ResultCallback = void (*)(void*, int32_t, const char*);
using StoppedCallback = void (*)(void*);
using TranslatedCallback = void (*)(void*, int32_t, const char*);
using LocaleStatusFn = void (*)(const char*, void*, StatusCallback);
using InstallFn = void (*)(const char*,
                           void*,
                           ProgressCallback,
                           StatusCallback);
using StartFn = void* (*)(const char*, void*, ResultCallback, StatusCallback);
using AppendFn = void (*)(void*, const float*, int32_t);
using StopFn = void (*)(void*, StoppedCallback);
using TranslationStatusFn = void (*)(const char*,
                                     const char*,
                                     void*,
                                     StatusCallback);
using TranslateFn =
    void (*)(const char*, const char*, const char*, void*, TranslatedCallback);

// In the order the browser looks them up.
constexpr const char* kFunctionNames[] = {
    "welm_apple_available",
    "welm_apple_locale_status",
    "welm_apple_install",
    "welm_apple_transcriber_start",
    "welm_apple_transcriber_append",
    "welm_apple_transcriber_stop",
    "welm_apple_translation_status",
    "welm_apple_translate",
};

struct Library {
  void* handle = nullptr;
  AvailableFn available = nullptr;
  LocaleStatusFn locale_status = nullptr;
  InstallFn install = nullptr;
  StartFn transcriber_start = nullptr;
  AppendFn transcriber_append = nullptr;
  StopFn transcriber_stop = nullptr;
  TranslationStatusFn translation_status = nullptr;
  TranslateFn translate = nullptr;
};

Library* g_library = nullptr;
std::string* g_record_dir = nullptr;
std::string* g_hold_fifo = nullptr;

// The frameworks' script: what this "machine" has, per locale.
constexpr char kScript[] = R"({
  "available": true,
  "clock": "virtual",
  "record_dir": "@DIR@",
  "locales": {
    "en-US": {"supported": true, "installed": true,
              "analyzer": {"hold_prepare_fifo": "@DIR@/hold",
                "results": [{"after_frames": 1, "final": false, "text": "ready"}]}},
    "en-GB": {"supported": true, "installed": true},
    "en-IN": {"supported": true, "install": {"seconds": 2.0}},
    "es-ES": {"supported": true},
    "fr-FR": {"supported": true, "install": {"seconds": 2.0, "fail_after_seconds": 1.0}},
    "ko-KR": {"supported": true, "analyzer": {"faults": ["install_request"]}},
    "ja-JP": {"supported": true, "installed": true, "analyzer": {
      "results": [{"after_frames": 0, "final": false, "text": "kon"},
                  {"after_frames": 1600, "final": false, "text": ""},
                  {"after_frames": 3200, "final": true, "text": "konnichiwa"}],
      "end_results": [{"final": true, "text": "sayonara"}]}},
    "it-IT": {"supported": true, "installed": true, "analyzer": {"faults": ["best_format"]}},
    "nl-NL": {"supported": true, "installed": true, "analyzer": {"faults": ["converter"]}},
    "sv-SE": {"supported": true, "installed": true, "analyzer": {"faults": ["prepare"]}},
    "ru-RU": {"supported": true, "installed": true, "analyzer": {"faults": ["start"]}},
    "pl-PL": {"supported": true, "installed": true, "analyzer": {"faults": ["finalize"],
      "end_results": [{"final": true, "text": "koniec"}]}},
    "pt-BR": {"supported": true, "installed": true,
              "analyzer": {"results_error_after_frames": 1600}},
    "pt-PT": {"supported": true, "installed": true, "analyzer": {"results_error_at_end": true,
      "end_results": [{"final": true, "text": "fim"}]}},
    "de-DE": {"supported": true, "installed": true, "analyzer": {"sample_rate": 48000,
      "results": [{"after_frames": 1, "final": false, "text": "ready"}]}},
    "de-AT": {"supported": true, "installed": true, "analyzer": {"sample_rate": 48000}}
  },
  "translation": {
    "pairs": [{"from": "es", "to": "en", "installed": true},
              {"from": "fr", "to": "en", "installed": false}],
    "phrases": [{"from": "es", "to": "en", "text": "hola", "translated": "hello"},
                {"from": "es", "to": "en", "text": "roto", "fails": true}]
  }
})";

std::string Replace(std::string text,
                    const std::string& from,
                    const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Loads a copy of the library of its own, with the frameworks' script in a
// new directory: the frameworks keep what they were told (installed assets,
// records) for the life of the loaded library, so every test gets a fresh one
// and runs the same in any order and any number of times. Earlier copies stay
// loaded, as in the browser: their tasks may still be ending.
Library* LoadFreshLibrary() {
  char dir_template[] = "/tmp/welm_apple_speech_XXXXXX";
  if (!mkdtemp(dir_template)) {
    ADD_FAILURE() << "mkdtemp";
    return nullptr;
  }
  g_record_dir->assign(dir_template);
  g_hold_fifo->assign(*g_record_dir + "/hold");
  EXPECT_EQ(mkfifo(g_hold_fifo->c_str(), 0600), 0);
  const std::string script_path = *g_record_dir + "/script.json";
  std::ofstream(script_path) << Replace(kScript, "@DIR@", *g_record_dir);
  EXPECT_EQ(setenv("WELM_MACOS_FRAMEWORKS_SCRIPT", script_path.c_str(), 1), 0);
  const std::string copy = *g_record_dir + "/libwelm_apple_speech.so";
  std::filesystem::copy_file(WELM_APPLE_SPEECH_LIBRARY, copy);

  // Held for good, and reachable for the leak checker.
  static auto* libraries = new std::vector<std::unique_ptr<Library>>();
  Library* library = libraries->emplace_back(std::make_unique<Library>()).get();
  library->handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle) {
    ADD_FAILURE() << dlerror();
    return nullptr;
  }
  void* functions[8];
  for (int i = 0; i < 8; ++i) {
    functions[i] = dlsym(library->handle, kFunctionNames[i]);
    if (!functions[i]) {
      ADD_FAILURE() << kFunctionNames[i];
      return nullptr;
    }
  }
  library->available = reinterpret_cast<AvailableFn>(functions[0]);
  library->locale_status = reinterpret_cast<LocaleStatusFn>(functions[1]);
  library->install = reinterpret_cast<InstallFn>(functions[2]);
  library->transcriber_start = reinterpret_cast<StartFn>(functions[3]);
  library->transcriber_append = reinterpret_cast<AppendFn>(functions[4]);
  library->transcriber_stop = reinterpret_cast<StopFn>(functions[5]);
  library->translation_status =
      reinterpret_cast<TranslationStatusFn>(functions[6]);
  library->translate = reinterpret_cast<TranslateFn>(functions[7]);
  return library;
}

class LibraryEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    g_record_dir = new std::string();
    g_hold_fifo = new std::string();
  }
  // No callback came after a call's final one, checked once every test has
  // run.
  void TearDown() override;
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new LibraryEnvironment());

// What one call (or one transcriber) received, in order. The context pointer
// handed to the library is the recorder itself.
struct Event {
  std::string kind;
  double value = 0;
  std::string text;
  bool null_text = false;
  const void* ctx = nullptr;
  std::thread::id thread;
  bool after_return = false;
};

class Recorder {
 public:
  // Every callback first waits until the test has seen its calls return: a
  // function that ran its callback before returning would deadlock here and
  // fail the test at the timeout.
  void MarkReturned() {
    std::lock_guard<std::mutex> lock(mutex_);
    returned_ = true;
    cv_.notify_all();
  }

  void Add(void* ctx, Event event) {
    std::unique_lock<std::mutex> lock(mutex_);
    event.after_return =
        cv_.wait_for(lock, kTimeout, [this] { return returned_; });
    event.ctx = ctx;
    event.thread = std::this_thread::get_id();
    events_.push_back(std::move(event));
    cv_.notify_all();
  }

  // Waits for an event of `kind`; returns all events so far.
  std::vector<Event> WaitFor(const std::string& kind) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool seen = cv_.wait_for(lock, kTimeout, [&] {
      for (const Event& event : events_) {
        if (event.kind == kind) {
          return true;
        }
      }
      return false;
    });
    EXPECT_TRUE(seen) << "no " << kind;
    return events_;
  }

  std::vector<Event> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  static void OnStatus(void* ctx, int32_t status) {
    Get(ctx)->Add(ctx, {"status", static_cast<double>(status)});
  }
  static void OnProgress(void* ctx, double fraction) {
    Get(ctx)->Add(ctx, {"progress", fraction});
  }
  static void OnDone(void* ctx, int32_t ok) {
    Get(ctx)->Add(ctx, {"done", static_cast<double>(ok)});
  }
  static void OnResult(void* ctx, int32_t is_final, const char* text) {
    Get(ctx)->Add(ctx, {is_final ? "final" : "draft", 0, text});
  }
  static void OnFailed(void* ctx, int32_t code) {
    Get(ctx)->Add(ctx, {"failed", static_cast<double>(code)});
  }
  static void OnStopped(void* ctx) { Get(ctx)->Add(ctx, {"stopped"}); }
  static void OnTranslated(void* ctx, int32_t ok, const char* text) {
    Get(ctx)->Add(ctx, {"translated", static_cast<double>(ok), text ? text : "",
                        text == nullptr});
  }

  // Recorders outlive the tests: a callback after the final one must land
  // somewhere checkable.
  static Recorder* New() {
    auto* recorder = new Recorder();
    std::lock_guard<std::mutex> lock(AllMutex());
    All().push_back(recorder);
    return recorder;
  }
  static std::vector<Recorder*>& All() {
    static auto* all = new std::vector<Recorder*>();
    return *all;
  }
  static std::mutex& AllMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
  }

  static constexpr uint64_t kMagic = 0x77656c6d61707031;

 private:
  static Recorder* Get(void* ctx) {
    auto* recorder = static_cast<Recorder*>(ctx);
    EXPECT_EQ(recorder->magic_, kMagic) << "context pointer changed";
    return recorder;
  }

  const uint64_t magic_ = kMagic;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool returned_ = false;
  std::vector<Event> events_;
};

// Every callback came from another thread than the caller's, with the recorder
// as context, after the call had returned; `final_kind` came once, last.
void ExpectWellFormed(Recorder* recorder,
                      const std::vector<Event>& events,
                      const std::string& final_kind) {
  ASSERT_FALSE(events.empty());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].ctx, recorder);
    EXPECT_NE(events[i].thread, std::this_thread::get_id());
    EXPECT_TRUE(events[i].after_return)
        << events[i].kind << " before its call returned";
    if (i + 1 < events.size()) {
      EXPECT_NE(events[i].kind, final_kind)
          << "a callback followed the final one";
    }
  }
  EXPECT_EQ(events.back().kind, final_kind);
}

// What the frameworks recorded of a locale's sessions: analyzer inputs and
// conversions.
struct Record {
  std::vector<std::vector<float>> analyzed;
  std::vector<std::pair<int64_t, int64_t>> conversions;

  std::vector<float> AllAnalyzed() const {
    std::vector<float> all;
    for (const auto& input : analyzed) {
      all.insert(all.end(), input.begin(), input.end());
    }
    return all;
  }
};

Record ReadRecord(const std::string& locale) {
  Record record;
  std::ifstream file(*g_record_dir + "/" + locale + ".txt");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "analyzed") {
      size_t count = 0;
      fields >> count;
      std::vector<float> samples(count);
      for (float& sample : samples) {
        fields >> sample;
      }
      record.analyzed.push_back(std::move(samples));
    } else if (kind == "converted") {
      int64_t in = 0, out = 0;
      fields >> in >> out;
      record.conversions.emplace_back(in, out);
    }
  }
  return record;
}

std::vector<float> Ramp(float first, size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = first + static_cast<float>(i);
  }
  return samples;
}

void LibraryEnvironment::TearDown() {
  const std::set<std::string> kFinals = {"status", "done", "stopped",
                                         "translated"};
  std::lock_guard<std::mutex> lock(Recorder::AllMutex());
  for (Recorder* recorder : Recorder::All()) {
    std::vector<Event> events = recorder->events();
    for (size_t i = 0; i + 1 < events.size(); ++i) {
      EXPECT_FALSE(kFinals.count(events[i].kind))
          << events[i].kind << " was not last";
    }
  }
}

class WelmAppleSpeechLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    g_library = LoadFreshLibrary();
    ASSERT_TRUE(g_library);
  }
  // The copy and its records go; the loaded library stays.
  void TearDown() override { std::filesystem::remove_all(*g_record_dir); }

  const Library& lib() { return *g_library; }

  // Starts a transcriber with a fresh recorder as its context.
  void* Start(const std::string& locale, Recorder** recorder) {
    *recorder = Recorder::New();
    return lib().transcriber_start(locale.c_str(), *recorder,
                                   &Recorder::OnResult, &Recorder::OnFailed);
  }

  void Append(void* transcriber, const std::vector<float>& samples) {
    lib().transcriber_append(transcriber, samples.data(),
                             static_cast<int32_t>(samples.size()));
  }

  std::vector<Event> StopAndWait(void* transcriber, Recorder* recorder) {
    lib().transcriber_stop(transcriber, &Recorder::OnStopped);
    recorder->MarkReturned();
    std::vector<Event> events = recorder->WaitFor("stopped");
    ExpectWellFormed(recorder, events, "stopped");
    return events;
  }
};

std::vector<std::string> Kinds(const std::vector<Event>& events) {
  std::vector<std::string> kinds;
  for (const Event& event : events) {
    kinds.push_back(event.kind);
  }
  return kinds;
}

// Reads the library's dynamic symbol table and lists the symbols it defines.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (bytes.size() < sizeof(Elf64_Ehdr)) {
    ADD_FAILURE() << "not an ELF file";
    return names;
  }
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
  const auto* sections =
      reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM) {
      continue;
    }
    const char* strings =
        bytes.data() + sections[sections[i].sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(
        bytes.data() + sections[i].sh_offset);
    for (size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
      if (symbols[s].st_shndx != SHN_UNDEF && symbols[s].st_name != 0) {
        names.insert(strings + symbols[s].st_name);
      }
    }
  }
  return names;
}

TEST_F(WelmAppleSpeechLibraryTest, ExportsExactlyTheEightFunctions) {
  std::set<std::string> expected(std::begin(kFunctionNames),
                                 std::end(kFunctionNames));
  EXPECT_EQ(DefinedDynamicSymbols(WELM_APPLE_SPEECH_LIBRARY), expected);
}

TEST_F(WelmAppleSpeechLibraryTest, ReportsItselfAvailable) {
  EXPECT_EQ(lib().available(), 1);
}

TEST_F(WelmAppleSpeechLibraryTest, LocaleStatus) {
  const struct {
    const char* locale;
    int status;
  } kCases[] = {
      {"en_US", 2},  // installed, and also supported
      {"en-US", 2}, {"en_IN", 1},         {"en-IN", 1},
      {"es_ES", 1}, {"zz_ZZ", 0},  // unknown to this machine
      {"", 0},      {"not a locale!", 0},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.locale);
    Recorder* recorder = Recorder::New();
    lib().locale_status(test_case.locale, recorder, &Recorder::OnStatus);
    recorder->MarkReturned();
    std::vector<Event> events = recorder->WaitFor("status");
    ExpectWellFormed(recorder, events, "status");
    EXPECT_EQ(events.back().value, test_case.status);
  }
}

// Progress comes about every half second of the clock, all of it before done.
TEST_F(WelmAppleSpeechLibraryTest, InstallReportsProgressThenDone) {
  Recorder* recorder = Recorder::New();
  lib().install("en_IN", recorder, &Recorder::OnProgress, &Recorder::OnDone);
  recorder->MarkReturned();
  std::vector<Event> events = recorder->WaitFor("done");
  ExpectWellFormed(recorder, events, "done");
  EXPECT_EQ(events.back().value, 1);
  std::vector<double> progress;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i].kind, "progress");
    progress.push_back(events[i].value);
  }
  // Two seconds of download polled at 0, 0.5, 1 and 1.5 s; at 2 s the poll may
  // or may not come before the final report.
  ASSERT_GE(progress.size(), 5u);
  ASSERT_LE(progress.size(), 6u);
  EXPECT_EQ(std::vector<double>(progress.begin(), progress.begin() + 4),
            (std::vector<double>{0, 0.25, 0.5, 0.75}));
  for (size_t i = 4; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i], 1.0);
  }

  Recorder* status = Recorder::New();
  lib().locale_status("en-IN", status, &Recorder::OnStatus);
  status->MarkReturned();
  EXPECT_EQ(status->WaitFor("status").back().value, 2);
}

TEST_F(WelmAppleSpeechLibraryTest, InstallOutcomes) {
  const struct {
    const char* locale;
    std::vector<double> progress;
    // The poll due when the download ends may or may not come before the task
    // is cancelled.
    std::optional<double> racing_poll;
    int ok;
  } kCases[] = {
      {"en_GB",
       {1.0},
       std::nullopt,
       1},  // already installed: one report of 1.0
      {"fr_FR",
       {0, 0.25},
       0.5,
       0},  // fails a second in, with no final progress
      {"ko_KR", {}, std::nullopt, 0},  // the request cannot be made
      {"zz_ZZ", {}, std::nullopt, 0},  // not supported
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.locale);
    Recorder* recorder = Recorder::New();
    lib().install(test_case.locale, recorder, &Recorder::OnProgress,
                  &Recorder::OnDone);
    recorder->MarkReturned();
    std::vector<Event> events = recorder->WaitFor("done");
    ExpectWellFormed(recorder, events, "done");
    EXPECT_EQ(events.back().value, test_case.ok);
    std::vector<double> progress;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
      progress.push_back(events[i].value);
    }
    if (test_case.racing_poll &&
        progress.size() == test_case.progress.size() + 1) {
      EXPECT_EQ(progress.back(), *test_case.racing_poll);
      progress.pop_back();
    }
    EXPECT_EQ(progress, test_case.progress);
  }
}

TEST_F(WelmAppleSpeechLibraryTest, TranslationStatus) {
  const struct {
    const char* from;
    const char* to;
    int status;
  } kCases[] = {
      {"es", "en", 2}, {"es-ES", "en_US", 2}, {"fr", "en", 1},
      {"en", "es", 0}, {"", "en", 0},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(std::string(test_case.from) + ">" + test_case.to);
    Recorder* recorder = Recorder::New();
    lib().translation_status(test_case.from, test_case.to, recorder,
                             &Recorder::OnStatus);
    recorder->MarkReturned();
    std::vector<Event> events = recorder->WaitFor("status");
    ExpectWellFormed(recorder, events, "status");
    EXPECT_EQ(events.back().value, test_case.status);
  }
}

TEST_F(WelmAppleSpeechLibraryTest, Translate) {
  const struct {
    const char* from;
    const char* to;
    const char* text;
    int ok;
    const char* translated;  // null for a null text
  } kCases[] = {
      {"es", "en", "hola", 1, "hello"},
      {"es", "en", "", 1, ""},           // passed to the session like any text
      {"es", "en", "roto", 0, nullptr},  // the session throws
      {"fr", "en", "bonjour", 0, nullptr},  // supported, not installed
      {"ja", "en", "konnichiwa", 0, nullptr},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.text);
    Recorder* recorder = Recorder::New();
    lib().translate(test_case.from, test_case.to, test_case.text, recorder,
                    &Recorder::OnTranslated);
    recorder->MarkReturned();
    std::vector<Event> events = recorder->WaitFor("translated");
    ExpectWellFormed(recorder, events, "translated");
    EXPECT_EQ(events.back().value, test_case.ok);
    EXPECT_EQ(events.back().null_text, test_case.translated == nullptr);
    if (test_case.translated) {
      EXPECT_EQ(events.back().text, test_case.translated);
    }
  }
}

// en-US holds its setup until the test writes to a pipe, so these samples
// surely arrive during setup: start and append returned while the setup could
// not finish.
TEST_F(WelmAppleSpeechLibraryTest,
       SamplesAppendedDuringSetupAreAnalysedFirstInOrder) {
  Recorder* recorder;
  void* transcriber = Start("en_US", &recorder);
  ASSERT_TRUE(transcriber);
  Append(transcriber, Ramp(1, 100));
  Append(transcriber, Ramp(101, 50));
  Append(transcriber, Ramp(151, 50));
  int hold = open(g_hold_fifo->c_str(), O_WRONLY);
  ASSERT_GE(hold, 0);
  ASSERT_EQ(write(hold, "x", 1), 1);
  close(hold);
  recorder->MarkReturned();
  recorder->WaitFor("draft");
  Append(transcriber, Ramp(201, 40));
  Append(transcriber, Ramp(241, 60));
  StopAndWait(transcriber, recorder);

  Record record = ReadRecord("en-US");
  EXPECT_EQ(record.AllAnalyzed(), Ramp(1, 300));
  // What waited during setup was converted as one chunk, first.
  ASSERT_EQ(record.conversions.size(), 3u);
  EXPECT_EQ(record.conversions[0], (std::pair<int64_t, int64_t>(200, 200)));
}

TEST_F(WelmAppleSpeechLibraryTest, ResultsArePassedOnAsTheyCome) {
  Recorder* recorder;
  void* transcriber = Start("ja_JP", &recorder);
  for (int chunk = 0; chunk < 3; ++chunk) {
    Append(transcriber, std::vector<float>(1600, 0.1f));
  }
  std::vector<Event> events = StopAndWait(transcriber, recorder);
  EXPECT_EQ(Kinds(events), (std::vector<std::string>{"draft", "draft", "final",
                                                     "final", "stopped"}));
  EXPECT_EQ(events[0].text, "kon");
  EXPECT_EQ(events[1].text, "");
  EXPECT_EQ(events[2].text, "konnichiwa");
  EXPECT_EQ(events[3].text, "sayonara");
}

TEST_F(WelmAppleSpeechLibraryTest, EmptyAndNegativeCountsChangeNothing) {
  Recorder* recorder;
  void* transcriber = Start("en_GB", &recorder);
  std::vector<float> samples = Ramp(1, 10);
  lib().transcriber_append(transcriber, samples.data(), 0);
  lib().transcriber_append(transcriber, samples.data(), -5);
  lib().transcriber_append(transcriber, samples.data(), INT32_MIN);
  Append(transcriber, samples);
  lib().transcriber_append(transcriber, samples.data(), -1);
  StopAndWait(transcriber, recorder);
  Record record = ReadRecord("en-GB");
  EXPECT_EQ(record.AllAnalyzed(), samples);
  EXPECT_EQ(record.conversions.size(), 1u);
}

// Setup failures: failed(1) once, later samples dropped, and stop still ends
// with done. ru-RU fails to start after its results task is running.
TEST_F(WelmAppleSpeechLibraryTest, SetupFailureIsReportedOnceBeforeDone) {
  for (const char* locale : {"it_IT", "nl_NL", "sv_SE", "ru_RU", "es_ES"}) {
    SCOPED_TRACE(locale);
    Recorder* recorder;
    void* transcriber = Start(locale, &recorder);
    Append(transcriber, Ramp(1, 1600));
    recorder->MarkReturned();
    recorder->WaitFor("failed");
    Append(transcriber, Ramp(1, 1600));
    std::vector<Event> events = StopAndWait(transcriber, recorder);
    EXPECT_EQ(Kinds(events), (std::vector<std::string>{"failed", "stopped"}));
    EXPECT_EQ(events[0].value, 1);
    EXPECT_TRUE(
        ReadRecord(std::string(locale).replace(2, 1, "-")).conversions.empty());
  }
}

TEST_F(WelmAppleSpeechLibraryTest, SamplesAfterAResultsFailureAreDropped) {
  Recorder* recorder;
  void* transcriber = Start("pt_BR", &recorder);
  recorder->MarkReturned();
  Append(transcriber, Ramp(1, 1600));
  recorder->WaitFor("failed");
  Append(transcriber, Ramp(1601, 1600));
  Append(transcriber, Ramp(3201, 1600));
  std::vector<Event> events = StopAndWait(transcriber, recorder);
  EXPECT_EQ(Kinds(events), (std::vector<std::string>{"failed", "stopped"}));
  EXPECT_EQ(events[0].value, 2);
  Record record = ReadRecord("pt-BR");
  EXPECT_EQ(record.conversions.size(), 1u);
  EXPECT_EQ(record.AllAnalyzed(), Ramp(1, 1600));
}

TEST_F(WelmAppleSpeechLibraryTest,
       StopDeliversLastResultsAndIgnoresAFinalizeError) {
  Recorder* recorder;
  void* transcriber = Start("pl_PL", &recorder);
  Append(transcriber, Ramp(1, 1600));
  std::vector<Event> events = StopAndWait(transcriber, recorder);
  EXPECT_EQ(Kinds(events), (std::vector<std::string>{"final", "stopped"}));
  EXPECT_EQ(events[0].text, "koniec");
}

TEST_F(WelmAppleSpeechLibraryTest,
       AResultsFailureWhileStoppingComesBeforeDone) {
  Recorder* recorder;
  void* transcriber = Start("pt_PT", &recorder);
  Append(transcriber, Ramp(1, 1600));
  std::vector<Event> events = StopAndWait(transcriber, recorder);
  EXPECT_EQ(Kinds(events),
            (std::vector<std::string>{"final", "failed", "stopped"}));
  EXPECT_EQ(events[1].value, 2);
}

// A 440 Hz sine fed in 0.1 s chunks to a 48 kHz analyzer arrives as the same
// sine converted in one block: the converter keeps its state from chunk to
// chunk.
TEST_F(WelmAppleSpeechLibraryTest, ResampledSineInChunksEqualsOneBlock) {
  std::vector<float> sine(16000);
  for (size_t i = 0; i < sine.size(); ++i) {
    sine[i] = static_cast<float>(
        0.5 * std::sin(2 * std::numbers::pi * 440 * i / 16000.0));
  }

  Recorder* chunked;
  void* in_chunks = Start("de_DE", &chunked);
  Append(in_chunks, std::vector<float>(sine.begin(), sine.begin() + 1600));
  chunked->MarkReturned();
  // The first chunk has been analysed, so setup is over and each later chunk is
  // fed on its own.
  chunked->WaitFor("draft");
  for (size_t offset = 1600; offset < sine.size(); offset += 1600) {
    Append(in_chunks, std::vector<float>(sine.begin() + offset,
                                         sine.begin() + offset + 1600));
  }
  StopAndWait(in_chunks, chunked);

  Recorder* whole;
  void* at_once = Start("de_AT", &whole);
  Append(at_once, sine);
  StopAndWait(at_once, whole);

  Record chunks = ReadRecord("de-DE");
  Record block = ReadRecord("de-AT");
  EXPECT_EQ(chunks.conversions.size(), 10u);
  EXPECT_EQ(block.conversions.size(), 1u);
  std::vector<float> a = chunks.AllAnalyzed();
  std::vector<float> b = block.AllAnalyzed();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 47000u);
  double max_difference = 0;
  double max_error = 0;
  for (size_t n = 0; n < a.size(); ++n) {
    max_difference =
        std::max(max_difference, static_cast<double>(std::abs(a[n] - b[n])));
    if (n >= 200) {
      double ideal = 0.5 * std::sin(2 * std::numbers::pi * 440 * n / 48000.0);
      max_error = std::max(max_error, std::abs(a[n] - ideal));
    }
  }
  EXPECT_LT(max_difference, 1e-5);
  EXPECT_LT(max_error, 1e-4);
}

}  // namespace
