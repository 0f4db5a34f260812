// Stand-in for the platform's GlobalRenderFrameHostId: a frame named by its
// render process id and its routing id within that process.
#ifndef CONTENT_PUBLIC_BROWSER_GLOBAL_ROUTING_ID_H_
#define CONTENT_PUBLIC_BROWSER_GLOBAL_ROUTING_ID_H_

#include <compare>

namespace content {

struct GlobalRenderFrameHostId {
  constexpr GlobalRenderFrameHostId() = default;
  constexpr GlobalRenderFrameHostId(int child_id, int frame_routing_id)
      : child_id(child_id), frame_routing_id(frame_routing_id) {}

  // Ordered by process id, then routing id.
  friend constexpr auto operator<=>(const GlobalRenderFrameHostId&,
                                    const GlobalRenderFrameHostId&) = default;

  int child_id = 0;
  int frame_routing_id = -2;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_GLOBAL_ROUTING_ID_H_
