// Stand-in for the platform's content::SiteInstance: the group of frames of
// one browsing context that share a process, handed along a navigation so the
// new page can join its initiator's group.
#ifndef CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_
#define CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

class Profile;

namespace content {

// Reference-counted; UI thread.
class SiteInstance : public base::RefCounted<SiteInstance> {
 public:
  static scoped_refptr<SiteInstance> Create(Profile* browser_context) {
    return base::WrapRefCounted(new SiteInstance(browser_context));
  }

  SiteInstance(const SiteInstance&) = delete;
  SiteInstance& operator=(const SiteInstance&) = delete;

  Profile* GetBrowserContext() const { return browser_context_; }

 private:
  friend class base::RefCounted<SiteInstance>;
  explicit SiteInstance(Profile* browser_context)
      : browser_context_(browser_context) {}
  ~SiteInstance() = default;

  Profile* const browser_context_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_
