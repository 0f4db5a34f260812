// The settings page's message handler for the Ombrevan account section: answers
// the page's request for the account's data, starts sign-in and sign-out, opens
// the account service's page where the picture is changed, and, while the page
// may receive events, pushes "ombrevan-account-changed" on every change the
// profile's sign-in service reports. Owned by the settings page's WebUI, one
// per page; the profile is not owned. UI thread.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_OMBREVAN_ACCOUNT_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_OMBREVAN_ACCOUNT_HANDLER_H_

#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "content/public/browser/web_ui_message_handler.h"

class OmbrevanSignInService;
class Profile;

namespace settings {

class OmbrevanAccountHandler : public content::WebUIMessageHandler {
 public:
  explicit OmbrevanAccountHandler(Profile* profile);
  OmbrevanAccountHandler(const OmbrevanAccountHandler&) = delete;
  OmbrevanAccountHandler& operator=(const OmbrevanAccountHandler&) = delete;
  ~OmbrevanAccountHandler() override;

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override;
  void OnJavascriptDisallowed() override;

 private:
  void HandleGetOmbrevanAccount(const base::Value::List& args);
  void HandleOmbrevanSignIn(const base::Value::List& args);
  void HandleOmbrevanSignOut(const base::Value::List& args);
  void HandleOmbrevanChangePhoto(const base::Value::List& args);

  void OnAccountChanged();

  // The profile's sign-in service, made if needed; null for a profile without
  // account support.
  OmbrevanSignInService* GetService();
  base::Value::Dict BuildAccountData();

  const raw_ptr<Profile> profile_;
  // Held only while the page may receive events.
  base::CallbackListSubscription changed_subscription_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_OMBREVAN_ACCOUNT_HANDLER_H_
