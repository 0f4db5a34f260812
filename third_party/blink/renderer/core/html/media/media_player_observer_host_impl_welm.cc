// Welm's addition to the platform's media-player observer hosts: the video
// rectangles that playing videos report go to the live captions' hook.

#include <memory>
#include <utility>

#include "base/no_destructor.h"
#include "content/browser/media/media_web_contents_observer.h"

namespace content {
namespace {

std::unique_ptr<MediaWebContentsObserver::WelmVideoRectHook>& Hook() {
  static base::NoDestructor<
      std::unique_ptr<MediaWebContentsObserver::WelmVideoRectHook>>
      hook;
  return *hook;
}

}  // namespace

void MediaWebContentsObserver::SetWelmVideoRectHook(
    std::unique_ptr<WelmVideoRectHook> hook) {
  Hook() = std::move(hook);
}

MediaWebContentsObserver::WelmVideoRectHook*
MediaWebContentsObserver::GetWelmVideoRectHook() {
  return Hook().get();
}

void MediaWebContentsObserver::ResetWelmVideoRectHookForTesting() {
  Hook().reset();
}

void MediaWebContentsObserver::MediaPlayerObserverHostImpl::OnVideoRectChanged(
    const std::optional<gfx::Rect>& rect) {
  if (WelmVideoRectHook* hook = GetWelmVideoRectHook()) {
    hook->OnVideoRect(&media_web_contents_observer_->GetWebContents(),
                      media_player_id_, rect);
  }
}

}  // namespace content
