/*
 * Checks preference storage and precedence in two groups. One runs a service over a JSON file in a
 * temporary directory and compares what the service reports with what the file holds; the other
 * sets user, recommended and managed values directly on a testing service and looks at which value
 * wins and who is told. Both register the same preferences, so the defaults given there are the
 * fallback values the expectations refer to. File work runs as posted tasks under a mock clock, so
 * a test must commit or run the pending tasks before it looks at the disk.
 */
#include "components/prefs/pref_service.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/test/test_file_util.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

// The dots matter: in the file, "welm.test.int" becomes the key "int" inside "test" inside "welm",
// which is why the hand-written JSON below is nested.
constexpr char kBool[] = "welm.test.bool";
constexpr char kInt[] = "welm.test.int";
constexpr char kDouble[] = "welm.test.double";
constexpr char kString[] = "welm.test.string";
constexpr char kPath[] = "welm.test.path";
constexpr char kList[] = "welm.test.list";
constexpr char kDict[] = "welm.test.dict";
constexpr char kInt64[] = "welm.test.int64";
constexpr char kTime[] = "welm.test.time";
constexpr char kLossy[] = "welm.test.lossy";

void RegisterTestPrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kBool, true);
  // 7 differs from the zero that a failed read gives, so an expectation of 7 shows that the
  // registered default was used.
  registry->RegisterIntegerPref(kInt, 7);
  registry->RegisterDoublePref(kDouble, 0.5);
  registry->RegisterStringPref(kString, "en");
  registry->RegisterFilePathPref(kPath, base::FilePath());
  registry->RegisterListPref(kList);
  registry->RegisterDictionaryPref(kDict);
  registry->RegisterInt64Pref(kInt64, 0);
  registry->RegisterTimePref(kTime, base::Time());
  // The lossy flag keeps a change from scheduling a write of its own; it reaches the disk with a
  // commit.
  registry->RegisterIntegerPref(kLossy, 0, PrefRegistry::LOSSY_PREF);
}

// Records the names a registrar reports.
class ChangeLog {
 public:
  // The callback holds an unretained pointer to this log, so the log must stay alive for as long
  // as the registrar may run it. A path that is not watched leaves no entry.
  void Watch(PrefChangeRegistrar* registrar, const char* path) {
    registrar->Add(path, base::BindRepeating(&ChangeLog::OnChanged,
                                             base::Unretained(this)));
  }
  // Empties the log as it returns it, so each expectation covers only the changes since the
  // previous call.
  std::vector<std::string> Take() { return std::exchange(names_, {}); }

 private:
  void OnChanged(const std::string& name) { names_.push_back(name); }

  std::vector<std::string> names_;
};

// Runs services over a real file. Services created one after another in a test share nothing but
// that file, so a value seen by the second one must have come from the disk.
class JsonPrefServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Local State");
  }

  // Reads the file before returning, through the constructor that takes a path. A fresh registry
  // each time keeps defaults or registrations from carrying over between instances.
  std::unique_ptr<PrefService> CreateService() {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterTestPrefs(registry.get());
    return std::make_unique<PrefService>(registry, path_);
  }

  // Waits for every write posted so far.
  void Commit(PrefService* service) {
    bool done = false;
    // The callback writes to a local variable, so it has to run before this method returns;
    // running the tasks below ensures that, and the expectation confirms it. The mock clock does
    // not move here, so a write seen afterwards is due to the commit and not to the delay.
    service->CommitPendingWrite(
        base::BindOnce([](bool* done) { *done = true; }, &done));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(done);
  }

  // Gives nullopt both when the file is missing and when its contents do not parse as a JSON
  // dictionary.
  std::optional<base::Value::Dict> ReadFile() {
    std::string contents;
    if (!base::ReadFileToString(path_, &contents)) {
      return std::nullopt;
    }
    return base::JSONReader::ReadDict(contents);
  }

  // Declared first so that it is destroyed last: writes still queued at the end
  // of a test land before the directory goes.
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
  // With mock time the write delay passes only when a test moves the clock, so the delay can be
  // checked to the second without waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(JsonPrefServiceTest, ValuesPersistAcrossInstances) {
  const base::Time when = base::Time::FromTimeT(1'700'000'000);
  {
    std::unique_ptr<PrefService> prefs = CreateService();
    EXPECT_EQ(PrefService::INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE,
              prefs->GetInitializationStatus());
    // Each value set here differs from its registered default, so a value lost on the way to the
    // disk would show up as the default after reloading.
    prefs->SetBoolean(kBool, false);
    prefs->SetInteger(kInt, -3);
    prefs->SetDouble(kDouble, 2.0);
    prefs->SetString(kString, "hi");
    prefs->SetFilePath(kPath, base::FilePath("/models/x"));
    prefs->SetList(kList, base::Value::List().Append(1).Append("a"));
    prefs->SetDict(kDict, base::Value::Dict().Set("k", true));
    // Too large for the 32-bit int a base::Value holds, so this checks that 64-bit values survive
    // the trip through JSON.
    prefs->SetInt64(kInt64, int64_t{1} << 60);
    prefs->SetTime(kTime, when);
    Commit(prefs.get());
  }
  // The file nests keys by their dots.
  std::optional<base::Value::Dict> file = ReadFile();
  ASSERT_TRUE(file);
  EXPECT_EQ("hi", *file->FindStringByDottedPath(kString));

  std::unique_ptr<PrefService> prefs = CreateService();
  EXPECT_EQ(PrefService::INITIALIZATION_STATUS_SUCCESS,
            prefs->GetInitializationStatus());
  EXPECT_FALSE(prefs->GetBoolean(kBool));
  EXPECT_EQ(-3, prefs->GetInteger(kInt));
  // 2.0 is a whole number, which JSON could easily bring back as an integer; the type must still
  // be double after reloading.
  EXPECT_TRUE(prefs->GetValue(kDouble).is_double());
  EXPECT_EQ(2.0, prefs->GetDouble(kDouble));
  EXPECT_EQ("hi", prefs->GetString(kString));
  EXPECT_EQ(base::FilePath("/models/x"), prefs->GetFilePath(kPath));
  EXPECT_EQ(base::Value::List().Append(1).Append("a"), prefs->GetList(kList));
  EXPECT_EQ(true, prefs->GetDict(kDict).FindBool("k"));
  EXPECT_EQ(int64_t{1} << 60, prefs->GetInt64(kInt64));
  EXPECT_EQ(when, prefs->GetTime(kTime));
  EXPECT_TRUE(prefs->HasPrefPath(kInt));
  // Removing the stored -3 uncovers the default 7, and the preference then counts as having no
  // value of its own.
  prefs->ClearPref(kInt);
  EXPECT_EQ(7, prefs->GetInteger(kInt));
  EXPECT_FALSE(prefs->HasPrefPath(kInt));
  EXPECT_TRUE(prefs->FindPreference(kInt)->IsDefaultValue());
}

TEST_F(JsonPrefServiceTest, WritesCoalesceAndLossyChangesWaitForACommit) {
  std::unique_ptr<PrefService> prefs = CreateService();
  prefs->SetInteger(kInt, 1);
  task_environment_.FastForwardBy(base::Seconds(5));
  prefs->SetInteger(kInt, 2);
  // The clock now stands at 9 seconds after the first change and 4 after the second, and nothing
  // has been written yet.
  task_environment_.FastForwardBy(base::Seconds(4));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(path_));
  // At 10 seconds the file appears with the value 2. The delay therefore runs from the first
  // change and is not restarted by the second, which would have put the write at 15 seconds; one
  // write carries both changes.
  task_environment_.FastForwardBy(base::Seconds(1));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(ReadFile());
  EXPECT_EQ(2, ReadFile()->FindIntByDottedPath(kInt));

  prefs->SetInteger(kLossy, 5);
  // A minute is six times the delay seen above, so the missing value shows that no write was
  // scheduled, not that one is still due.
  task_environment_.FastForwardBy(base::Minutes(1));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::nullopt, ReadFile()->FindIntByDottedPath(kLossy));
  Commit(prefs.get());
  EXPECT_EQ(5, ReadFile()->FindIntByDottedPath(kLossy));

  // Destruction commits what is pending.
  prefs->SetString(kString, "ta");
  prefs.reset();
  // The write outlives the service: it is already posted when the destructor returns and needs the
  // tasks to run.
  task_environment_.RunUntilIdle();
  EXPECT_EQ("ta", *ReadFile()->FindStringByDottedPath(kString));
  // Only the preference file itself may remain, so a temporary file left behind by writing would
  // fail here.
  EXPECT_EQ(std::vector<std::string>{"Local State"},
            base::test::ListFilesRecursively(temp_dir_.GetPath()));
}

TEST_F(JsonPrefServiceTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // A truncated dictionary, valid JSON that is not a dictionary, and bytes that are not JSON text:
  // each must be treated as corrupt.
  const std::string cases[] = {"{\"welm\": {\"test\": {\"int\": 3}", "[1, 2]",
                               "\xFF\xFE"};
  for (const std::string& contents : cases) {
    ASSERT_TRUE(base::WriteFile(path_, contents));
    const base::FilePath bad = base::FilePath(path_.value() + ".bad");
    // Removes the copy kept by the previous round, so that the checks below can only pass on a
    // copy made in this one.
    base::DeleteFile(bad);
    base::test::ScopedLogCapture log;
    std::unique_ptr<PrefService> prefs = CreateService();
    EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING, "is corrupt"))
        << contents;
    EXPECT_EQ(PrefService::INITIALIZATION_STATUS_ERROR,
              prefs->GetInitializationStatus());
    EXPECT_EQ(7, prefs->GetInteger(kInt));
    EXPECT_EQ(contents, base::test::ReadTestFile(bad));
    // The corrupt file is moved and not copied, so its old path is free until the next write.
    EXPECT_FALSE(base::PathExists(path_));

    prefs->SetInteger(kInt, 9);
    Commit(prefs.get());
    EXPECT_EQ(9, ReadFile()->FindIntByDottedPath(kInt));
    // Saving new values must leave the copy that was set aside as it was.
    EXPECT_EQ(contents, base::test::ReadTestFile(bad));
  }
}

TEST_F(JsonPrefServiceTest, UnreadableFileIsNeverOverwritten) {
  ASSERT_TRUE(
      base::CreateDirectory(path_));  // Exists, cannot be read as a file.
  base::test::ScopedLogCapture log;
  std::unique_ptr<PrefService> prefs = CreateService();
  EXPECT_TRUE(prefs->ReadOnly());
  // Changes still take effect in memory for a read-only store; only the disk is left alone, even
  // after an explicit commit.
  prefs->SetInteger(kInt, 4);
  EXPECT_EQ(4, prefs->GetInteger(kInt));
  Commit(prefs.get());
  EXPECT_TRUE(base::DirectoryExists(path_));
}

TEST_F(JsonPrefServiceTest, MistypedFileValuesFallBackToTheDefault) {
  // The file parses, so this is not the corrupt case: only the mistyped "int" entry falls back to
  // 7, while its neighbours are still used.
  ASSERT_TRUE(base::WriteFile(
      path_, R"({"welm":{"test":{"int":"seven","double":3,"string":"ok"}}})"));
  base::test::ScopedLogCapture log;
  std::unique_ptr<PrefService> prefs = CreateService();
  EXPECT_EQ(7, prefs->GetInteger(kInt));
  EXPECT_TRUE(log.Contains("Expected type for welm.test.int"));
  EXPECT_EQ(3.0, prefs->GetDouble(kDouble));  // An integer is a valid double.
  EXPECT_EQ("ok", prefs->GetString(kString));
}

TEST_F(JsonPrefServiceTest, AsyncReadCompletesOnTheFileSequence) {
  ASSERT_TRUE(base::WriteFile(path_, R"({"welm":{"test":{"int":11}}})"));
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  RegisterTestPrefs(registry.get());
  PrefService prefs(registry, base::MakeRefCounted<JsonPrefStore>(path_),
                    nullptr, nullptr, PrefService::ReadErrorCallback(),
                    /*async=*/true);
  // The read finishes through posted tasks, and none has run since the constructor returned, so
  // the status must still be waiting.
  EXPECT_EQ(PrefService::INITIALIZATION_STATUS_WAITING,
            prefs.GetInitializationStatus());
  // Starts empty so that an observer that was never called can be told from one called with false.
  std::optional<bool> initialized;
  prefs.AddPrefInitObserver(base::BindOnce(
      [](std::optional<bool>* out, bool ok) { *out = ok; }, &initialized));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(true, initialized);
  EXPECT_EQ(11, prefs.GetInteger(kInt));
}

// Works without a preference file and sets values store by store. The registrar is declared after
// the service so that it is destroyed first, while the service it observes still exists.
class PrefServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestPrefs(prefs_.registry());
    registrar_.Init(&prefs_);
  }

  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  PrefChangeRegistrar registrar_;
  ChangeLog changes_;
};

TEST_F(PrefServiceTest, ObserversHearOnlyRealChanges) {
  changes_.Watch(&registrar_, kInt);
  changes_.Watch(&registrar_, kDict);
  prefs_.SetInteger(kInt, 7);  // The default's value, but now a user value: a
                               // change of source only.
  prefs_.SetInteger(kInt, 7);
  prefs_.SetInteger(kInt, 8);
  prefs_.SetInteger(kInt, 8);
  prefs_.ClearPref(kInt);
  prefs_.ClearPref(kInt);
  // Six calls, three reports: the default 7 becoming a user value, the change to 8, and the clear
  // that returns to the default. Repeating a set or a clear changes nothing and is silent.
  EXPECT_EQ((std::vector<std::string>{kInt, kInt, kInt}), changes_.Take());

  {
    // Opening an update and only reading through it must neither notify nor leave an empty
    // dictionary behind as a user value.
    ScopedDictPrefUpdate untouched(&prefs_, kDict);
    untouched->Find("x");
  }
  EXPECT_TRUE(changes_.Take().empty());
  EXPECT_EQ(nullptr, prefs_.GetUserPrefValue(kDict));
  {
    // Both changes are reported together, once, when the update goes out of scope, so an observer
    // does not see the dictionary half changed.
    ScopedDictPrefUpdate update(&prefs_, kDict);
    update->Set("x", 1);
    update->Set("y", 2);
  }
  EXPECT_EQ(std::vector<std::string>{kDict}, changes_.Take());
  EXPECT_EQ(2, prefs_.GetDict(kDict).FindInt("y"));
  {
    ScopedListPrefUpdate update(&prefs_, kList);
    update->Append("a");
  }
  EXPECT_EQ(1u, prefs_.GetList(kList).size());

  registrar_.Remove(kInt);
  prefs_.SetInteger(kInt, 1);
  EXPECT_TRUE(changes_.Take().empty());
}

TEST_F(PrefServiceTest, ManagedValuesTakePrecedence) {
  changes_.Watch(&registrar_, kString);
  prefs_.SetString(kString, "hi");
  prefs_.SetManagedPref(kString, base::Value("ta"));
  EXPECT_EQ("ta", prefs_.GetString(kString));
  const PrefService::Preference* pref = prefs_.FindPreference(kString);
  EXPECT_TRUE(pref->IsManaged());
  EXPECT_FALSE(pref->IsUserModifiable());
  EXPECT_FALSE(pref->IsUserControlled());
  EXPECT_TRUE(pref->HasUserSetting());
  // One report for the user value and one for the managed value that replaced it.
  EXPECT_EQ((std::vector<std::string>{kString, kString}), changes_.Take());

  // The user value changes underneath; the effective value does not, and nobody
  // hears of it.
  prefs_.SetString(kString, "bn");
  EXPECT_EQ("ta", prefs_.GetString(kString));
  EXPECT_TRUE(changes_.Take().empty());

  // The user value written while the managed one was in control was kept, so "bn" shows through
  // now, and this time the effective value does change.
  prefs_.RemoveManagedPref(kString);
  EXPECT_EQ("bn", prefs_.GetString(kString));
  EXPECT_TRUE(prefs_.FindPreference(kString)->IsUserControlled());
  EXPECT_EQ(std::vector<std::string>{kString}, changes_.Take());

  // A mistyped managed value does not take control.
  base::test::ScopedLogCapture log;
  // An integer for a string preference is passed over when the effective value is looked up,
  // leaving the user's "bn" in control.
  prefs_.SetManagedPref(kString, base::Value(3));
  EXPECT_EQ("bn", prefs_.GetString(kString));
  EXPECT_FALSE(prefs_.IsManagedPreference(kString));
}

TEST_F(PrefServiceTest, RecommendedValuesSitBetweenUserAndDefault) {
  prefs_.SetRecommendedPref(kBool, base::Value(false));
  EXPECT_FALSE(prefs_.GetBoolean(kBool));
  EXPECT_TRUE(prefs_.FindPreference(kBool)->IsRecommended());
  EXPECT_TRUE(prefs_.FindPreference(kBool)->IsUserModifiable());
  // The user value equals the registered default, true, yet it still overrides the recommended
  // false: what counts is that a user value exists, not whether it differs from the default.
  prefs_.SetBoolean(kBool, true);
  EXPECT_TRUE(prefs_.GetBoolean(kBool));
  EXPECT_EQ(base::Value(false),
            *prefs_.FindPreference(kBool)->GetRecommendedValue());
}

TEST_F(PrefServiceTest, WrongTypesAndUnknownNamesAreRefused) {
  base::test::ScopedLogCapture log;
  // The refused value leaves the preference as it was, here at its default 7.
  prefs_.SetUserPrefValue(kInt, base::Value("eight"));
  EXPECT_EQ(7, prefs_.GetInteger(kInt));
  EXPECT_TRUE(log.Contains("Trying to set pref welm.test.int"));
  prefs_.SetDouble(kDouble, 1.0);
  prefs_.SetUserPrefValue(kDouble,
                          base::Value(3));  // Stored as the double 3.0.
  EXPECT_TRUE(prefs_.GetUserPrefValue(kDouble)->is_double());
  EXPECT_EQ(nullptr, prefs_.FindPreference("welm.test.missing"));
  EXPECT_FALSE(prefs_.HasPrefPath("welm.test.missing"));

  // A second registration is logged and ignored, so the first default, 7, stays in force and not
  // 1.
  prefs_.registry()->RegisterIntegerPref(kInt, 1);
  EXPECT_TRUE(log.Contains("previously registered pref: welm.test.int"));
  EXPECT_EQ(7, prefs_.GetInteger(kInt));
}

TEST_F(PrefServiceTest, RegistrarCallbacksMayRemoveThemselves) {
  int calls = 0;
  registrar_.Add(kBool, base::BindRepeating(
                            [](PrefChangeRegistrar* registrar, int* calls) {
                              ++*calls;
                              // Removes the registration while its own callback is running, which
                              // the registrar has to survive.
                              registrar->Remove(kBool);
                            },
                            &registrar_, &calls));
  prefs_.SetBoolean(kBool, false);
  // Also a change of the effective value, so a registration that was still in place would bring
  // the count to 2.
  prefs_.SetBoolean(kBool, true);
  EXPECT_EQ(1, calls);
  EXPECT_FALSE(registrar_.IsObserved(kBool));
}

TEST_F(PrefServiceTest, DefaultChangesReachObserversOnlyWhenInControl) {
  changes_.Watch(&registrar_, kInt);
  prefs_.registry()->SetDefaultPrefValue(kInt, base::Value(70));
  EXPECT_EQ(70, prefs_.GetInteger(kInt));
  prefs_.SetInteger(kInt, 1);
  prefs_.registry()->SetDefaultPrefValue(kInt, base::Value(71));
  // The reports are for the default moving from 7 to 70 and for the user value 1. The move to 71
  // happens beneath that user value and is silent.
  EXPECT_EQ((std::vector<std::string>{kInt, kInt}), changes_.Take());
}

}  // namespace
