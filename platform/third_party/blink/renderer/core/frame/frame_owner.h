// Stand-in for blink's FrameOwner: what holds a child frame in its parent, an
// element of this process (HTMLFrameOwnerElement) or a placeholder for an
// owner in another process (RemoteFrameOwner).
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_OWNER_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_OWNER_H_

namespace blink {

class FrameOwner {
 public:
  virtual ~FrameOwner() = default;
  virtual bool IsLocal() const = 0;
};

class RemoteFrameOwner final : public FrameOwner {
 public:
  bool IsLocal() const override { return false; }
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_OWNER_H_
