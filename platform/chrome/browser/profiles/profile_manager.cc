/*
 * Keeps borrowed profile pointers in the order they were added, behind one global pointer that the
 * constructor sets and the destructor clears. Only one manager may be alive at a time.
 */
#include "chrome/browser/profiles/profile_manager.h"

#include <algorithm>

#include "base/check.h"

namespace {
ProfileManager* g_profile_manager = nullptr;
}  // namespace

ProfileManager::ProfileManager() {
  DCHECK(!g_profile_manager);
  g_profile_manager = this;
}

ProfileManager::~ProfileManager() {
  g_profile_manager = nullptr;
}

// static
ProfileManager* ProfileManager::Get() {
  return g_profile_manager;
}

void ProfileManager::AddProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A profile already listed is skipped, so GetLoadedProfiles reports it once.
  if (std::find(profiles_.begin(), profiles_.end(), profile) == profiles_.end())
    profiles_.push_back(profile);
}

void ProfileManager::RemoveProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase(profiles_, profile);
}

std::vector<Profile*> ProfileManager::GetLoadedProfiles() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The caller gets a copy, so profiles may be added or removed while it is being looped over.
  return profiles_;
}
