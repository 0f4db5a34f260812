/*
 * Answers a renderer frame's questions about cosmetic filters. A query by document URL must pass a
 * scheme check and, while the frame host exists, a check of the ads setting; otherwise it gets an
 * empty dictionary at once. What remains goes to the ad-block service. A query by classes and ids
 * goes straight to the service, and its list is turned into strings for the reply.
 */
#include "chrome/browser/welm_adblock/welm_adblock_cosmetic_host.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

void ReplyWithStrings(
    mojom::CosmeticResources::HiddenClassIdSelectorsCallback callback,
    base::Value::List selectors) {
  std::move(callback).Run(StringElements(selectors));
}

}  // namespace

std::vector<std::string> StringElements(const base::Value::List& list) {
  std::vector<std::string> strings;
  for (const base::Value& value : list) {
    if (value.is_string()) {
      strings.push_back(value.GetString());
    }
  }
  return strings;
}

CosmeticResourcesImpl::CosmeticResourcesImpl(
    const content::GlobalRenderFrameHostId& frame_id,
    WelmAdblockService* service)
    : frame_id_(frame_id), service_(service) {}

CosmeticResourcesImpl::~CosmeticResourcesImpl() = default;

void CosmeticResourcesImpl::UrlCosmeticResources(
    const std::string& url,
    UrlCosmeticResourcesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL document_url(url);
  if (!document_url.is_valid() || !document_url.SchemeIsHTTPOrHTTPS()) {
    // Every path has to run or hand on the callback, because mojo does not allow a reply callback
    // to be dropped while its pipe is open.
    std::move(callback).Run(base::Value::Dict());
    return;
  }
  // A frame host that is gone gets no site check: the engine answers.
  if (content::RenderFrameHost* frame =
          content::RenderFrameHost::FromID(frame_id_)) {
    // In a subframe the outermost main frame's site decides. A main frame is judged by the URL it
    // asks about, since its last committed origin may still be that of the previous page: going
    // from an allowed site to a blocked one would otherwise return no filters.
    const url::Origin deciding_origin =
        frame->GetParentOrOuterDocument()
            ? frame->GetOutermostMainFrame()->GetLastCommittedOrigin()
            : url::Origin::Create(document_url);
    const HostContentSettingsMap* map =
        frame->GetBrowserContext()
            ? HostContentSettingsMapFactory::GetForProfile(
                  frame->GetBrowserContext())
            : nullptr;
    if (IsAdsAllowedForUrl(map, deciding_origin)) {
      std::move(callback).Run(base::Value::Dict());
      return;
    }
  }
  service_->UrlCosmeticResources(document_url, std::move(callback));
}

void CosmeticResourcesImpl::HiddenClassIdSelectors(
    const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions,
    HiddenClassIdSelectorsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  service_->HiddenClassIdSelectors(
      classes, ids, exceptions,
      base::BindOnce(&ReplyWithStrings, std::move(callback)));
}

void BindCosmeticResources(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<mojom::CosmeticResources> receiver) {
  // The host keeps the service as a bare pointer, so the service must outlive the pipe.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<CosmeticResourcesImpl>(
          frame_host->GetGlobalId(), WelmAdblockService::GetInstance()),
      std::move(receiver));
}

}  // namespace welm_adblock
