/*
 * Prints what the profile's own account client already knows, then, if an issuer was given, probes
 * it with a second, short-lived client. The first part is synchronous; the probe answers later
 * through a callback that owns the client and carries the stream and `done`. Each path ends by
 * running `done` with its exit code, after its output is written. The caller must therefore keep
 * the stream alive until `done` has run.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_shell_command.h"

#include <iostream>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "chrome/common/terminal_text/terminal_text.h"

namespace {

using welm::EscapeForTerminal;

void PrintDiscovery(std::ostream& out, const OmbrevanDiscovery& discovery) {
  // All of it from the issuer's discovery document.
  auto url = [](const GURL& endpoint) {
    // possibly_invalid_spec also accepts an empty or malformed URL, so a document that lacks an
    // endpoint still prints a line for it.
    return EscapeForTerminal(endpoint.possibly_invalid_spec());
  };
  out << "ombrevan: discovery issuer " << EscapeForTerminal(discovery.issuer)
      << "\n"
      << "  authorization_endpoint " << url(discovery.authorization_endpoint)
      << "\n"
      << "  token_endpoint " << url(discovery.token_endpoint) << "\n"
      << "  userinfo_endpoint " << url(discovery.userinfo_endpoint) << "\n"
      << "  revocation_endpoint " << url(discovery.revocation_endpoint) << "\n"
      << "  end_session_endpoint " << url(discovery.end_session_endpoint)
      << "\n"
      << "  jwks_uri " << url(discovery.jwks_uri) << "\n";
}

// Ends the probe. It owns the client, which kept itself reachable until now only through this
// callback. The endpoints are printed before `auth` is moved away, because the discovery data
// belongs to the client, and `done` runs last so that the caller finds the output flushed.
void OnDiscovery(std::unique_ptr<OmbrevanAuth> auth,
                 std::ostream* out,
                 base::OnceCallback<void(int)> done,
                 bool available) {
  if (available) {
    PrintDiscovery(*out, *auth->discovery());
  } else {
    *out << "ombrevan: discovery failed\n";
  }
  out->flush();
  // The client is still unwinding the reply that ran this.
  base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE,
                                                             std::move(auth));
  std::move(done).Run(available ? 0 : 1);
}

}  // namespace

void RunOmbrevanCommand(const base::CommandLine& command_line,
                        Profile* profile,
                        std::ostream& out,
                        base::OnceCallback<void(int)> done) {
  // The preference is looked up before the factory is asked, so a null profile, or one that never
  // registered it, ends with code 2 and no service is built for it. For a supported profile the
  // lookup creates the service if there is none yet.
  OmbrevanSignInService* service =
      profile && profile->GetPrefs()->FindPreference(kOmbrevanAllowedPref)
          ? OmbrevanSignInServiceFactory::GetForProfile(profile)
          : nullptr;
  if (!service) {
    out << "ombrevan: account not available in this profile\n";
    std::move(done).Run(2);
    return;
  }
  OmbrevanAuth* auth = service->auth();
  out << "ombrevan: sign-in "
      << (profile->GetPrefs()->GetBoolean(kOmbrevanAllowedPref) ? "allowed"
                                                                : "not allowed")
      << "\n";
  out << "ombrevan: state " << OmbrevanAccountStateName(auth->state()) << "\n";
  // Absent when no account is stored. Name and email come from the account service, hence the
  // escaping.
  if (auth->account()) {
    out << "ombrevan: account " << EscapeForTerminal(auth->account()->name)
        << " <" << EscapeForTerminal(auth->account()->email) << ">\n";
  }
  out << "ombrevan: issuer " << auth->config().issuer << "\n";

  // Without the switch the command is done and touches no network for discovery.
  if (!command_line.HasSwitch(kOmbrevanShellIssuerSwitch)) {
    std::move(done).Run(0);
    return;
  }
  const GURL issuer(
      command_line.GetSwitchValueASCII(kOmbrevanShellIssuerSwitch));
  if (!IsAcceptableIssuerUrl(issuer)) {
    out << "ombrevan: refused issuer (https with the path \"/\", or http on a "
           "loopback address)\n";
    std::move(done).Run(2);
    return;
  }
  // A client of its own, so that the profile's discovery is left alone.
  auto probe = std::make_unique<OmbrevanAuth>(
      OmbrevanConfig::WithIssuer(false, issuer), profile->GetPrefs(),
      g_browser_process->shared_url_loader_factory(),
      base::DoNothingAs<void(const GURL&)>());
  // The call needs a pointer of its own: `probe` is moved into the callback that is an argument of
  // the same call. From there the client lives until OnDiscovery hands it to DeleteSoon.
  OmbrevanAuth* raw = probe.get();
  raw->EnsureDiscovery(
      base::BindOnce(&OnDiscovery, std::move(probe), &out, std::move(done)));
}

void RunOmbrevanCommand(const base::CommandLine& command_line,
                        Profile* profile,
                        base::OnceCallback<void(int)> done) {
  RunOmbrevanCommand(command_line, profile, std::cout, std::move(done));
}
