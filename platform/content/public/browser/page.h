// Stand-in for the platform's content::Page: a committed page of a tab, as far
// as its main document and the data attached to the page.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_H_

#include <map>
#include <memory>
#include <utility>

#include "content/public/browser/global_routing_id.h"
#include "content/public/browser/render_frame_host.h"
#include "url/gurl.h"
#include "url/origin.h"

class Profile;

namespace content {

class Page {
 public:
  // An attachment owned by the page (the platform's PageUserData).
  class Data {
   public:
    virtual ~Data() = default;
  };

  Page(Profile* browser_context, GlobalRenderFrameHostId id, const GURL& url)
      : main_document_(
            std::make_unique<RenderFrameHost>(browser_context,
                                              id,
                                              nullptr,
                                              url::Origin::Create(url))) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  ~Page() {
    // Attachments may still look at the page while they go.
    std::map<const void*, std::unique_ptr<Data>> user_data;
    user_data.swap(user_data_);
    user_data.clear();
  }

  RenderFrameHost& GetMainDocument() { return *main_document_; }

  void SetUserData(const void* key, std::unique_ptr<Data> data) {
    if (data) {
      user_data_[key] = std::move(data);
    } else {
      user_data_.erase(key);
    }
  }
  Data* GetUserData(const void* key) const {
    const auto it = user_data_.find(key);
    return it == user_data_.end() ? nullptr : it->second.get();
  }

 private:
  std::unique_ptr<RenderFrameHost> main_document_;
  std::map<const void*, std::unique_ptr<Data>> user_data_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_H_
