// The per-profile owner of the Ombrevan account: the account client, wired to
// the profile's preferences, the browser's shared URL loader factory, a tab
// opener and (once the OS key store is reachable) the token encryptor. Follows
// "welm.ombrevan.allowed" and tells its subscribers of every change. Created
// by OmbrevanSignInServiceFactory; lives on the UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_avatar.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"

class Profile;

namespace os_crypt_async {
class Encryptor;
}

class OmbrevanSignInService : public KeyedService {
 public:
  explicit OmbrevanSignInService(Profile* profile);
  OmbrevanSignInService(const OmbrevanSignInService&) = delete;
  OmbrevanSignInService& operator=(const OmbrevanSignInService&) = delete;
  ~OmbrevanSignInService() override;

  // KeyedService:
  void Shutdown() override;

  OmbrevanAuth* auth() { return auth_.get(); }
  OmbrevanAvatar* avatar() { return avatar_.get(); }

  // `callback` runs on the UI thread after every change the account client
  // reports and every change of the allowed preference.
  base::CallbackListSubscription AddChangedCallback(
      base::RepeatingClosure callback);

 private:
  void OnAccountChanged();
  void OnAllowedChanged();
  void OnEncryptorReady(scoped_refptr<os_crypt_async::Encryptor> encryptor);
  void OpenUrl(const GURL& url);
  void NotifyChanged();

  // The account's picture follows the account while sign-in is allowed.
  void UpdatePicture();
  // Copies the picture into the profile's attributes entry.
  void OnPicture(const gfx::Image& image);

  const raw_ptr<Profile> profile_;
  std::unique_ptr<OmbrevanAuth> auth_;
  // Destroyed before the account client.
  std::unique_ptr<OmbrevanAvatar> avatar_;
  base::CallbackListSubscription account_subscription_;
  PrefChangeRegistrar allowed_registrar_;
  base::RepeatingClosureList changed_callbacks_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OmbrevanSignInService> weak_ptr_factory_{this};
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_H_
