// Stand-in for the platform's TestingPrefServiceSimple: a PrefService over
// in-memory stores whose managed, user and recommended values tests set
// directly.
#ifndef COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
#define COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_

#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"

// A preference service for tests with a separate way in to its managed, user and recommended
// values. Each setter changes one store and leaves the other two as they are.
class TestingPrefServiceSimple : public PrefService {
 public:
  TestingPrefServiceSimple();
  TestingPrefServiceSimple(const TestingPrefServiceSimple&) = delete;
  TestingPrefServiceSimple& operator=(const TestingPrefServiceSimple&) = delete;
  ~TestingPrefServiceSimple();

  // Not an ownership transfer: the pointer is good for as long as the registry is referenced,
  // which this service does for its whole life.
  PrefRegistrySimple* registry() { return registry_.get(); }

  void SetManagedPref(std::string_view path, base::Value value);
  // Points into the managed store, or is null if it has no such value; don't keep it across
  // changes to that key.
  const base::Value* GetManagedPref(std::string_view path) const;
  void RemoveManagedPref(std::string_view path);
  void SetUserPref(std::string_view path, base::Value value);
  const base::Value* GetUserPref(std::string_view path) const;
  void RemoveUserPref(std::string_view path);
  void SetRecommendedPref(std::string_view path, base::Value value);
  void RemoveRecommendedPref(std::string_view path);

 private:
  // Takes the stores as managed, user, recommended; all three have the same type, so the compiler
  // won't catch a swap.
  TestingPrefServiceSimple(scoped_refptr<PrefRegistrySimple> registry,
                           scoped_refptr<TestingPrefStore> managed,
                           scoped_refptr<TestingPrefStore> user,
                           scoped_refptr<TestingPrefStore> recommended);

  // Shared with the PrefService base and fixed for the life of the object.
  const scoped_refptr<PrefRegistrySimple> registry_;
  const scoped_refptr<TestingPrefStore> managed_prefs_;
  const scoped_refptr<TestingPrefStore> user_prefs_;
  const scoped_refptr<TestingPrefStore> recommended_prefs_;
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
