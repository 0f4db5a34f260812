// Stand-in for the platform's profile: one user's browser state (its directory and preferences).
#ifndef CHROME_BROWSER_PROFILES_PROFILE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

class PrefService;

class Profile {
 public:
  // A regular profile over `prefs`, stored in `path`.
  Profile(const base::FilePath& path,
          std::unique_ptr<PrefService> prefs,
          scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  virtual ~Profile();

  const base::FilePath& GetPath() const { return path_; }
  PrefService* GetPrefs() { return prefs_.get(); }
  const PrefService* GetPrefs() const { return prefs_.get(); }
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() const {
    return url_loader_factory_;
  }

  // The stand-in's profiles are regular; tests stand in incognito and guest
  // profiles with subclasses.
  virtual bool IsOffTheRecord() const { return false; }
  virtual bool IsGuestSession() const { return false; }

 private:
  const base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_H_
