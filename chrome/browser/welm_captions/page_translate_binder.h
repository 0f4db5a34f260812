// The frame binder of "welm.mojom.PageTranslateHost": binds a host for the
// main frame of a tab's primary page while it is active, as a service of the
// frame's current document (gone with the document). UI thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_BINDER_H_
#define CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_BINDER_H_

#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "welm/mojom/page_translate.mojom.h"

namespace content {
class RenderFrameHost;
}

namespace welm_captions {

// Drops `receiver` (the renderer sees a disconnect) for a frame that is not
// the active main frame of its tab's primary page.
void BindPageTranslateHost(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver);

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_BINDER_H_
