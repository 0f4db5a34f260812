/*
 * Ties the account client, its picture and the allowed preference together for one profile.
 * Changes come in from the client's callback and from the preference; both refresh the picture and
 * then tell the subscribers. The picture arrives later by a callback of its own, is copied into
 * the profile's attributes entry and causes another notification. Construction must end by
 * applying the current preference, and Shutdown cuts the incoming paths while the client itself
 * stays alive.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_token_encryptor.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

OmbrevanSignInService::OmbrevanSignInService(Profile* profile)
    : profile_(profile) {
  // The browser process's factory carries none of the profile's cookies.
  auth_ = std::make_unique<OmbrevanAuth>(
      GetOmbrevanConfig(), profile_->GetPrefs(),
      g_browser_process->shared_url_loader_factory(),
      base::BindRepeating(&OmbrevanSignInService::OpenUrl,
                          base::Unretained(this)));
  avatar_ = std::make_unique<OmbrevanAvatar>(
      g_browser_process->shared_url_loader_factory(), profile_->GetPath(),
      base::BindRepeating(&OmbrevanSignInService::OnPicture,
                          base::Unretained(this)));
  // Unretained is enough for the callbacks held by members, since they go away with the service.
  account_subscription_ = auth_->RegisterChangedCallback(base::BindRepeating(
      &OmbrevanSignInService::OnAccountChanged, base::Unretained(this)));
  UpdatePicture();
  NotifyChanged();
  // This request is held outside the service and can be answered after Shutdown, so it goes
  // through a weak pointer.
  os_crypt_async::OSCryptAsync::GetForProcess()->GetInstance(
      base::BindOnce(&OmbrevanSignInService::OnEncryptorReady,
                     weak_ptr_factory_.GetWeakPtr()));
  allowed_registrar_.Init(profile_->GetPrefs());
  allowed_registrar_.Add(
      kOmbrevanAllowedPref,
      base::BindRepeating(&OmbrevanSignInService::OnAllowedChanged,
                          base::Unretained(this)));
  // The registrar reports later changes only, so the value in force now is applied by hand. This
  // also drops an account that was stored before sign-in was disallowed.
  OnAllowedChanged();
}

OmbrevanSignInService::~OmbrevanSignInService() = default;

// After this, account changes, preference changes and a late encryptor no longer reach the
// service. It may be called twice.
void OmbrevanSignInService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  account_subscription_ = {};
  allowed_registrar_.RemoveAll();
  weak_ptr_factory_.InvalidateWeakPtrs();
}

base::CallbackListSubscription OmbrevanSignInService::AddChangedCallback(
    base::RepeatingClosure callback) {
  return changed_callbacks_.Add(std::move(callback));
}

void OmbrevanSignInService::OnAccountChanged() {
  UpdatePicture();
  NotifyChanged();
}

void OmbrevanSignInService::OnAllowedChanged() {
  // An account that is already signed out needs no drop. Allowing sign-in again also skips this
  // branch, so it restores nothing and only notifies.
  if (!profile_->GetPrefs()->GetBoolean(kOmbrevanAllowedPref) &&
      auth_->state() != OmbrevanAccountState::kSignedOut) {
    // A local drop only: the account service is not told.
    auth_->DropPendingAttempts();
    auth_->ClearTokens(false);
  }
  UpdatePicture();
  NotifyChanged();
}

void OmbrevanSignInService::OnEncryptorReady(
    scoped_refptr<os_crypt_async::Encryptor> encryptor) {
  auth_->SetEncryptor(
      std::make_unique<OmbrevanTokenEncryptor>(std::move(encryptor)));
}

void OmbrevanSignInService::OpenUrl(const GURL& url) {
  NavigateParams params(profile_, url, ui::PAGE_TRANSITION_AUTO_TOPLEVEL);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  params.window_action = NavigateParams::SHOW_WINDOW;
  Navigate(&params);
}

void OmbrevanSignInService::NotifyChanged() {
  changed_callbacks_.Notify();
}

// The picture needs all three: permission, a stored account and a state other than signed out.
// Failing one, nullopt withdraws the picture shown so far.
void OmbrevanSignInService::UpdatePicture() {
  if (profile_->GetPrefs()->GetBoolean(kOmbrevanAllowedPref) &&
      auth_->account() && auth_->state() != OmbrevanAccountState::kSignedOut) {
    avatar_->Update(auth_->account());
  } else {
    avatar_->Update(std::nullopt);
  }
}

// An image is stored before the flag that selects it is set, and on withdrawal the flag is cleared
// before the image goes, so the entry never selects a picture it lacks. The old flag is read
// before it is overwritten: observers are told here only when it flips, as from false to true for
// a first picture, not for a second one. Subscribers are told even without an entry.
void OmbrevanSignInService::OnPicture(const gfx::Image& image) {
  ProfileAttributesStorage* storage = ProfileAttributesStorage::Get();
  ProfileAttributesEntry* entry =
      storage ? storage->GetProfileAttributesWithPath(profile_->GetPath())
              : nullptr;
  if (entry) {
    constexpr char kUseAccountPicture[] = "use_gaia_picture";
    if (!image.IsEmpty()) {
      entry->SetGAIAPicture("welm-ombrevan", image);
      const bool was_used = entry->GetBool(kUseAccountPicture);
      if (entry->SetBool(kUseAccountPicture, true) && !was_used) {
        storage->NotifyOnProfileAvatarChanged(profile_->GetPath());
      }
    } else {
      const bool was_used = entry->GetBool(kUseAccountPicture);
      if (entry->SetBool(kUseAccountPicture, false) && was_used) {
        storage->NotifyOnProfileAvatarChanged(profile_->GetPath());
      }
      entry->SetGAIAPicture(std::string(), gfx::Image());
    }
  }
  NotifyChanged();
}
