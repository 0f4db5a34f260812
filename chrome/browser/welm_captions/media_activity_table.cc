/*
 * Keeps a list of media players and turns their events into two timestamps, when the current run
 * of sound began and when it last fell silent. Event methods that can change audibility follow one
 * pattern: read IsAudible() before the change, apply it, then let UpdateAudibleTimes compare
 * before and after. Those that can silence a listed player also take a snapshot of the audible
 * players first, so that MarkWentSilent can stamp the ones that dropped out. The queries work from
 * this state and the caller's `now`, with no clock or timer here, so a caller uses NextChangeTime
 * to learn when to ask again. AnchorRect picks a player from the same records and places the
 * element by its video or in the contents' corner.
 */
#include "chrome/browser/welm_captions/media_activity_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace welm_captions {

namespace {

// Margin of the element from the contents' bottom-right corner.
constexpr int kCornerMargin = 16;
// Inset of the element from the video's right and bottom edges.
constexpr int kVideoRightInset = 10;
constexpr int kVideoBottomInset = 50;

// Callers compute in 64 bits and narrow here, so an extreme coordinate stops at the int limit
// instead of overflowing.
int SaturatedInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(
      value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Edges that merely touch do not intersect: a video whose bottom is 0 is outside contents that
// start at 0. An empty rectangle intersects nothing.
bool Intersects(const gfx::Rect& a, const gfx::Rect& b) {
  return !(a.IsEmpty() || b.IsEmpty() || b.x() >= a.right() ||
           b.right() <= a.x() || b.y() >= a.bottom() || b.bottom() <= a.y());
}

// Shrinks one axis of a rectangle to the container and moves it inside.
void FitAxis(int container_origin, int container_size, int* origin, int* size) {
  *size = std::min(*size, container_size);
  // Also covers an element larger than its video: an origin of -20 in a container starting at 0
  // becomes 0.
  if (*origin < container_origin) {
    *origin = container_origin;
    return;
  }
  // The far edge is cut to the container's and the origin is derived back from it. With a
  // container of 0 to 1000 and size 30, origin 1500 gives far edge 1000 and origin 970, while
  // origin 700 gives 730 and stays 700. As the size was capped above, the result cannot fall
  // before the container's origin.
  const int64_t far_edge =
      std::min<int64_t>(static_cast<int64_t>(container_origin) + container_size,
                        static_cast<int64_t>(*origin) + *size);
  *origin = SaturatedInt(far_edge - *size);
}

// The axes are fitted independently, so the result may be smaller than `rect` in one dimension
// only.
gfx::Rect FitInside(const gfx::Rect& rect, const gfx::Rect& container) {
  int x = rect.x();
  int y = rect.y();
  int width = rect.width();
  int height = rect.height();
  FitAxis(container.x(), container.width(), &x, &width);
  FitAxis(container.y(), container.height(), &y, &height);
  return gfx::Rect(x, y, width, height);
}

}  // namespace

MediaActivityTable::MediaActivityTable() = default;
MediaActivityTable::~MediaActivityTable() = default;

// The tab's mute silences every player here, but the tab's own audible flag plays no part, so
// SetTabAudible cannot change this result.
bool MediaActivityTable::CountsAsAudible(const Player& player) const {
  return player.playing && player.has_audio && !player.muted && !tab_muted_;
}

bool MediaActivityTable::IsAudible() const {
  // The tab's flag is enough by itself, even with no player listed.
  if (tab_audible_ && !tab_muted_) {
    return true;
  }
  return std::any_of(
      players_.begin(), players_.end(),
      [this](const Player& player) { return CountsAsAudible(player); });
}

// Binary search, which relies on `players_` being sorted by id. The pointer goes into the vector,
// so it must not be kept across an insertion or removal.
MediaActivityTable::Player* MediaActivityTable::Find(
    const content::MediaPlayerId& id) {
  auto it = std::lower_bound(
      players_.begin(), players_.end(), id,
      [](const Player& player, const content::MediaPlayerId& key) {
        return player.id < key;
      });
  return it != players_.end() && it->id == id ? &*it : nullptr;
}

MediaActivityTable::Player& MediaActivityTable::FindOrCreate(
    const content::MediaPlayerId& id) {
  auto it = std::lower_bound(
      players_.begin(), players_.end(), id,
      [](const Player& player, const content::MediaPlayerId& key) {
        return player.id < key;
      });
  if (it != players_.end() && it->id == id) {
    return *it;
  }
  // lower_bound gives the first entry not below `id`, so inserting there keeps the order. It can
  // move other entries and invalidate pointers to them.
  return *players_.insert(it, Player(id));
}

// Returns ids and not pointers because the caller may insert a player before using the list, as
// SetMuted does.
std::vector<content::MediaPlayerId> MediaActivityTable::AudiblePlayerIds()
    const {
  std::vector<content::MediaPlayerId> ids;
  for (const Player& player : players_) {
    if (CountsAsAudible(player)) {
      ids.push_back(player.id);
    }
  }
  return ids;
}

void MediaActivityTable::MarkWentSilent(
    const std::vector<content::MediaPlayerId>& audible_before,
    base::TimeTicks now) {
  for (const content::MediaPlayerId& id : audible_before) {
    Player* player = Find(id);
    // Players that were already silent are not in the list, so their earlier stamps stay as they
    // are.
    if (player && !CountsAsAudible(*player)) {
      player->went_silent_at = now;
    }
  }
}

void MediaActivityTable::OnStarted(const content::MediaPlayerId& id,
                                   bool has_video,
                                   bool has_audio,
                                   base::TimeTicks now) {
  const bool was = IsAudible();
  // An existing entry keeps its mute state, video rectangle and silence stamp. A mute event that
  // arrived before the start therefore still applies.
  Player& player = FindOrCreate(id);
  player.has_video = has_video;
  player.has_audio = has_audio;
  player.playing = true;
  // Renewed on each start, so a restarted player becomes the latest one for AnchorRect.
  player.started_at = now;
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::OnStopped(const content::MediaPlayerId& id,
                                   base::TimeTicks now) {
  const bool was = IsAudible();
  const std::vector<content::MediaPlayerId> audible_before = AudiblePlayerIds();
  // The entry is kept, as a stopped video can still anchor the element.
  if (Player* player = Find(id)) {
    player->playing = false;
  }
  MarkWentSilent(audible_before, now);
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::SetMuted(const content::MediaPlayerId& id,
                                  bool muted,
                                  base::TimeTicks now) {
  const bool was = IsAudible();
  const std::vector<content::MediaPlayerId> audible_before = AudiblePlayerIds();
  // Unlike stop and info events, a mute event creates a missing entry. That player is not yet
  // playing, so it does not count as audible.
  FindOrCreate(id).muted = muted;
  MarkWentSilent(audible_before, now);
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::UpdateInfo(const content::MediaPlayerId& id,
                                    bool has_video,
                                    bool has_audio,
                                    base::TimeTicks now) {
  const bool was = IsAudible();
  const std::vector<content::MediaPlayerId> audible_before = AudiblePlayerIds();
  if (Player* player = Find(id)) {
    player->has_video = has_video;
    player->has_audio = has_audio;
  }
  MarkWentSilent(audible_before, now);
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::Remove(const content::MediaPlayerId& id,
                                base::TimeTicks now) {
  const bool was = IsAudible();
  // No silence stamp is needed because the entry goes away; the table's own times are still
  // updated below.
  std::erase_if(players_,
                [&id](const Player& player) { return player.id == id; });
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::SetTabMuted(bool muted, base::TimeTicks now) {
  const bool was = IsAudible();
  // Muting may silence several players at once, and all of them get the same stamp. When unmuting,
  // this list is empty and none is marked.
  const std::vector<content::MediaPlayerId> audible_before = AudiblePlayerIds();
  tab_muted_ = muted;
  MarkWentSilent(audible_before, now);
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::SetTabAudible(bool audible, base::TimeTicks now) {
  const bool was = IsAudible();
  tab_audible_ = audible;
  UpdateAudibleTimes(was, now);
}

void MediaActivityTable::SetVideoRect(const content::MediaPlayerId& id,
                                      const std::optional<gfx::Rect>& rect) {
  if (Player* player = Find(id)) {
    player->video_rect = rect;
  }
}

// Acts only on a change between `was` and the present state, so one player stopping while another
// plays leaves the run untouched.
void MediaActivityTable::UpdateAudibleTimes(bool was, base::TimeTicks now) {
  const bool is = IsAudible();
  if (is && !was) {
    if (!audible_since_) {
      audible_since_ = now;
      silent_since_.reset();
    } else if (!silent_since_) {
      audible_since_ = now;
    } else if (now - *silent_since_ < kSilenceGrace) {
      // A short pause continues the same activity.
      silent_since_.reset();
    } else {
      audible_since_ = now;
      silent_since_.reset();
    }
  } else if (!is && was) {
    // Forgetting the start leaves both times empty, as `silent_since_` was cleared when the sound
    // began.
    if (audible_since_ && now - *audible_since_ < kMinAudible) {
      // A blip is forgotten.
      audible_since_.reset();
    } else {
      silent_since_ = now;
    }
  }
}

bool MediaActivityTable::IsMediaActive(base::TimeTicks now) const {
  if (!audible_since_) {
    return false;
  }
  // Time alone ends the activity; the stored times stay until the next sound replaces them.
  if (silent_since_ && now - *silent_since_ >= kSilenceGrace) {
    return false;
  }
  return now - *audible_since_ >= kMinAudible;
}

std::optional<base::TimeTicks> MediaActivityTable::NextChangeTime(
    bool in_call,
    base::TimeTicks now) const {
  if (in_call || !audible_since_) {
    return std::nullopt;
  }
  // The thresholds match IsMediaActive exactly: at `active_at` it already returns true, so that
  // moment is no longer a future change.
  const base::TimeTicks active_at = *audible_since_ + kMinAudible;
  if (now < active_at) {
    return active_at;
  }
  if (silent_since_) {
    const base::TimeTicks inactive_at = *silent_since_ + kSilenceGrace;
    if (now < inactive_at) {
      return inactive_at;
    }
  }
  return std::nullopt;
}

std::optional<gfx::Rect> MediaActivityTable::AnchorRect(
    bool in_call,
    const gfx::Size& contents,
    const gfx::Size& element) const {
  const Player* anchor = nullptr;
  for (const Player& player : players_) {
    // The strict comparison keeps the first player in id order when start times are equal. Video
    // is not required, so an audible player without video can win and lead to the corner
    // placement.
    if (CountsAsAudible(player) &&
        (!anchor || player.started_at > anchor->started_at)) {
      anchor = &player;
    }
  }
  if (!anchor) {
    for (const Player& player : players_) {
      // Fallback when no player is audible. An empty stamp excludes videos that never lost
      // audibility.
      if (player.has_video && player.went_silent_at &&
          (!anchor || player.went_silent_at > anchor->went_silent_at)) {
        anchor = &player;
      }
    }
  }
  const gfx::Rect contents_rect(contents.width(), contents.height());
  if (!in_call && anchor && anchor->has_video && anchor->video_rect) {
    const gfx::Rect& video = *anchor->video_rect;
    if (!Intersects(video, contents_rect)) {
      return std::nullopt;
    }
    // A video at (100, 50) sized 640x360 and a 30x22 element give x = 740 - 30 - 10 = 700 and y =
    // 410 - 22 - 50 = 338.
    const gfx::Rect placed(SaturatedInt(static_cast<int64_t>(video.right()) -
                                        element.width() - kVideoRightInset),
                           SaturatedInt(static_cast<int64_t>(video.bottom()) -
                                        element.height() - kVideoBottomInset),
                           element.width(), element.height());
    return FitInside(placed, contents_rect);
  }
  // Not fitted to the contents: a 30x22 element in 20x10 contents lands at (-26, -28) with its
  // full size.
  return gfx::Rect(SaturatedInt(static_cast<int64_t>(contents.width()) -
                                element.width() - kCornerMargin),
                   SaturatedInt(static_cast<int64_t>(contents.height()) -
                                element.height() - kCornerMargin),
                   element.width(), element.height());
}

}  // namespace welm_captions
