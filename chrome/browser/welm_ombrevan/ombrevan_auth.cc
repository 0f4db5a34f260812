/*
 * Keeps one account signed in through OpenID Connect and hands out its access tokens. A sign-in
 * opens an authorization URL, and its redirect starts a chain of requests (token, key set, user
 * info) that ends in CommitSignIn or in a return to the earlier state. Requests go through Fetch,
 * whose callbacks hold weak pointers, so ClearTokens can cancel everything under way at once.
 * Callers wanting an access token are queued and answered together, after a refresh if expiry is
 * near. The account is stored as plain preferences and the tokens only encrypted, so stored tokens
 * become usable once SetEncryptor has been called.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/prefs/pref_service.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/origin.h"

namespace {

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("welm_ombrevan_account", R"(
      semantic {
        sender: "Welm Ombrevan account"
        description: "Signs the user in to the Ombrevan account service "
          "(OpenID Connect discovery, token, key-set, user-info and "
          "revocation requests)."
        trigger: "The user signs in or out, or an access token is refreshed."
        data: "OAuth authorization code, PKCE verifier, refresh token, "
          "access token, client identifier."
        destination: OTHER
      }
      policy {
        cookies_allowed: NO
        setting: "Sign-in can be switched off by the OmbrevanSignInAllowed "
          "policy."
      })");

// Has no leading slash, so it resolves below the issuer's path: an issuer path of "/a/" gives
// "/a/.well-known/openid-configuration", while "/a" would lose its last segment.
constexpr char kDiscoveryPath[] = ".well-known/openid-configuration";
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
// Access tokens closer than this to their expiry are refreshed first.
constexpr base::TimeDelta kRefreshMargin = base::Seconds(60);

// Errors that mean the service needs the user to act. After a silent attempt they lead to a
// second, interactive one; see HandleRedirect.
constexpr std::array<std::string_view, 4> kSilentRetryErrors = {
    "login_required", "interaction_required", "consent_required",
    "account_selection_required"};

// Callers pass fixed texts, so no code, token or reply body ends up in the log.
void LogFailure(const char* text) {
  VLOG(1) << "welm_ombrevan: " << text;
}

// Absent or non-string entries become empty strings, and an empty picture becomes an invalid GURL.
OmbrevanAccount AccountFromDict(const base::Value::Dict& dict) {
  OmbrevanAccount account;
  auto read = [&dict](const char* key) {
    const std::string* value = dict.FindString(key);
    return value ? *value : std::string();
  };
  account.sub = read("sub");
  account.name = read("name");
  account.email = read("email");
  account.picture = GURL(read("picture"));
  return account;
}

}  // namespace

// One sign-in's progress from the token reply to the commit.
struct OmbrevanAuth::ExchangeChain {
  // Keeps the nonce that the ID token is checked against.
  PendingAttempt attempt;
  std::string expected_email;
  TokenResponse reply;
  // Subject of the verified ID token; the user info reply must name the same one.
  std::string subject;
  // Filled only after the ID token is verified, and moved into the object by CommitSignIn.
  OmbrevanTokens tokens;
};

OmbrevanAuth::OmbrevanAuth(
    OmbrevanConfig config,
    PrefService* prefs,
    scoped_refptr<network::SharedURLLoaderFactory> loader_factory,
    OpenUrlCallback open_url)
    : config_(std::move(config)),
      prefs_(prefs),
      loader_factory_(std::move(loader_factory)),
      open_url_(std::move(open_url)) {
  // Restores the account and state without notifying. The tokens themselves wait for SetEncryptor.
  LoadStoredAccount();
}

OmbrevanAuth::~OmbrevanAuth() = default;

base::CallbackListSubscription OmbrevanAuth::RegisterChangedCallback(
    base::RepeatingClosure callback) {
  return changed_callbacks_.Add(std::move(callback));
}

// Runs `callback` at once if discovery has already succeeded, otherwise when the shared fetch
// ends. Callers must therefore be ready for it to run before this returns.
void OmbrevanAuth::EnsureDiscovery(base::OnceCallback<void(bool)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (discovery_) {
    std::move(callback).Run(true);
    return;
  }
  discovery_waiters_.push_back(std::move(callback));
  // The first waiter starts the fetch and later ones join it. This relies on the list being empty
  // whenever no discovery fetch is running.
  if (discovery_waiters_.size() > 1) {
    return;
  }
  Fetch(config_.issuer.Resolve(kDiscoveryPath), std::nullopt, kMaxBodySize,
        base::BindOnce(&OmbrevanAuth::OnDiscoveryFetched,
                       weak_ptr_factory_.GetWeakPtr()));
}

void OmbrevanAuth::OnDiscoveryFetched(std::optional<std::string> body,
                                      int status) {
  if (status == 200 && body) {
    discovery_ = ParseDiscovery(*body, config_.issuer);
  }
  if (!discovery_) {
    LogFailure("discovery failed");
  }
  // The list is emptied before any waiter runs. After a failure a waiter may ask for discovery
  // again, and it has to be the first in the list for a new fetch to start; failure is not
  // remembered.
  std::vector<base::OnceCallback<void(bool)>> waiters =
      std::move(discovery_waiters_);
  discovery_waiters_.clear();
  const bool available = discovery_.has_value();
  for (auto& waiter : waiters) {
    std::move(waiter).Run(available);
  }
}

// Sends a POST if there is a body, otherwise a GET. The callback gets the body and HTTP status, or
// nullopt and 0 if the request could not be made. It does not run if ClearTokens or destruction
// comes first.
void OmbrevanAuth::Fetch(const GURL& url,
                         std::optional<std::string> body,
                         size_t max_body_size,
                         FetchCallback callback,
                         std::optional<std::string> bearer_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->method = body ? "POST" : "GET";
  // Keeps cookies out of the request, as the traffic annotation declares.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->headers.SetHeader("Accept", "application/json");
  if (!bearer_token && discovery_ && tokens_ &&
      url.spec() == discovery_->userinfo_endpoint.spec()) {
    bearer_token = tokens_->access;
  }
  if (bearer_token) {
    // A header cannot carry these; such a token fails its request instead.
    if (bearer_token->find_first_of(std::string_view("\0\r\n", 3)) !=
        std::string::npos) {
      // Reported through a posted task, so the callback does not run while the caller is still
      // inside Fetch.
      PostFetchFailure(std::move(callback));
      return;
    }
    request->headers.SetHeader("Authorization", "Bearer " + *bearer_token);
  }

  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kTrafficAnnotation);
  if (body) {
    loader->AttachStringForUpload(*body, kFormContentType);
  }
  loader->SetTimeoutDuration(kRequestTimeout);
  // Delivers the body of 4xx and 5xx replies too. Token errors such as "invalid_grant" arrive that
  // way, and OnRefreshReply must see them to tell a dead refresh token from a passing failure.
  loader->SetAllowHttpErrorResults(true);
  network::SimpleURLLoader* raw_loader = loader.get();
  // The entry owns the loader, so erasing it cancels the request. It is added before the loader
  // starts because both loader callbacks carry the iterator to their own entry.
  requests_in_flight_.push_front({std::move(loader), std::move(callback)});
  auto it = requests_in_flight_.begin();
  raw_loader->SetOnRedirectCallback(base::BindRepeating(
      &OmbrevanAuth::OnFetchRedirect, weak_ptr_factory_.GetWeakPtr(), it));
  raw_loader->DownloadToString(
      loader_factory_.get(),
      base::BindOnce(&OmbrevanAuth::OnFetchComplete,
                     weak_ptr_factory_.GetWeakPtr(), it),
      max_body_size);
}

void OmbrevanAuth::OnFetchRedirect(
    InFlightList::iterator it,
    const GURL& url_before_redirect,
    const net::RedirectInfo& redirect_info,
    const network::mojom::URLResponseHead& response_head,
    std::vector<std::string>* removed_headers) {
  // Another origin would be handed the code, the verifier or a token, or could
  // answer for the service with keys or an account of its own.
  if (url::Origin::Create(redirect_info.new_url)
          .IsSameOriginWith(url_before_redirect)) {
    return;
  }
  // The callback is taken out first because erasing the entry would destroy it.
  FetchCallback callback = std::move(it->callback);
  // Destroying the loader refuses the redirect before it is followed.
  requests_in_flight_.erase(it);
  PostFetchFailure(std::move(callback));
}

void OmbrevanAuth::PostFetchFailure(FetchCallback callback) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<OmbrevanAuth> self, FetchCallback callback) {
            // The weak pointer is a plain argument of the lambda, not a bound receiver, so the
            // task is not cancelled automatically and must check it. After ClearTokens the failure
            // is dropped silently.
            if (self) {
              std::move(callback).Run(std::nullopt, 0);
            }
          },
          weak_ptr_factory_.GetWeakPtr(), std::move(callback)));
}

void OmbrevanAuth::OnFetchComplete(InFlightList::iterator it,
                                   std::unique_ptr<std::string> body) {
  // Loader and callback are moved out and the entry erased before the callback runs, since that
  // may start another Fetch or clear the whole list. The local loader also keeps `head` valid.
  std::unique_ptr<network::SimpleURLLoader> loader = std::move(it->loader);
  FetchCallback callback = std::move(it->callback);
  requests_in_flight_.erase(it);
  const network::mojom::URLResponseHead* head = loader->ResponseInfo();
  // Stays 0 when no response headers arrived, so checks for 200 fail without a separate test for
  // network errors.
  const int status = head && head->headers ? head->headers->response_code() : 0;
  std::move(callback).Run(
      body ? std::optional<std::string>(std::move(*body)) : std::nullopt,
      status);
}

// Discards attempts whose redirect never came, then opens the authorization page once discovery is
// available. A non-empty `expected_email` makes OnUserInfo refuse any other account.
void OmbrevanAuth::StartSignIn(bool silent, const std::string& expected_email) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = base::Time::Now();
  std::erase_if(pending_attempts_, [now](const auto& entry) {
    return now - entry.second.created > kOmbrevanAttemptLifetime;
  });
  EnsureDiscovery(base::BindOnce(&OmbrevanAuth::ContinueSignIn,
                                 weak_ptr_factory_.GetWeakPtr(), silent,
                                 expected_email));
}

void OmbrevanAuth::ContinueSignIn(bool silent,
                                  std::string expected_email,
                                  bool available) {
  if (!available) {
    return;
  }
  PendingAttempt attempt = MakeAuthRequestParams(silent);
  attempt.expected_email = std::move(expected_email);
  const GURL url = BuildAuthorizationUrl(*discovery_, config_, attempt);
  // Copied because `attempt` is moved in the same call that uses the key. The service returns this
  // state in the redirect, which is how HandleRedirect finds the attempt.
  const std::string key = attempt.state;
  pending_attempts_.insert_or_assign(key, std::move(attempt));
  open_url_.Run(url);
}

// Returns true if the redirect belonged to a live attempt, even when it carried an error or no
// code. False means that the URL, its state or the attempt's age did not fit, and nothing was
// started.
bool OmbrevanAuth::HandleRedirect(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsOmbrevanRedirect(url)) {
    return false;
  }
  std::optional<std::string> state = GetQueryValue(url, "state");
  if (!state) {
    return false;
  }
  auto it = pending_attempts_.find(*state);
  if (it == pending_attempts_.end()) {
    return false;
  }
  // The attempt is removed before anything else is checked, so each state value works once and a
  // repeated redirect finds nothing.
  PendingAttempt attempt = std::move(it->second);
  pending_attempts_.erase(it);
  // StartSignIn purges old attempts only when another sign-in begins, so the age is checked here
  // as well.
  if (base::Time::Now() - attempt.created > kOmbrevanAttemptLifetime) {
    return false;
  }

  if (std::optional<std::string> error = GetQueryValue(url, "error")) {
    const bool retry_interactively =
        attempt.silent &&
        std::find(kSilentRetryErrors.begin(), kSilentRetryErrors.end(),
                  *error) != kSilentRetryErrors.end();
    if (retry_interactively) {
      // The retry is a new attempt made with silent set to false, so the same error coming back
      // cannot cause another retry.
      StartSignIn(false, attempt.expected_email);
    } else if (*error != "access_denied") {
      LogFailure("authorization error");
    }
    return true;
  }
  std::optional<std::string> code = GetQueryValue(url, "code");
  if (code && !code->empty()) {
    // Copied because ExchangeCode takes the attempt by move, and a reference into it could be read
    // after it was emptied.
    const std::string expected_email = attempt.expected_email;
    ExchangeCode(std::move(attempt), expected_email, *code);
  }
  return true;
}

void OmbrevanAuth::DropPendingAttempts() {
  pending_attempts_.clear();
}

void OmbrevanAuth::ExchangeCode(PendingAttempt attempt,
                                const std::string& expected_email,
                                const std::string& code) {
  // Holds because an attempt is created only after discovery succeeded, and the result is not
  // reset afterwards.
  DCHECK(discovery_);
  // With two exchanges at once, the second finds kSigningIn and leaves the saved state alone.
  // Otherwise a failure would return to kSigningIn and stay there.
  if (state_ != OmbrevanAccountState::kSigningIn) {
    state_before_exchange_ = state_;
    SetState(OmbrevanAccountState::kSigningIn);
  }
  auto chain = std::make_unique<ExchangeChain>();
  chain->expected_email = expected_email;
  // Built before the attempt, which holds the verifier, is moved into the chain.
  std::string body = MakeCodeExchangeBody(config_, code, attempt.code_verifier);
  chain->attempt = std::move(attempt);
  // The chain travels inside the callback, so cancelling the request also frees the codes and
  // tokens it holds.
  Fetch(discovery_->token_endpoint, std::move(body), kMaxBodySize,
        base::BindOnce(&OmbrevanAuth::OnTokenReply,
                       weak_ptr_factory_.GetWeakPtr(), std::move(chain)));
}

void OmbrevanAuth::OnTokenReply(std::unique_ptr<ExchangeChain> chain,
                                std::optional<std::string> body,
                                int status) {
  if (body) {
    chain->reply = ParseTokenResponse(*body);
  }
  // The status is not consulted, because the parsed error already covers refusals. A reply without
  // a refresh token or an ID token cannot complete a sign-in, even if its access token is good.
  if (!body || !chain->reply.error.empty() ||
      chain->reply.refresh_token.empty() || chain->reply.id_token.empty()) {
    LogFailure("code exchange failed");
    RestoreStateBeforeExchange();
    return;
  }
  Fetch(discovery_->jwks_uri, std::nullopt, kMaxKeySetSize,
        base::BindOnce(&OmbrevanAuth::OnKeySet, weak_ptr_factory_.GetWeakPtr(),
                       std::move(chain)));
}

void OmbrevanAuth::OnKeySet(std::unique_ptr<ExchangeChain> chain,
                            std::optional<std::string> body,
                            int status) {
  const base::Time now = base::Time::Now();
  std::optional<std::string> subject;
  if (status == 200 && body) {
    subject = VerifyIdToken(chain->reply.id_token, *body, config_,
                            chain->attempt.nonce, now);
  }
  if (!subject) {
    LogFailure("ID token refused");
    // The service has already issued this refresh token, so it is revoked instead of being left
    // valid but unused.
    RevokeRefreshToken(chain->reply.refresh_token);
    RestoreStateBeforeExchange();
    return;
  }
  chain->subject = std::move(*subject);
  chain->tokens.access = chain->reply.access_token;
  chain->tokens.refresh = chain->reply.refresh_token;
  chain->tokens.expiry = now + chain->reply.expires_in;
  // Copied because the chain is moved into the callback within the same call. Passing the token
  // explicitly matters: `tokens_` may be empty or belong to the previous account.
  const std::string access = chain->tokens.access;
  Fetch(discovery_->userinfo_endpoint, std::nullopt, kMaxBodySize,
        base::BindOnce(&OmbrevanAuth::OnUserInfo,
                       weak_ptr_factory_.GetWeakPtr(), std::move(chain)),
        access);
}

void OmbrevanAuth::OnUserInfo(std::unique_ptr<ExchangeChain> chain,
                              std::optional<std::string> body,
                              int status) {
  std::optional<OmbrevanAccount> account;
  if (status == 200 && body) {
    account = ParseUserInfo(*body);
  }
  // OpenID Connect requires the subject of the user info to match that of the ID token; without
  // this the profile of one user could be stored with the tokens of another.
  if (!account || account->sub != chain->subject) {
    LogFailure("userinfo failed");
    RevokeRefreshToken(chain->tokens.refresh);
    RestoreStateBeforeExchange();
    return;
  }
  // An empty expected address accepts any account; otherwise the comparison is exact, including
  // case.
  if (!chain->expected_email.empty() &&
      account->email != chain->expected_email) {
    LogFailure("account changed during sign-in");
    RevokeRefreshToken(chain->tokens.refresh);
    RestoreStateBeforeExchange();
    return;
  }
  CommitSignIn(std::move(*account), std::move(chain->tokens));
}

void OmbrevanAuth::CommitSignIn(OmbrevanAccount account,
                                OmbrevanTokens tokens) {
  // Replaces a previous sign-in. Its refresh token is revoked unless the service returned the same
  // one, which must stay valid.
  if (tokens_ && tokens_->refresh != tokens.refresh) {
    RevokeRefreshToken(tokens_->refresh);
  }
  if (refresh_in_flight_) {
    // The running refresh belongs to the old tokens. Raising the generation makes OnRefreshReply
    // ignore its answer, which could otherwise overwrite the new tokens or clear them on
    // "invalid_grant".
    ++refresh_generation_;
    refresh_in_flight_ = false;
  }
  account_ = std::move(account);
  tokens_ = std::move(tokens);
  SaveAccount();
  SaveTokens();
  // A parallel sign-in that fails later must not report the committed
  // account as signed out.
  state_before_exchange_ = OmbrevanAccountState::kSignedIn;
  if (state_ != OmbrevanAccountState::kSignedIn) {
    SetState(OmbrevanAccountState::kSignedIn);
  }
  // Callers that were waiting for the abandoned refresh are still queued and get the new token
  // here.
  ServeTokenRequests();
}

// Listeners are not notified if another exchange has already brought the state back.
void OmbrevanAuth::RestoreStateBeforeExchange() {
  if (state_ != state_before_exchange_) {
    SetState(state_before_exchange_);
  }
}

void OmbrevanAuth::LoadStoredAccount() {
  const base::Value::Dict& dict = prefs_->GetDict(kOmbrevanAccountPref);
  const std::string* sub = dict.FindString("sub");
  if (!sub || sub->empty()) {
    return;
  }
  // This state is kept without any tokens, so that the account to sign in to again can still be
  // shown.
  if (dict.FindBool("needs_sign_in_again").value_or(false)) {
    account_ = AccountFromDict(dict);
    state_ = OmbrevanAccountState::kNeedsSignInAgain;
  } else if (prefs_->GetString(kOmbrevanTokensPref).empty()) {
    // An account stored without tokens cannot be used, for example when the program ended before
    // an encryptor was set. It is forgotten and the state stays as it was initialized.
    prefs_->ClearPref(kOmbrevanAccountPref);
  } else {
    account_ = AccountFromDict(dict);
    state_ = OmbrevanAccountState::kSignedIn;
  }
  state_before_exchange_ = state_;
}

void OmbrevanAuth::SaveAccount() {
  if (!account_) {
    prefs_->ClearPref(kOmbrevanAccountPref);
    return;
  }
  base::Value::Dict dict;
  dict.Set("sub", account_->sub);
  dict.Set("name", account_->name);
  dict.Set("email", account_->email);
  dict.Set("picture", account_->picture.possibly_invalid_spec());
  // Reads `state_`, so ClearTokens has to set the new state before it saves the account.
  if (state_ == OmbrevanAccountState::kNeedsSignInAgain) {
    dict.Set("needs_sign_in_again", true);
  }
  prefs_->SetDict(kOmbrevanAccountPref, std::move(dict));
}

// Without an encryptor nothing is written and the tokens stay in memory; SetEncryptor calls this
// again.
void OmbrevanAuth::SaveTokens() {
  if (!tokens_ || !encryptor_) {
    return;
  }
  base::Value::Dict dict;
  dict.Set("access", tokens_->access);
  dict.Set("refresh", tokens_->refresh);
  // Stored as seconds since the Unix epoch: a token good for 3600 s received at 1700000000 is
  // saved as 1700003600. Zero stands for an unknown expiry.
  double expiry = tokens_->expiry.is_null()
                      ? 0.0
                      : tokens_->expiry.InSecondsFSinceUnixEpoch();
  // A saturated expiry gives an infinity, which a stored number cannot hold;
  // the largest double reads back as the same saturated time.
  if (std::isinf(expiry)) {
    expiry = expiry > 0 ? std::numeric_limits<double>::max() : 0.0;
  }
  dict.Set("expiry", expiry);
  std::string json;
  std::optional<std::string> encrypted;
  if (base::JSONWriter::Write(dict, &json)) {
    encrypted = encryptor_->EncryptString(json);
  }
  if (!encrypted) {
    LogFailure("could not encrypt tokens");
    return;
  }
  prefs_->SetString(kOmbrevanTokensPref, base::Base64Encode(*encrypted));
}

void OmbrevanAuth::LoadTokens() {
  // Tokens in memory are newer than the stored ones and must not be replaced by them.
  if (!encryptor_ || state_ != OmbrevanAccountState::kSignedIn || tokens_) {
    return;
  }
  std::optional<OmbrevanTokens> tokens;
  std::string encrypted;
  if (base::Base64Decode(prefs_->GetString(kOmbrevanTokensPref), &encrypted,
                         base::Base64DecodePolicy::kStrict)) {
    std::optional<std::string> json = encryptor_->DecryptString(encrypted);
    std::optional<base::Value::Dict> dict =
        json ? base::JSONReader::ReadDict(*json) : std::nullopt;
    const std::string* access = dict ? dict->FindString("access") : nullptr;
    const std::string* refresh = dict ? dict->FindString("refresh") : nullptr;
    const base::Value* expiry = dict ? dict->Find("expiry") : nullptr;
    // An empty access token is accepted, but the refresh token must be present. Whole numbers may
    // be read back from JSON as integers, so both number types are allowed.
    if (access && refresh && !refresh->empty() && expiry &&
        (expiry->is_int() || expiry->is_double())) {
      const double seconds = expiry->GetIfDouble().value_or(0);
      tokens.emplace();
      tokens->access = *access;
      tokens->refresh = *refresh;
      // Zero leaves the expiry null, which makes ServeTokenRequests refresh before it hands out
      // the token.
      if (seconds != 0) {
        tokens->expiry = base::Time::FromSecondsSinceUnixEpoch(seconds);
      }
    }
  }
  if (!tokens) {
    LogFailure("stored tokens unreadable");
    // Without a readable refresh token the account cannot continue, so it is signed out completely
    // and listeners are told.
    ClearTokens(false);
    return;
  }
  tokens_ = std::move(tokens);
}

void OmbrevanAuth::SetEncryptor(
    std::unique_ptr<OmbrevanTokenEncryptor> encryptor) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  encryptor_ = std::move(encryptor);
  // Tokens already in memory come from a sign-in that finished before the encryptor was set, and
  // are saved now. Otherwise the stored ones are loaded, and requests queued in the meantime are
  // served.
  if (tokens_) {
    SaveTokens();
  } else {
    LoadTokens();
  }
  ServeTokenRequests();
}

// The callback may run before this returns. It gets nullopt if no token can be had.
void OmbrevanAuth::RequestAccessToken(AccessTokenCallback callback) {
  token_requests_.push_back(std::move(callback));
  ServeTokenRequests();
}

// Decides what happens to the queue: leave it waiting, refuse it, refresh first or answer. It is
// called whenever one of these conditions may have changed.
void OmbrevanAuth::ServeTokenRequests() {
  if (token_requests_.empty() || refresh_in_flight_) {
    return;
  }
  // Includes kSigningIn, so requests made during an exchange are refused at once.
  if (state_ != OmbrevanAccountState::kSignedIn) {
    AnswerTokenRequests(std::nullopt);
    return;
  }
  // Signed in, but the stored tokens have not been read yet. The requests stay queued until
  // SetEncryptor serves them.
  if (!tokens_) {
    return;
  }
  // With 60 s left the token is refreshed; with 61 s left it is handed out as it is.
  if (tokens_->expiry.is_null() ||
      tokens_->expiry - base::Time::Now() <= kRefreshMargin) {
    StartRefresh();
    return;
  }
  AnswerTokenRequests(tokens_->access);
}

void OmbrevanAuth::StartRefresh() {
  // Set before discovery is requested, because that may call back at once. Until it is cleared,
  // new token requests only join the queue, so two refreshes never use the same refresh token side
  // by side.
  refresh_in_flight_ = true;
  EnsureDiscovery(base::BindOnce(&OmbrevanAuth::OnRefreshDiscovery,
                                 weak_ptr_factory_.GetWeakPtr()));
}

void OmbrevanAuth::OnRefreshDiscovery(bool available) {
  if (!available || !tokens_) {
    refresh_in_flight_ = false;
    AnswerTokenRequests(std::nullopt);
    return;
  }
  // The current generation is bound to the reply, so that a sign-in committed in the meantime can
  // disown it.
  Fetch(discovery_->token_endpoint, MakeRefreshBody(config_, tokens_->refresh),
        kMaxBodySize,
        base::BindOnce(&OmbrevanAuth::OnRefreshReply,
                       weak_ptr_factory_.GetWeakPtr(), refresh_generation_));
}

void OmbrevanAuth::OnRefreshReply(int generation,
                                  std::optional<std::string> body,
                                  int status) {
  // The flag is left alone here, since it may already belong to a newer refresh.
  if (generation != refresh_generation_) {
    return;
  }
  refresh_in_flight_ = false;
  TokenResponse reply;
  if (body) {
    reply = ParseTokenResponse(*body);
  } else {
    reply.error = "network";
  }
  // The only error that ends the session, as the service no longer accepts the refresh token.
  // Others, such as "network", keep the tokens so that a later request can try again.
  if (reply.error == "invalid_grant") {
    LogFailure("refresh token no longer valid");
    ClearTokens(true);
    return;
  }
  if (!reply.error.empty() || !tokens_) {
    LogFailure("refresh failed");
    AnswerTokenRequests(std::nullopt);
    return;
  }
  tokens_->access = reply.access_token;
  // The service may leave out the refresh token, in which case the old one remains in use.
  if (!reply.refresh_token.empty()) {
    tokens_->refresh = reply.refresh_token;
  }
  tokens_->expiry = base::Time::Now() + reply.expires_in;
  SaveTokens();
  // Answers directly instead of going through ServeTokenRequests, where a token with a lifetime of
  // 60 s or less would start refresh after refresh. The argument becomes a temporary copy, so a
  // callback that signs out does not invalidate it.
  AnswerTokenRequests(tokens_->access);
}

void OmbrevanAuth::AnswerTokenRequests(
    const std::optional<std::string>& token) {
  // The queue is detached first, so a callback that requests another token adds to a fresh list
  // instead of changing the one being walked.
  std::vector<AccessTokenCallback> requests = std::move(token_requests_);
  token_requests_.clear();
  for (AccessTokenCallback& request : requests) {
    std::move(request).Run(token);
  }
}

// Ends the session locally. With `keep_account` the account remains and is marked as needing a new
// sign-in; without it the account is forgotten too.
void OmbrevanAuth::ClearTokens(bool keep_account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Drops replies and posted failures still on their way, including running sign-in chains, so
  // none of them can bring tokens back after this.
  weak_ptr_factory_.InvalidateWeakPtrs();
  requests_in_flight_.clear();
  // Must go together with the requests. A waiter left behind without a running fetch would stop
  // EnsureDiscovery from ever starting another.
  discovery_waiters_.clear();
  refresh_in_flight_ = false;
  tokens_.reset();
  prefs_->ClearPref(kOmbrevanTokensPref);
  if (keep_account && account_) {
    // Assigned directly instead of through SetState, so listeners hear of the change only at the
    // end, when state, preferences and queue agree.
    state_ = OmbrevanAccountState::kNeedsSignInAgain;
    SaveAccount();
  } else {
    account_.reset();
    prefs_->ClearPref(kOmbrevanAccountPref);
    state_ = OmbrevanAccountState::kSignedOut;
  }
  state_before_exchange_ = state_;
  AnswerTokenRequests(std::nullopt);
  NotifyChanged();
}

void OmbrevanAuth::SignOut(bool everywhere) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Copied before ClearTokens destroys the tokens.
  const std::string refresh = tokens_ ? tokens_->refresh : std::string();
  ClearTokens(false);
  // Has to follow ClearTokens, which would cancel the revocation request and its wait for
  // discovery.
  RevokeRefreshToken(refresh);
  if (everywhere) {
    EnsureDiscovery(base::BindOnce(&OmbrevanAuth::OnEndSessionDiscovery,
                                   weak_ptr_factory_.GetWeakPtr()));
  }
}

void OmbrevanAuth::RevokeRefreshToken(const std::string& refresh_token) {
  if (refresh_token.empty()) {
    return;
  }
  EnsureDiscovery(base::BindOnce(&OmbrevanAuth::OnRevocationDiscovery,
                                 weak_ptr_factory_.GetWeakPtr(),
                                 refresh_token));
}

void OmbrevanAuth::OnRevocationDiscovery(std::string refresh_token,
                                         bool available) {
  if (!available) {
    return;
  }
  // The outcome is ignored: the token is already gone locally or was never kept, so there is
  // nothing to undo.
  Fetch(discovery_->revocation_endpoint,
        MakeRevocationBody(config_, refresh_token), kMaxBodySize,
        base::DoNothing());
}

void OmbrevanAuth::OnEndSessionDiscovery(bool available) {
  if (!available) {
    return;
  }
  const GURL& endpoint = discovery_->end_session_endpoint;
  // Keeps parameters the endpoint already has: "a=b" becomes "a=b&client_id=...", while an empty
  // query gets no leading "&".
  std::string query = endpoint.query();
  if (!query.empty()) {
    query.push_back('&');
  }
  query += "client_id=" + EscapeOmbrevanQueryText(config_.client_id, true);
  GURL::Replacements replacements;
  replacements.SetQueryStr(query);
  open_url_.Run(endpoint.ReplaceComponents(replacements));
}

void OmbrevanAuth::SetState(OmbrevanAccountState state) {
  state_ = state;
  NotifyChanged();
}

void OmbrevanAuth::NotifyChanged() {
  changed_callbacks_.Notify();
}
