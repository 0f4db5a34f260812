// Stand-in for the platform's content::MojoBinderPolicyMap: how a prerendering
// page's interface requests are treated, by interface name. Interfaces without
// a policy are deferred until the page is shown.
#ifndef CONTENT_PUBLIC_BROWSER_MOJO_BINDER_POLICY_MAP_H_
#define CONTENT_PUBLIC_BROWSER_MOJO_BINDER_POLICY_MAP_H_

#include <map>
#include <string>

namespace content {

enum class MojoBinderNonAssociatedPolicy {
  // Bound at once, as for a shown page.
  kGrant,
  // Bound when the page is activated.
  kDefer,
  // The prerendering is cancelled.
  kCancel,
  // The renderer is reported for a bad message.
  kUnexpected,
};

class MojoBinderPolicyMap {
 public:
  template <typename Interface>
  void SetNonAssociatedPolicy(MojoBinderNonAssociatedPolicy policy) {
    policies_[Interface::Name_] = policy;
  }

  MojoBinderNonAssociatedPolicy GetNonAssociatedMojoBinderPolicy(
      const std::string& interface_name) const {
    auto it = policies_.find(interface_name);
    return it == policies_.end() ? MojoBinderNonAssociatedPolicy::kDefer
                                 : it->second;
  }

 private:
  std::map<std::string, MojoBinderNonAssociatedPolicy> policies_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_MOJO_BINDER_POLICY_MAP_H_
