// Stand-in for the platform's blink::WebDocumentLoader: the loader of a
// document that is about to commit in a frame, as far as its URL.
#ifndef THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_DOCUMENT_LOADER_H_
#define THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_DOCUMENT_LOADER_H_

#include "url/gurl.h"

namespace blink {

class WebDocumentLoader {
 public:
  explicit WebDocumentLoader(const GURL& url) : url_(url) {}
  WebDocumentLoader(const WebDocumentLoader&) = delete;
  WebDocumentLoader& operator=(const WebDocumentLoader&) = delete;

  const GURL& GetUrl() const { return url_; }

 private:
  const GURL url_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_DOCUMENT_LOADER_H_
