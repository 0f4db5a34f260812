#include "content/public/browser/render_frame_host.h"

#include <map>

#include "base/check.h"
#include "base/no_destructor.h"

namespace content {
namespace {

std::map<GlobalRenderFrameHostId, RenderFrameHost*>& Frames() {
  static base::NoDestructor<std::map<GlobalRenderFrameHostId, RenderFrameHost*>>
      frames;
  return *frames;
}

}  // namespace

RenderFrameHost::RenderFrameHost(Profile* browser_context,
                                 GlobalRenderFrameHostId id,
                                 RenderFrameHost* parent,
                                 url::Origin last_committed_origin)
    : browser_context_(browser_context),
      id_(id),
      parent_(parent),
      origin_(std::move(last_committed_origin)) {
  const bool inserted = Frames().emplace(id_, this).second;
  CHECK(inserted);
}

RenderFrameHost::~RenderFrameHost() {
  Frames().erase(id_);
}

// static
RenderFrameHost* RenderFrameHost::FromID(const GlobalRenderFrameHostId& id) {
  auto it = Frames().find(id);
  return it == Frames().end() ? nullptr : it->second;
}

RenderFrameHost* RenderFrameHost::GetOutermostMainFrame() {
  RenderFrameHost* frame = this;
  while (frame->parent_)
    frame = frame->parent_;
  return frame;
}

}  // namespace content
