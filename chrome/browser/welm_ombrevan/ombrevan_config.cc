/*
 * Supplies the account service's settings and registers the feature's preferences. A configuration
 * starts from one of two built-in environments, and an override can replace only its issuer, after
 * IsAcceptableIssuerUrl has checked it. GetOmbrevanConfig does this once from the command line and
 * then hands out the same object, so a switch added later has no effect.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"

#include "base/command_line.h"
#include "base/no_destructor.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"

namespace {

constexpr char kProductionIssuer[] = "https://auth.ombrevan.com/";
constexpr char kProductionClientId[] = "4f6c2a1e-8b3d-4c7a-9e15-2d0b7f3a6c91";
constexpr char kProductionAccountsHost[] = "accounts.ombrevan.com";

constexpr char kStagingIssuer[] = "https://auth.staging.ombrevan.com/";
constexpr char kStagingClientId[] = "b81e5d09-3c4f-4a2b-8d67-e1f9a0c4b352";
constexpr char kStagingAccountsHost[] = "accounts.staging.ombrevan.com";

bool IsLoopbackHost(const GURL& url) {
  // The brackets of an IPv6 host are removed, so "[::1]" compares as "::1". The name localhost
  // does not match, since only the two literal addresses count.
  const std::string host = url.HostNoBrackets();
  return host == "127.0.0.1" || host == "::1";
}

}  // namespace

bool IsAcceptableIssuerUrl(const GURL& url) {
  // GURL gives an https or http URL without a path the path "/", so a bare host passes here, while
  // a path such as "/login" fails.
  if (!url.is_valid() || !url.has_host() || url.has_username() ||
      url.has_password() || url.path() != "/" || url.has_query() ||
      url.has_ref()) {
    return false;
  }
  return url.SchemeIs("https") || (url.SchemeIs("http") && IsLoopbackHost(url));
}

// static
OmbrevanConfig OmbrevanConfig::ForEnvironment(bool staging) {
  OmbrevanConfig config;
  config.issuer = GURL(staging ? kStagingIssuer : kProductionIssuer);
  config.client_id = staging ? kStagingClientId : kProductionClientId;
  config.accounts_host =
      staging ? kStagingAccountsHost : kProductionAccountsHost;
  config.staging = staging;
  return config;
}

// static
OmbrevanConfig OmbrevanConfig::WithIssuer(bool staging, const GURL& issuer) {
  OmbrevanConfig config = ForEnvironment(staging);
  if (IsAcceptableIssuerUrl(issuer)) {
    config.issuer = issuer;
  }
  return config;
}

const OmbrevanConfig& GetOmbrevanConfig() {
  static const base::NoDestructor<OmbrevanConfig> config([] {
    // ForCurrentProcess needs an initialized command line; without one the production settings
    // apply.
    const base::CommandLine* command_line =
        base::CommandLine::InitializedForCurrentProcess()
            ? base::CommandLine::ForCurrentProcess()
            : nullptr;
    if (command_line && command_line->HasSwitch(kOmbrevanIssuerSwitch)) {
      // A switch value that is no acceptable issuer still gives the production settings, because
      // WithIssuer ignores it.
      return OmbrevanConfig::WithIssuer(
          false,
          GURL(command_line->GetSwitchValueASCII(kOmbrevanIssuerSwitch)));
    }
    return OmbrevanConfig::ForEnvironment(false);
  }());
  return *config;
}

void RegisterOmbrevanProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kOmbrevanTokensPref, std::string());
  registry->RegisterDictionaryPref(kOmbrevanAccountPref);
  registry->RegisterListPref(kOmbrevanDeclinedPref);
  registry->RegisterStringPref(kOmbrevanSaltPref, std::string());
  registry->RegisterBooleanPref(kOmbrevanAllowedPref, true);
}
