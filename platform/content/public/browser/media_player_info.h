// Stand-in for the platform's WebContentsObserver::MediaPlayerInfo: what a
// playing media player carries.
#ifndef CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_INFO_H_
#define CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_INFO_H_

namespace content {

struct MediaPlayerInfo {
  bool has_video = false;
  bool has_audio = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_MEDIA_PLAYER_INFO_H_
