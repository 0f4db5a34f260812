// The Ombrevan account service's settings for one environment, and the
// profile preferences of the account feature. Plain values; any sequence.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_CONFIG_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_CONFIG_H_

#include <string>

#include "url/gurl.h"

class PrefRegistrySimple;

// Preferences of the account feature, all per profile.
inline constexpr char kOmbrevanTokensPref[] = "welm.ombrevan.tokens";
inline constexpr char kOmbrevanAccountPref[] = "welm.ombrevan.account";
inline constexpr char kOmbrevanDeclinedPref[] = "welm.ombrevan.declined";
inline constexpr char kOmbrevanSaltPref[] = "welm.ombrevan.salt";
inline constexpr char kOmbrevanAllowedPref[] = "welm.ombrevan.allowed";

// Replaces the issuer of the process-wide configuration (an https URL, or http
// on a loopback address for local test servers).
inline constexpr char kOmbrevanIssuerSwitch[] = "welm-ombrevan-issuer";

// The account service's pages are https; a plain-http issuer is accepted only
// on a loopback address (127.0.0.1 or ::1), so that a local test service can
// stand in.
bool IsAcceptableIssuerUrl(const GURL& url);

struct OmbrevanConfig {
  // Production (false) or staging (true).
  static OmbrevanConfig ForEnvironment(bool staging);

  // The configuration for `staging` with `issuer` in place of the
  // environment's own; an unacceptable issuer leaves the default.
  static OmbrevanConfig WithIssuer(bool staging, const GURL& issuer);

  // Scheme, host (and port) and the path "/".
  GURL issuer;
  // Public OAuth client identifier (a lower-case UUID).
  std::string client_id;
  // Host of the account service's web pages.
  std::string accounts_host;
  bool staging = false;
};

// The process-wide production configuration shared by every profile, built on
// first use; the switch kOmbrevanIssuerSwitch replaces its issuer. UI thread.
const OmbrevanConfig& GetOmbrevanConfig();

void RegisterOmbrevanProfilePrefs(PrefRegistrySimple* registry);

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_CONFIG_H_
