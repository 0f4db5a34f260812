// Stand-in for blink's RemoteFrame: a frame of the page rendered by another
// process.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_REMOTE_FRAME_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_REMOTE_FRAME_H_

#include "third_party/blink/renderer/core/frame/frame.h"

namespace blink {

class RemoteFrame final : public Frame {
 public:
  RemoteFrame(Page* page, Frame* parent, FrameOwner* owner)
      : Frame(page, parent, owner) {}
  bool IsLocalFrame() const override { return false; }
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_REMOTE_FRAME_H_
