/*
 * Attaches translation hosts to the document shown in a frame and answers their questions about
 * that frame and its tab. A bind request passes the frame checks in BindPageTranslateHost, then
 * lands in a FrameDocument that is made on first use and stored as user data of the frame's
 * current document. Later requests for the same document find that object and add another host to
 * it. The hosts call back into it through a raw pointer, which holds because it owns them.
 */
#include "chrome/browser/welm_captions/page_translate_binder.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "chrome/browser/welm_captions/page_translate_host.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace welm_captions {

namespace {

// The hosts of one document of a frame, owned by that document.
class FrameDocument : public PageTranslationHost::Document,
                      public content::RenderFrameHost::DocumentData {
 public:
  static FrameDocument* GetOrCreate(content::RenderFrameHost* frame_host) {
    auto* document =
        static_cast<FrameDocument*>(frame_host->GetDocumentUserData(Key()));
    if (!document) {
      auto created = std::make_unique<FrameDocument>(frame_host);
      document = created.get();
      frame_host->SetDocumentUserData(Key(), std::move(created));
    }
    return document;
  }

  explicit FrameDocument(content::RenderFrameHost* frame_host)
      : frame_host_(frame_host) {}

  void AddHost(mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver) {
    hosts_.push_back(
        std::make_unique<PageTranslationHost>(this, std::move(receiver)));
  }

  // PageTranslationHost::Document:
  bool IsActiveMainFrame() override {
    return !frame_host_->GetParentOrOuterDocument() &&
           frame_host_->GetLifecycleState() ==
               content::RenderFrameHost::LifecycleState::kActive;
  }
  bool IsPrimaryMainFrame() override {
    return frame_host_->IsInPrimaryMainFrame();
  }
  bool IsTabHidden() override {
    content::WebContents* tab =
        content::WebContents::FromRenderFrameHost(frame_host_);
    // A frame without a tab counts as not hidden; the service lookup below then yields null for
    // it, so the host still answers with nulls.
    return tab && tab->GetVisibility() == content::Visibility::HIDDEN;
  }
  PageTranslationService* GetPageTranslationService() override {
    content::WebContents* tab =
        content::WebContents::FromRenderFrameHost(frame_host_);
    return tab ? PageTranslationService::FromWebContents(tab) : nullptr;
  }
  void DeleteHost(PageTranslationHost* host) override {
    // Erasing destroys the host, so a host that calls this from its own method must not touch its
    // members afterwards.
    auto it = std::find_if(hosts_.begin(), hosts_.end(),
                           [host](const std::unique_ptr<PageTranslationHost>&
                                      owned) { return owned.get() == host; });
    if (it != hosts_.end()) {
      hosts_.erase(it);
    }
  }

 private:
  static const void* Key() {
    // Only the address matters: the static has one address for the life of the process, which
    // makes it a unique key.
    static const char kKey = 0;
    return &kKey;
  }

  content::RenderFrameHost* const frame_host_;
  std::vector<std::unique_ptr<PageTranslationHost>> hosts_;
};

}  // namespace

void BindPageTranslateHost(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver) {
  // The null test must come first, since the others dereference the frame. The host repeats the
  // state checks on each call, because a frame can leave the active state after binding.
  if (!frame_host || frame_host->GetParentOrOuterDocument() ||
      frame_host->GetLifecycleState() !=
          content::RenderFrameHost::LifecycleState::kActive ||
      !frame_host->IsInPrimaryMainFrame()) {
    return;
  }
  FrameDocument::GetOrCreate(frame_host)->AddHost(std::move(receiver));
}

}  // namespace welm_captions
