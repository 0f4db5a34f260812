/*
 * Watches a tab and offers to sign the browser in once the user has been through the account pages
 * and come to rest elsewhere. A finished navigation marks the tab, the end of loading starts a
 * settle timer, and the timer's check asks the account service who is signed in. The answer
 * becomes a salted key, which is compared with declined and already made offers before a bubble is
 * shown. Waiting separates these steps, so whether the profile can take an offer is asked again at
 * each one, and weak pointers drop callbacks that outlast the tab.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"

#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "crypto/random.h"
#include "crypto/sha2.h"

namespace {

constexpr size_t kOfferNameLimit = 40;
constexpr size_t kOfferEmailLimit = 64;
// Stored as hex, so the salt preference holds 32 characters.
constexpr size_t kSaltBytes = 16;

// Shared by the tabs and profiles of the process. It is not persisted, so an offer that was
// neither accepted nor declined can return in the next run.
std::set<std::string>& OfferedThisRun() {
  static base::NoDestructor<std::set<std::string>> offered;
  return *offered;
}

// For "/login", the paths "/login" and "/login/x" match and "/loginfoo" does not. The size test
// comes first so that the index stays in range.
bool PathIsOrIsUnder(std::string_view path, std::string_view prefix) {
  return path == prefix ||
         (path.size() > prefix.size() && base::StartsWith(path, prefix) &&
          path[prefix.size()] == '/');
}

}  // namespace

// The host must match exactly, so subdomains do not count. GURL lower-cases hosts, so
// accounts_host has to be lower case. An empty one matches nothing.
bool IsOmbrevanAccountsUrl(const GURL& url, std::string_view accounts_host) {
  return url.is_valid() && url.SchemeIs("https") && !accounts_host.empty() &&
         url.host() == accounts_host;
}

bool IsOmbrevanAccountsFlowUrl(const GURL& url,
                               std::string_view accounts_host) {
  if (!IsOmbrevanAccountsUrl(url, accounts_host)) {
    return false;
  }
  const std::string path = url.path();
  for (std::string_view flow :
       {"/login", "/registration", "/recovery", "/verification", "/error"}) {
    if (PathIsOrIsUnder(path, flow)) {
      return true;
    }
  }
  // The slash is part of the prefix: "/oauth/x" is in the flow, a bare "/oauth" is not.
  return base::StartsWith(path, "/oauth/");
}

std::string OfferKey(std::string_view salt, std::string_view identity_id) {
  std::string input(salt);
  // The separator keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
  // give the same key.
  input.push_back('\0');
  input.append(identity_id);
  const std::string digest = crypto::SHA256HashString(input);
  // Keys are stored and compared as exact text, so changing the case or format would make earlier
  // declines stop matching.
  return base::ToLowerASCII(base::HexEncode(digest.data(), digest.size()));
}

std::u16string OfferDisplayName(const WhoamiResult& result) {
  std::string name = SanitizeDisplayText(result.name, kOfferNameLimit);
  // Tested after sanitizing, so a name with nothing displayable in it also falls back to the
  // email.
  if (name.empty()) {
    name = SanitizeDisplayText(result.email, kOfferEmailLimit);
  }
  return base::UTF8ToUTF16(name);
}

// static
void OmbrevanWebOffer::MaybeCreateForWebContents(content::WebContents* tab) {
  Profile* profile = tab->GetBrowserContext();
  if (!profile || profile->IsOffTheRecord() ||
      !OmbrevanSignInServiceFactory::GetForProfile(profile)) {
    return;
  }
  CreateForWebContents(tab);
}

// static
void OmbrevanWebOffer::ClearOfferedThisRunForTesting() {
  OfferedThisRun().clear();
}

OmbrevanWebOffer::OmbrevanWebOffer(content::WebContents* tab)
    : content::WebContentsObserver(tab),
      content::WebContentsUserData<OmbrevanWebOffer>(*tab) {}

OmbrevanWebOffer::~OmbrevanWebOffer() = default;

void OmbrevanWebOffer::DidStartNavigation(
    content::NavigationHandle* navigation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Leaving for another document cancels a pending check. The mark stays, so the next end of
  // loading starts the timer again. Subframe and same-document navigations do not disturb it.
  if (navigation->IsInPrimaryMainFrame() && !navigation->IsSameDocument()) {
    settle_timer_.Stop();
  }
}

void OmbrevanWebOffer::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!navigation->IsInPrimaryMainFrame() || !navigation->HasCommitted() ||
      navigation->IsSameDocument()) {
    return;
  }
  const std::string& host = GetOmbrevanConfig().accounts_host;
  // Each hop is looked at, because a site that redirects to the account pages and straight back
  // commits on its own URL.
  for (const GURL& url : navigation->GetRedirectChain()) {
    if (IsOmbrevanAccountsUrl(url, host)) {
      touched_ = true;
      VLOG(1) << "welm_ombrevan offer: tab went through the account pages";
    }
  }
}

void OmbrevanWebOffer::DidStopLoading() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!touched_) {
    return;
  }
  // What the location bar shows, which a redirect in the flow may not have
  // reached yet.
  const content::NavigationEntry* entry =
      GetWebContents().GetController().GetLastCommittedEntry();
  // The mark is kept here, so the check still comes once the flow is left. Without an entry the
  // empty URL is not a flow page, and settling goes ahead.
  if (IsOmbrevanAccountsFlowUrl(entry ? entry->GetVirtualURL() : GURL(),
                                GetOmbrevanConfig().accounts_host)) {
    return;
  }
  VLOG(1) << "welm_ombrevan offer: settling";
  // Starting a running timer restarts its delay, so several stops in quick succession lead to one
  // check.
  settle_timer_.Start(FROM_HERE, kOmbrevanOfferSettleDelay,
                      base::BindOnce(&OmbrevanWebOffer::OnSettled,
                                     weak_ptr_factory_.GetWeakPtr()));
}

Profile* OmbrevanWebOffer::profile() {
  return GetWebContents().GetBrowserContext();
}

// Null means that no offer may be made: there is no service, the preference forbids it, or an
// account is signed in or signing in.
OmbrevanSignInService* OmbrevanWebOffer::OfferableService() {
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile());
  if (!service || !profile()->GetPrefs()->GetBoolean(kOmbrevanAllowedPref)) {
    return nullptr;
  }
  const OmbrevanAccountState state = service->auth()->state();
  return state == OmbrevanAccountState::kSignedOut ||
                 state == OmbrevanAccountState::kNeedsSignInAgain
             ? service
             : nullptr;
}

void OmbrevanWebOffer::OnSettled() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the early return, so a pass through the account pages is used up even when no
  // check follows.
  touched_ = false;
  if (busy_ || !OfferableService()) {
    VLOG(1) << "welm_ombrevan offer: no check (signed in, off or busy)";
    return;
  }
  VLOG(1) << "welm_ombrevan offer: whoami";
  // Set before the fetch, since OnWhoami clears it: if the answer came within the call, setting it
  // afterwards would block later checks.
  busy_ = true;
  FetchWhoami(profile(),
              GURL("https://" + GetOmbrevanConfig().accounts_host + "/"),
              base::BindOnce(&OmbrevanWebOffer::OnWhoami,
                             weak_ptr_factory_.GetWeakPtr()));
}

void OmbrevanWebOffer::OnWhoami(WhoamiResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  busy_ = false;
  VLOG(1) << "welm_ombrevan offer: whoami signed_in="
          << (result.signed_in ? 1 : 0);
  // The policy or the account state may have changed while the request was out.
  if (!result.signed_in || !OfferableService()) {
    return;
  }
  PrefService* prefs = profile()->GetPrefs();
  std::string salt = prefs->GetString(kOmbrevanSaltPref);
  // Created on first need and then kept. A new salt would change the key of every identity and so
  // forget the declines.
  if (salt.empty()) {
    salt = base::HexEncode(crypto::RandBytesAsVector(kSaltBytes));
    prefs->SetString(kOmbrevanSaltPref, salt);
  }
  std::string key = OfferKey(salt, result.identity_id);
  for (const base::Value& declined : prefs->GetList(kOmbrevanDeclinedPref)) {
    if (declined.is_string() && declined.GetString() == key) {
      VLOG(1) << "welm_ombrevan offer: declined before";
      return;
    }
  }
  if (OfferedThisRun().contains(key)) {
    VLOG(1) << "welm_ombrevan offer: already offered in this run";
    return;
  }
  VLOG(1) << "welm_ombrevan offer: showing";
  // The offer lives exactly as long as its tab, so a weak reference to it is
  // one to the tab.
  if (ShowOmbrevanOfferBubble(
          &GetWebContents(), OfferDisplayName(result),
          base::BindOnce(&OmbrevanWebOffer::OnAccepted,
                         weak_ptr_factory_.GetWeakPtr(), result.email),
          base::BindOnce(&OmbrevanWebOffer::OnDeclined,
                         weak_ptr_factory_.GetWeakPtr(), key))) {
    // Recorded when the bubble was really shown; if showing failed, a later visit can try again.
    // The decline callback has its own copy of the key, so moving it is fine.
    OfferedThisRun().insert(std::move(key));
  }
}

void OmbrevanWebOffer::OnAccepted(std::string email) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The bubble may have been open for a while, and a sign-in may have begun elsewhere meanwhile.
  OmbrevanSignInService* service = OfferableService();
  if (!service) {
    return;
  }
  // A silent attempt is made when whoami supplied an email to go with it; with an empty email, the
  // sign-in is not silent.
  service->auth()->StartSignIn(/*silent=*/!email.empty(), email);
}

void OmbrevanWebOffer::OnDeclined(std::string key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // OnWhoami looks for this key in later runs as well. The list holds the salted hash, not the
  // identity itself.
  ScopedListPrefUpdate(profile()->GetPrefs(), kOmbrevanDeclinedPref)
      ->Append(std::move(key));
}
