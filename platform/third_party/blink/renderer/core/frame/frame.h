// Stand-in for blink's Frame and FrameTree: a frame of a page, local to this
// renderer process (LocalFrame) or living in another one (RemoteFrame), with
// its parent and its owner in the parent. Parents and owners outlive their
// child frames.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_H_

#include "base/memory/raw_ptr.h"

namespace blink {

class Frame;
class FrameOwner;
class HTMLFrameOwnerElement;
class Page;

class FrameTree {
 public:
  explicit FrameTree(Frame* parent) : parent_(parent) {}
  Frame* Parent() const { return parent_; }

 private:
  const raw_ptr<Frame> parent_;
};

class Frame {
 public:
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  virtual ~Frame() = default;

  virtual bool IsLocalFrame() const = 0;
  bool IsRemoteFrame() const { return !IsLocalFrame(); }

  const FrameTree& Tree() const { return tree_; }
  // Null once the frame is detached from its page.
  Page* GetPage() const { return page_; }
  void Detach() { page_ = nullptr; }
  FrameOwner* Owner() const { return owner_; }
  // The owner when it is an element of this process, else null.
  HTMLFrameOwnerElement* DeprecatedLocalOwner() const;

 protected:
  Frame(Page* page, Frame* parent, FrameOwner* owner)
      : tree_(parent), page_(page), owner_(owner) {}

 private:
  const FrameTree tree_;
  raw_ptr<Page> page_;
  const raw_ptr<FrameOwner> owner_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_FRAME_H_
