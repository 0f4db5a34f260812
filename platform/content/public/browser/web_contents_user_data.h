// Stand-in for the platform's content::WebContentsUserData: one attachment of
// type T per tab, owned by the tab and found from it.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_

#include <memory>
#include <utility>

#include "content/public/browser/web_contents.h"

namespace content {

template <typename T>
class WebContentsUserData : public WebContents::Data {
 public:
  // Makes T for `contents` unless it has one already.
  template <typename... Args>
  static void CreateForWebContents(WebContents* contents, Args&&... args) {
    if (!FromWebContents(contents)) {
      contents->SetUserData(
          UserDataKey(),
          std::unique_ptr<T>(new T(contents, std::forward<Args>(args)...)));
    }
  }

  static T* FromWebContents(WebContents* contents) {
    return static_cast<T*>(contents->GetUserData(UserDataKey()));
  }
  static const T* FromWebContents(const WebContents* contents) {
    return static_cast<const T*>(contents->GetUserData(UserDataKey()));
  }

  static const void* UserDataKey() { return &kUserDataKey; }

  WebContents& GetWebContents() { return *web_contents_; }
  const WebContents& GetWebContents() const { return *web_contents_; }

 protected:
  explicit WebContentsUserData(WebContents& contents)
      : web_contents_(&contents) {}
  ~WebContentsUserData() override = default;

 private:
  static inline const int kUserDataKey = 0;

  WebContents* const web_contents_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
