/*
 * Connects the settings page's script to the profile's OmbrevanSignInService. Only
 * "getOmbrevanAccount" allows script, and that in turn subscribes to the service, so a page gets
 * no events before it has asked once. The reply and the later events both come from
 * BuildAccountData and so have the same keys. Sign-in and sign-out send no reply; the page learns
 * of their effect through the change events. The service is looked up anew for each message and
 * may be null, which each user of it checks.
 */
#include "chrome/browser/ui/webui/settings/ombrevan_account_handler.h"

#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_ui.h"
#include "url/gurl.h"

namespace settings {

OmbrevanAccountHandler::OmbrevanAccountHandler(Profile* profile)
    : profile_(profile) {}

OmbrevanAccountHandler::~OmbrevanAccountHandler() = default;

// The callbacks can hold a plain pointer because the WebUI owns this handler as well as the
// callbacks registered with it.
void OmbrevanAccountHandler::RegisterMessages() {
  web_ui()->RegisterMessageCallback(
      "getOmbrevanAccount",
      base::BindRepeating(&OmbrevanAccountHandler::HandleGetOmbrevanAccount,
                          base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "ombrevanSignIn",
      base::BindRepeating(&OmbrevanAccountHandler::HandleOmbrevanSignIn,
                          base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "ombrevanSignOut",
      base::BindRepeating(&OmbrevanAccountHandler::HandleOmbrevanSignOut,
                          base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "ombrevanChangePhoto",
      base::BindRepeating(&OmbrevanAccountHandler::HandleOmbrevanChangePhoto,
                          base::Unretained(this)));
}

// Runs when script becomes allowed, on the first request and again after a reload. Without a
// service there is nothing to subscribe to, and the page still gets its replies.
void OmbrevanAccountHandler::OnJavascriptAllowed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OmbrevanSignInService* service = GetService();
  if (!service) {
    return;
  }
  changed_subscription_ = service->AddChangedCallback(base::BindRepeating(
      &OmbrevanAccountHandler::OnAccountChanged, base::Unretained(this)));
}

void OmbrevanAccountHandler::OnJavascriptDisallowed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Dropping the subscription unregisters the callback. FireWebUIListener may be called only while
  // script is allowed, so a change must not reach OnAccountChanged after this.
  changed_subscription_ = {};
}

void OmbrevanAccountHandler::HandleGetOmbrevanAccount(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a callback id there is no promise to settle.
  if (args.empty() || !args[0].is_string()) {
    LOG(WARNING) << "Welm settings: getOmbrevanAccount refused: no callback id";
    return;
  }
  // Has to come before the reply, since resolving a callback requires that script is allowed.
  AllowJavascript();
  ResolveJavascriptCallback(args[0], BuildAccountData());
}

void OmbrevanAccountHandler::HandleOmbrevanSignIn(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OmbrevanSignInService* service = GetService();
  // The service is tested first, so a null profile, for which there is none, is not dereferenced.
  // The preference is checked here too, because the message can arrive whatever the page shows.
  if (!service || !profile_->GetPrefs()->GetBoolean(kOmbrevanAllowedPref)) {
    return;
  }
  service->auth()->StartSignIn(/*silent=*/false, /*expected_email=*/"");
}

void OmbrevanAccountHandler::HandleOmbrevanSignOut(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OmbrevanSignInService* service = GetService();
  if (!service) {
    return;
  }
  // Only a boolean true counts: no argument or the string "true" signs out of this browser alone.
  // The allowed preference is not consulted, so an account can still be signed out after it is
  // turned off.
  const bool everywhere =
      !args.empty() && args[0].is_bool() && args[0].GetBool();
  service->auth()->SignOut(everywhere);
}

void OmbrevanAccountHandler::HandleOmbrevanChangePhoto(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OmbrevanSignInService* service = GetService();
  if (!service) {
    return;
  }
  const GURL url("https://" + service->auth()->config().accounts_host +
                 "/settings");
  // The host comes from the configuration, and one that does not form a valid URL opens no tab.
  if (!url.is_valid()) {
    return;
  }
  NavigateParams params(profile_, url, ui::PAGE_TRANSITION_LINK);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  Navigate(&params);
}

void OmbrevanAccountHandler::OnAccountChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  FireWebUIListener("ombrevan-account-changed", BuildAccountData());
}

OmbrevanSignInService* OmbrevanAccountHandler::GetService() {
  return OmbrevanSignInServiceFactory::GetForProfile(profile_);
}

base::Value::Dict OmbrevanAccountHandler::BuildAccountData() {
  base::Value::Dict data;
  data.Set("staging", GetOmbrevanConfig().staging);
  OmbrevanSignInService* service = GetService();
  if (!service) {
    // Sets the same keys as the normal path, so the page's script need not handle missing ones.
    data.Set("available", false);
    data.Set("state",
             OmbrevanAccountStateName(OmbrevanAccountState::kSignedOut));
    data.Set("name", "");
    data.Set("email", "");
    data.Set("photo", "");
    return data;
  }
  OmbrevanAuth* auth = service->auth();
  // A service can exist while the preference forbids the account, so "available" follows the
  // preference here.
  data.Set("available", profile_->GetPrefs()->GetBoolean(kOmbrevanAllowedPref));
  data.Set("state", OmbrevanAccountStateName(auth->state()));
  // There may be no account, for example when signed out; name and email are then empty strings.
  data.Set("name", auth->account() ? auth->account()->name : std::string());
  data.Set("email", auth->account() ? auth->account()->email : std::string());
  data.Set("photo", service->avatar()->DataUrl());
  return data;
}

}  // namespace settings
