// Stand-in for blink's LayoutObject: the layout of one node. The layout tree
// follows the DOM: an object's parent is the layout object of the nearest
// ancestor node that has one. Owned by its node.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_OBJECT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_OBJECT_H_

#include "base/memory/raw_ptr.h"
#include "third_party/blink/renderer/core/layout/geometry/physical_rect.h"

namespace blink {

class Node;

class LayoutObject {
 public:
  explicit LayoutObject(Node* node) : node_(node) {}
  LayoutObject(const LayoutObject&) = delete;
  LayoutObject& operator=(const LayoutObject&) = delete;
  virtual ~LayoutObject() = default;

  Node* GetNode() const { return node_; }
  LayoutObject* Parent() const;

  virtual bool IsBox() const { return false; }
  virtual bool IsLayoutView() const { return false; }
  virtual bool IsVideo() const { return false; }

  // Maps a rectangle in this object's coordinates to the absolute coordinates
  // of its frame: the boxes' offsets added and the scroll offsets of the
  // scrolling ancestors (the layout view's among them) taken off.
  PhysicalRect LocalToAbsoluteRect(const PhysicalRect& rect) const;

 private:
  const raw_ptr<Node> node_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_OBJECT_H_
