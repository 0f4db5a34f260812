// Stand-in for the platform's content::PageUserData: one attachment of type T
// per page, owned by the page, so that it lives exactly as long as the page
// (also while the page waits in the back-forward cache).
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_USER_DATA_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_USER_DATA_H_

#include <memory>
#include <utility>

#include "content/public/browser/page.h"

namespace content {

template <typename T>
class PageUserData : public Page::Data {
 public:
  // Makes T for `page` unless it has one already.
  template <typename... Args>
  static void CreateForPage(Page& page, Args&&... args) {
    if (!GetForPage(page)) {
      page.SetUserData(UserDataKey(), std::unique_ptr<T>(new T(
                                          page, std::forward<Args>(args)...)));
    }
  }
  static T* GetForPage(Page& page) {
    return static_cast<T*>(page.GetUserData(UserDataKey()));
  }
  static T* GetOrCreateForPage(Page& page) {
    CreateForPage(page);
    return GetForPage(page);
  }
  static void DeleteForPage(Page& page) {
    page.SetUserData(UserDataKey(), nullptr);
  }

  static const void* UserDataKey() { return &kUserDataKey; }

  Page& page() const { return *page_; }

 protected:
  explicit PageUserData(Page& page) : page_(&page) {}
  ~PageUserData() override = default;

 private:
  static inline const int kUserDataKey = 0;

  Page* const page_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_USER_DATA_H_
