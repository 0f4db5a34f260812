/*
 * Sends one GET with the profile's cookies to the account service and reduces whatever comes back
 * to a WhoamiResult. FetchWhoami turns away unsuitable input with a posted empty result; otherwise
 * it starts a loader that is owned by its own completion callback. OnWhoamiLoaded then checks the
 * status, body and final URL, and only a reply that passes goes on to ParseWhoamiReply. No state
 * is kept between calls, so several fetches can run side by side.
 */
#include "chrome/browser/welm_ombrevan/whoami_fetcher.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "net/base/isolation_info.h"
#include "net/cookies/site_for_cookies.h"
#include "net/http/http_request_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/origin.h"

namespace {

constexpr net::NetworkTrafficAnnotationTag kWhoamiTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("welm_ombrevan_whoami", R"(
      semantic {
        sender: "Welm Ombrevan sign-in offer"
        description: "Asks the Ombrevan account service which account is "
          "signed in on its web pages, to offer signing in to the browser."
        trigger: "A tab has been on the Ombrevan account pages and settled, "
          "while the browser is not signed in."
        data: "The profile's cookies for the account service."
        destination: OTHER
      }
      policy {
        cookies_allowed: YES
        setting: "The OmbrevanSignInAllowed policy turns it off."
      })");

// `loader` and `factory` are bound in to keep both alive until the reply. `body` is null when the
// download failed, which includes a body over the size limit.
void OnWhoamiLoaded(std::unique_ptr<network::SimpleURLLoader> loader,
                    scoped_refptr<network::SharedURLLoaderFactory> factory,
                    GURL url,
                    WhoamiCallback callback,
                    std::unique_ptr<std::string> body) {
  // This points into the loader, so every check that uses it has to come before the reset below.
  const network::mojom::URLResponseHead* head = loader->ResponseInfo();
  // A reply from anywhere else is not the account service's answer, even
  // from a loader that followed a redirect despite the request's mode.
  const bool ok = head && head->headers &&
                  head->headers->response_code() == 200 && body &&
                  loader->GetFinalURL() == url;
  loader.reset();
  std::move(callback).Run(ok ? ParseWhoamiReply(*body) : WhoamiResult());
}

}  // namespace

void FetchWhoami(Profile* profile,
                 const GURL& accounts_url,
                 WhoamiCallback callback) {
  // The refusal is posted rather than run here, so callers see the same order of events as with a
  // real request.
  if (!profile || profile->IsOffTheRecord() || !accounts_url.is_valid() ||
      !accounts_url.SchemeIs("https")) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), WhoamiResult()));
    return;
  }
  const url::Origin origin = url::Origin::Create(accounts_url);
  auto request = std::make_unique<network::ResourceRequest>();
  request->method = "GET";
  const GURL whoami_url = origin.GetURL().Resolve("/sessions/whoami");
  request->url = whoami_url;
  request->headers.SetHeader(net::HttpRequestHeaders::kAccept,
                             "application/json");
  request->credentials_mode = network::mojom::CredentialsMode::kInclude;
  // Site for cookies, initiator and isolation info all name the accounts origin, so the request
  // counts as first-party there and SameSite cookies go with it.
  request->site_for_cookies = net::SiteForCookies::FromOrigin(origin);
  request->request_initiator = origin;
  // A redirect fails the request instead of being followed.
  request->redirect_mode = network::mojom::RedirectMode::kError;
  // `trusted_params` is optional and has to be created before the isolation info can be set in it.
  request->trusted_params.emplace();
  request->trusted_params->isolation_info = net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, origin, origin,
      request->site_for_cookies);

  scoped_refptr<network::SharedURLLoaderFactory> factory =
      profile->GetURLLoaderFactory();
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request),
                                       kWhoamiTrafficAnnotation);
  loader->SetTimeoutDuration(kWhoamiTimeout);
  // Raw pointers are taken first because both owners are moved into the callback within the same
  // call that uses them.
  network::SimpleURLLoader* raw_loader = loader.get();
  network::SharedURLLoaderFactory* raw_factory = factory.get();
  // The reply owns the loader, which the timeout ends at the latest.
  raw_loader->DownloadToString(
      raw_factory,
      base::BindOnce(&OnWhoamiLoaded, std::move(loader), std::move(factory),
                     whoami_url, std::move(callback)),
      kWhoamiMaxBodySize);
}

WhoamiResult ParseWhoamiReply(std::string_view body) {
  // The download has this limit already; the check here covers direct callers too.
  if (body.size() > kWhoamiMaxBodySize) {
    return WhoamiResult();
  }
  // Yields nothing for malformed JSON, for a top level that is not an object, and for nesting
  // deeper than 200.
  std::optional<base::Value::Dict> reply =
      base::JSONReader::ReadDict(body, base::JSON_PARSE_RFC, 200);
  if (!reply) {
    return WhoamiResult();
  }
  // True only for a boolean false. A missing member, or one of another type such as "no", counts
  // as active.
  if (reply->FindBool("active") == false) {
    return WhoamiResult();
  }
  const base::Value::Dict* identity = reply->FindDict("identity");
  // A numeric id such as 7 is not a string and reads as missing.
  const std::string* id = identity ? identity->FindString("id") : nullptr;
  if (!id || id->empty()) {
    return WhoamiResult();
  }
  WhoamiResult result;
  result.signed_in = true;
  result.identity_id = *id;
  // From here on the result is signed in; missing traits only leave the name and e-mail empty.
  const base::Value::Dict* traits = identity->FindDict("traits");
  if (!traits) {
    return result;
  }
  std::string name;
  if (const std::string* text = traits->FindString("name")) {
    name = *text;
  } else if (const base::Value::Dict* parts = traits->FindDict("name")) {
    const std::string* first = parts->FindString("first");
    const std::string* last = parts->FindString("last");
    name = first ? *first : std::string();
    // The space is added only between two parts, so "" and "Lovelace" give "Lovelace".
    if (last && !last->empty()) {
      name += name.empty() ? *last : " " + *last;
    }
  }
  // Only the ends are trimmed: " Ada " and "L" join to " Ada  L" and become "Ada  L", with both
  // inner spaces kept.
  result.name = std::string(base::TrimWhitespaceASCII(name, base::TRIM_ALL));
  if (const std::string* email = traits->FindString("email")) {
    result.email = *email;
  }
  return result;
}
