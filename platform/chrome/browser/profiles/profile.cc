/*
 * Implements both kinds of profile in one class, told apart by original_. A regular profile has it
 * null and owns its preferences and, once asked for, its off-the-record profile; that one points
 * back through original_ and forwards GetPrefs to it.
 */
#include "chrome/browser/profiles/profile.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

Profile::Profile(const base::FilePath& path,
                 std::unique_ptr<PrefService> prefs,
                 scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : path_(path),
      prefs_(std::move(prefs)),
      url_loader_factory_(std::move(url_loader_factory)) {}

// prefs_ stays null here, so code must go through GetPrefs() rather than the member. The loader
// factory is shared with the original.
Profile::Profile(Profile* original)
    : path_(original->GetPath()),
      url_loader_factory_(original->url_loader_factory_),
      original_(original) {}

Profile::~Profile() {
  // The off-the-record profile holds a raw pointer to this one, so it has to go while this one is
  // still whole.
  otr_profile_.reset();
  // What other layers attached may still use the profile's own members.
  ClearAllUserData();
}

PrefService* Profile::GetPrefs() {
  return original_ ? original_->GetPrefs() : prefs_.get();
}

const PrefService* Profile::GetPrefs() const {
  return original_ ? original_->GetPrefs() : prefs_.get();
}

scoped_refptr<network::SharedURLLoaderFactory> Profile::GetURLLoaderFactory()
    const {
  return url_loader_factory_;
}

Profile* Profile::GetPrimaryOTRProfile(bool create_if_needed) {
  if (original_) {
    return this;
  }
  if (!otr_profile_ && create_if_needed) {
    // std::make_unique could not call this private constructor.
    otr_profile_ = std::unique_ptr<Profile>(new Profile(this));
  }
  return otr_profile_.get();
}

Profile* Profile::GetOriginalProfile() {
  return original_ ? original_ : this;
}

bool Profile::IsOffTheRecord() const {
  return original_ != nullptr;
}
