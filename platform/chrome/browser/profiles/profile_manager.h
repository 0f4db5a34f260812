// Stand-in for the platform's ProfileManager: knows the profiles loaded in the
// browser. The platform reaches it through
// g_browser_process->profile_manager(); the stand-in's browser process has no
// such slot, so the live manager is reached through ProfileManager::Get(). UI
// thread only.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_

#include <vector>

#include "base/sequence_checker.h"

class Profile;

class ProfileManager {
 public:
  // The manager becomes the live one until it is destroyed.
  ProfileManager();
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;
  ~ProfileManager();

  // Null before start-up and after shutdown.
  static ProfileManager* Get();

  // The manager does not own the profiles; a profile is removed before it is
  // destroyed.
  void AddProfile(Profile* profile);
  void RemoveProfile(Profile* profile);
  std::vector<Profile*> GetLoadedProfiles() const;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::vector<Profile*> profiles_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
