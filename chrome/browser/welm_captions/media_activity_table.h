// The per-tab record of the tab's media players and of its audibility over
// time, fed by the call-captions controller from the platform's media events.
// It tells whether the tab is audible now, whether it has played sound long
// enough to offer captions, when that answer can next change, and where the
// captions button and pill sit. Owned by the tab's call-captions controller;
// UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_MEDIA_ACTIVITY_TABLE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_MEDIA_ACTIVITY_TABLE_H_

#include <optional>
#include <vector>

#include "base/time/time.h"
#include "content/public/browser/media_player_id.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace welm_captions {

class MediaActivityTable {
 public:
  struct Player {
    explicit Player(const content::MediaPlayerId& id) : id(id) {}

    content::MediaPlayerId id;
    bool has_video = false;
    bool has_audio = false;
    bool playing = false;
    // The player's own mute state.
    bool muted = false;
    std::optional<base::TimeTicks> started_at;
    // When the player last stopped counting as audible.
    std::optional<base::TimeTicks> went_silent_at;
    // In the tab's contents coordinates, as the renderer reports it.
    std::optional<gfx::Rect> video_rect;
  };

  // Sound must last this long to count as media activity.
  static constexpr base::TimeDelta kMinAudible = base::Microseconds(500'000);
  // A pause shorter than this continues the same activity.
  static constexpr base::TimeDelta kSilenceGrace =
      base::Microseconds(3'000'000);

  MediaActivityTable();
  MediaActivityTable(const MediaActivityTable&) = delete;
  MediaActivityTable& operator=(const MediaActivityTable&) = delete;
  ~MediaActivityTable();

  bool IsAudible() const;

  void OnStarted(const content::MediaPlayerId& id,
                 bool has_video,
                 bool has_audio,
                 base::TimeTicks now);
  void OnStopped(const content::MediaPlayerId& id, base::TimeTicks now);
  void SetMuted(const content::MediaPlayerId& id,
                bool muted,
                base::TimeTicks now);
  void UpdateInfo(const content::MediaPlayerId& id,
                  bool has_video,
                  bool has_audio,
                  base::TimeTicks now);
  void Remove(const content::MediaPlayerId& id, base::TimeTicks now);
  void SetTabMuted(bool muted, base::TimeTicks now);
  void SetTabAudible(bool audible, base::TimeTicks now);
  // Ignored for players without an entry.
  void SetVideoRect(const content::MediaPlayerId& id,
                    const std::optional<gfx::Rect>& rect);

  // Audible for at least half a second and not silent for three seconds.
  bool IsMediaActive(base::TimeTicks now) const;
  // When `IsMediaActive` can next change without a new event.
  std::optional<base::TimeTicks> NextChangeTime(bool in_call,
                                                base::TimeTicks now) const;
  // Where an element of `element` size sits in contents of `contents` size;
  // none when the anchoring video lies wholly outside the contents.
  std::optional<gfx::Rect> AnchorRect(bool in_call,
                                      const gfx::Size& contents,
                                      const gfx::Size& element) const;

  const std::vector<Player>& players() const { return players_; }
  bool tab_muted() const { return tab_muted_; }
  bool tab_audible() const { return tab_audible_; }
  std::optional<base::TimeTicks> audible_since() const {
    return audible_since_;
  }
  std::optional<base::TimeTicks> silent_since() const { return silent_since_; }

 private:
  bool CountsAsAudible(const Player& player) const;
  Player* Find(const content::MediaPlayerId& id);
  Player& FindOrCreate(const content::MediaPlayerId& id);
  std::vector<content::MediaPlayerId> AudiblePlayerIds() const;
  // Marks the players of `audible_before` that no longer count as audible.
  void MarkWentSilent(const std::vector<content::MediaPlayerId>& audible_before,
                      base::TimeTicks now);
  void UpdateAudibleTimes(bool was, base::TimeTicks now);

  // Sorted by id.
  std::vector<Player> players_;
  bool tab_muted_ = false;
  bool tab_audible_ = false;
  std::optional<base::TimeTicks> audible_since_;
  std::optional<base::TimeTicks> silent_since_;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_MEDIA_ACTIVITY_TABLE_H_
