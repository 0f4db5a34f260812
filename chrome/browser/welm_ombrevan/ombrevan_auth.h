// The account client of the Ombrevan account service: an OAuth 2.0 / OpenID
// Connect public client with PKCE. Discovers the service's endpoints, makes
// authorization requests and answers their redirects, exchanges codes and
// verifies ID tokens, keeps the account and its (encrypted) tokens in the
// profile's preferences, refreshes, revokes and signs out. One per profile,
// owned by the profile's OmbrevanSignInService; lives on the UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_H_

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_token_encryptor.h"
#include "url/gurl.h"

class PrefService;

namespace net {
struct RedirectInfo;
}  // namespace net

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
namespace mojom {
struct URLResponseHead;
}  // namespace mojom
}  // namespace network

class OmbrevanAuth {
 public:
  using OpenUrlCallback = base::RepeatingCallback<void(const GURL&)>;
  // The reply body (none on a network error, timeout or a body over the cap)
  // and the HTTP status (0 when no headers arrived).
  using FetchCallback =
      base::OnceCallback<void(std::optional<std::string> body, int status)>;
  using AccessTokenCallback =
      base::OnceCallback<void(std::optional<std::string> access_token)>;

  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(10);
  static constexpr size_t kMaxBodySize = 65536;
  static constexpr size_t kMaxKeySetSize = 1048576;

  // Reads the stored account at once; the tokens wait for SetEncryptor.
  OmbrevanAuth(OmbrevanConfig config,
               PrefService* prefs,
               scoped_refptr<network::SharedURLLoaderFactory> loader_factory,
               OpenUrlCallback open_url);
  OmbrevanAuth(const OmbrevanAuth&) = delete;
  OmbrevanAuth& operator=(const OmbrevanAuth&) = delete;
  ~OmbrevanAuth();

  const OmbrevanConfig& config() const { return config_; }
  const std::optional<OmbrevanDiscovery>& discovery() const {
    return discovery_;
  }
  OmbrevanAccountState state() const { return state_; }
  const std::optional<OmbrevanAccount>& account() const { return account_; }

  base::CallbackListSubscription RegisterChangedCallback(
      base::RepeatingClosure callback);

  // Runs `callback` once: true when the discovery is held, false when none
  // could be had.
  void EnsureDiscovery(base::OnceCallback<void(bool)> callback);

  // Sends one request: POST with a form body, GET without. `bearer_token`, when
  // given, is sent as the Authorization; otherwise a request to the user-info
  // endpoint carries the held access token. A redirect to another origin fails
  // the request (no body, status 0) before anything is sent there.
  void Fetch(const GURL& url,
             std::optional<std::string> body,
             size_t max_body_size,
             FetchCallback callback,
             std::optional<std::string> bearer_token = std::nullopt);

  // Sign-in.
  void StartSignIn(bool silent, const std::string& expected_email);
  bool HandleRedirect(const GURL& url);
  void DropPendingAttempts();
  size_t pending_attempt_count() const { return pending_attempts_.size(); }
  size_t requests_in_flight_count() const { return requests_in_flight_.size(); }

  // Tokens and sign-out.
  void SetEncryptor(std::unique_ptr<OmbrevanTokenEncryptor> encryptor);
  // Answers with the access token, refreshing it first when it is about to
  // expire; with no token unless signed in.
  void RequestAccessToken(AccessTokenCallback callback);
  void ServeTokenRequests();
  void ClearTokens(bool keep_account);
  void SignOut(bool everywhere);
  void RevokeRefreshToken(const std::string& refresh_token);

 private:
  struct ExchangeChain;
  struct InFlightRequest {
    std::unique_ptr<network::SimpleURLLoader> loader;
    FetchCallback callback;
  };
  using InFlightList = std::list<InFlightRequest>;

  void OnDiscoveryFetched(std::optional<std::string> body, int status);
  void OnFetchRedirect(InFlightList::iterator it,
                       const GURL& url_before_redirect,
                       const net::RedirectInfo& redirect_info,
                       const network::mojom::URLResponseHead& response_head,
                       std::vector<std::string>* removed_headers);
  // Fails a fetch as a failed request does, on a later task.
  void PostFetchFailure(FetchCallback callback);
  void OnFetchComplete(InFlightList::iterator it,
                       std::unique_ptr<std::string> body);

  void ContinueSignIn(bool silent, std::string expected_email, bool available);

  void ExchangeCode(PendingAttempt attempt,
                    const std::string& expected_email,
                    const std::string& code);
  void OnTokenReply(std::unique_ptr<ExchangeChain> chain,
                    std::optional<std::string> body,
                    int status);
  void OnKeySet(std::unique_ptr<ExchangeChain> chain,
                std::optional<std::string> body,
                int status);
  void OnUserInfo(std::unique_ptr<ExchangeChain> chain,
                  std::optional<std::string> body,
                  int status);
  void CommitSignIn(OmbrevanAccount account, OmbrevanTokens tokens);
  void RestoreStateBeforeExchange();

  void LoadStoredAccount();
  void SaveAccount();
  void SaveTokens();
  void LoadTokens();
  void StartRefresh();
  void OnRefreshDiscovery(bool available);
  void OnRefreshReply(int generation,
                      std::optional<std::string> body,
                      int status);
  void AnswerTokenRequests(const std::optional<std::string>& token);
  void OnRevocationDiscovery(std::string refresh_token, bool available);
  void OnEndSessionDiscovery(bool available);

  void SetState(OmbrevanAccountState state);
  void NotifyChanged();

  const OmbrevanConfig config_;
  const raw_ptr<PrefService> prefs_;
  const scoped_refptr<network::SharedURLLoaderFactory> loader_factory_;
  const OpenUrlCallback open_url_;

  std::optional<OmbrevanDiscovery> discovery_;
  std::vector<base::OnceCallback<void(bool)>> discovery_waiters_;
  InFlightList requests_in_flight_;

  std::map<std::string, PendingAttempt> pending_attempts_;

  OmbrevanAccountState state_ = OmbrevanAccountState::kSignedOut;
  OmbrevanAccountState state_before_exchange_ =
      OmbrevanAccountState::kSignedOut;
  std::optional<OmbrevanAccount> account_;
  std::optional<OmbrevanTokens> tokens_;
  std::unique_ptr<OmbrevanTokenEncryptor> encryptor_;
  std::vector<AccessTokenCallback> token_requests_;
  bool refresh_in_flight_ = false;
  int refresh_generation_ = 0;

  base::RepeatingClosureList changed_callbacks_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OmbrevanAuth> weak_ptr_factory_{this};
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_H_
