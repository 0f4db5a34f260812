// Stand-in for blink's LayoutView: the root box of a document's layout, at
// the frame's origin; its scroll offset is the frame's scroll position.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIEW_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIEW_H_

#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"

namespace blink {

class LayoutView final : public LayoutBox {
 public:
  explicit LayoutView(Document& document) : LayoutBox(&document) {}
  bool IsLayoutView() const override { return true; }
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIEW_H_
