// Stand-in for the platform's profile: one user's browser state (its directory
// and preferences), the browser context other layers attach their data to, and
// its off-the-record profile.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/supports_user_data.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

class PrefService;

class Profile : public base::SupportsUserData {
 public:
  // A regular profile over `prefs`, stored in `path`.
  Profile(const base::FilePath& path,
          std::unique_ptr<PrefService> prefs,
          scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  // Destroys the off-the-record profile first, then the user data. The owner
  // destroys the keyed services of both before (the platform's profile does
  // it itself).
  ~Profile() override;

  const base::FilePath& GetPath() const { return path_; }
  // An off-the-record profile reads and writes its original's preferences:
  // the platform's in-memory overlay for incognito writes is not stood in for,
  // and nothing here writes an off-the-record profile's preferences.
  PrefService* GetPrefs();
  const PrefService* GetPrefs() const;
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() const;

  // The profile's incognito profile, made on first use when asked; it lives
  // as long as this profile. Null when not made and not asked to; an
  // off-the-record profile is its own.
  Profile* GetPrimaryOTRProfile(bool create_if_needed);
  bool HasPrimaryOTRProfile() const { return otr_profile_ != nullptr; }
  // This profile for a regular one; the regular one for an off-the-record one.
  Profile* GetOriginalProfile();

  // Tests stand in guest profiles, and incognito ones of their own, with
  // subclasses.
  virtual bool IsOffTheRecord() const;
  virtual bool IsGuestSession() const { return false; }

 private:
  // An off-the-record profile of `original`.
  explicit Profile(Profile* original);

  const base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const raw_ptr<Profile> original_ = nullptr;
  std::unique_ptr<Profile> otr_profile_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_H_
