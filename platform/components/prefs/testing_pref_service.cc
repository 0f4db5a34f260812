/*
 * Builds a preference service over three in-memory stores and lets tests write to each directly.
 * The base class and this class hold references to the same stores, so a value set here is in the
 * store the service reads. Setters and removers pass straight through to the matching store.
 */
#include "components/prefs/testing_pref_service.h"

// Creates the registry and stores first, then delegates, because both the base class and the
// members need the same objects.
TestingPrefServiceSimple::TestingPrefServiceSimple()
    : TestingPrefServiceSimple(base::MakeRefCounted<PrefRegistrySimple>(),
                               base::MakeRefCounted<TestingPrefStore>(),
                               base::MakeRefCounted<TestingPrefStore>(),
                               base::MakeRefCounted<TestingPrefStore>()) {}

TestingPrefServiceSimple::TestingPrefServiceSimple(
    scoped_refptr<PrefRegistrySimple> registry,
    scoped_refptr<TestingPrefStore> managed,
    scoped_refptr<TestingPrefStore> user,
    scoped_refptr<TestingPrefStore> recommended)
    : PrefService(registry, user, managed, recommended),
      registry_(std::move(registry)),
      managed_prefs_(std::move(managed)),
      user_prefs_(std::move(user)),
      recommended_prefs_(std::move(recommended)) {}

TestingPrefServiceSimple::~TestingPrefServiceSimple() = default;

void TestingPrefServiceSimple::SetManagedPref(std::string_view path,
                                              base::Value value) {
  // 0 is DEFAULT_PREF_WRITE_FLAGS, an ordinary write.
  managed_prefs_->SetValue(std::string(path), std::move(value), 0);
}

const base::Value* TestingPrefServiceSimple::GetManagedPref(
    std::string_view path) const {
  const base::Value* value = nullptr;
  // Looks in the managed store alone, so null means no managed value even if another store has
  // one.
  return managed_prefs_->GetValue(path, &value) ? value : nullptr;
}

void TestingPrefServiceSimple::RemoveManagedPref(std::string_view path) {
  managed_prefs_->RemoveValue(path, 0);
}

void TestingPrefServiceSimple::SetUserPref(std::string_view path,
                                           base::Value value) {
  user_prefs_->SetValue(std::string(path), std::move(value), 0);
}

const base::Value* TestingPrefServiceSimple::GetUserPref(
    std::string_view path) const {
  const base::Value* value = nullptr;
  // Null when the user store has no value; a default is not consulted.
  return user_prefs_->GetValue(path, &value) ? value : nullptr;
}

void TestingPrefServiceSimple::RemoveUserPref(std::string_view path) {
  user_prefs_->RemoveValue(path, 0);
}

void TestingPrefServiceSimple::SetRecommendedPref(std::string_view path,
                                                  base::Value value) {
  recommended_prefs_->SetValue(std::string(path), std::move(value), 0);
}

void TestingPrefServiceSimple::RemoveRecommendedPref(std::string_view path) {
  recommended_prefs_->RemoveValue(path, 0);
}
