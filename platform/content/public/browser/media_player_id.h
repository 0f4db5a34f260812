// Stand-in for the platform's MediaPlayerId: one media player of one frame.
#ifndef CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_ID_H_
#define CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_ID_H_

#include <compare>

#include "content/public/browser/global_routing_id.h"

namespace content {

struct MediaPlayerId {
  constexpr MediaPlayerId(GlobalRenderFrameHostId frame_routing_id,
                          int player_id)
      : frame_routing_id(frame_routing_id), player_id(player_id) {}

  // Ordered by frame (process id, then routing id), then player id.
  friend constexpr auto operator<=>(const MediaPlayerId&,
                                    const MediaPlayerId&) = default;

  GlobalRenderFrameHostId frame_routing_id;
  int player_id;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_ID_H_
