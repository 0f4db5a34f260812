// Stand-in for the platform's content::Referrer: a navigation's referrer URL
// and the policy it is sent under.
#ifndef CONTENT_PUBLIC_COMMON_REFERRER_H_
#define CONTENT_PUBLIC_COMMON_REFERRER_H_

#include "services/network/public/mojom/referrer_policy.mojom-shared.h"
#include "url/gurl.h"

namespace content {

struct Referrer {
  Referrer() = default;
  Referrer(const GURL& url, network::mojom::ReferrerPolicy policy)
      : url(url), policy(policy) {}

  GURL url;
  network::mojom::ReferrerPolicy policy =
      network::mojom::ReferrerPolicy::kDefault;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_REFERRER_H_
