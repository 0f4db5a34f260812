/*
 * Keeps a process-wide map from global id to live frame: the constructor registers a frame, the
 * destructor removes it, and FromID reads the map. Parent pointers, fixed at construction, join
 * frames into a tree that GetOutermostMainFrame climbs.
 */
#include "content/public/browser/render_frame_host.h"

#include <map>

#include "base/check.h"
#include "base/no_destructor.h"
#include "content/public/browser/web_contents.h"

namespace content {
namespace {

// NoDestructor keeps the map alive through process exit, so a frame destroyed late can still erase
// itself.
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
  // With a duplicate id, emplace would keep the older frame, and this one's destructor would later
  // erase that frame's entry.
  CHECK(inserted);
}

RenderFrameHost::~RenderFrameHost() {
  // The document's data goes first: it may still look the frame up.
  std::map<const void*, std::unique_ptr<DocumentData>> data;
  // After the swap, a lookup by key from a dying attachment finds an empty map, not a
  // half-destroyed one.
  data.swap(document_data_);
  data.clear();
  Frames().erase(id_);
}

bool RenderFrameHost::IsInPrimaryMainFrame() const {
  // A subframe fails on the first test; a main frame waiting in the back-forward cache fails on
  // the last.
  return !parent_ && web_contents_ &&
         web_contents_->GetPrimaryMainFrame() == this;
}

void RenderFrameHost::SetDocumentUserData(const void* key,
                                          std::unique_ptr<DocumentData> data) {
  if (data) {
    document_data_[key] = std::move(data);
  } else {
    document_data_.erase(key);
  }
}

RenderFrameHost::DocumentData* RenderFrameHost::GetDocumentUserData(
    const void* key) const {
  auto it = document_data_.find(key);
  return it == document_data_.end() ? nullptr : it->second.get();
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
