/*
 * Drives the table with player and tab events under a mock clock and checks its timestamps,
 * activity answers and placement rectangles. The first fixture supplies the clock and a fresh
 * table and covers blips, pauses, threshold boundaries, audibility, silence stamps and the
 * ordering of entries. A second fixture derives from it, fixes the contents and element sizes, and
 * covers AnchorRect. Some tests pass computed times straight to the queries instead of advancing
 * the clock, which works because the table uses just the time it is given.
 */
#include "chrome/browser/welm_captions/media_activity_table.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Entries are ordered by process, then frame, then player number, as EntriesStaySortedByKey
// expects.
content::MediaPlayerId Player(int process, int frame, int player) {
  return content::MediaPlayerId(
      content::GlobalRenderFrameHostId(process, frame), player);
}

// In key order kA, kB, kC. Tests that index players() rely on this, whatever the order of events.
const content::MediaPlayerId kA = Player(1, 1, 1);
const content::MediaPlayerId kB = Player(1, 1, 2);
const content::MediaPlayerId kC = Player(2, 0, 0);

// With mock time, Now() moves only through Advance, so exact equality on timestamps is reliable.
class MediaActivityTableTest : public testing::Test {
 protected:
  base::TimeTicks Now() const { return env_.NowTicks(); }
  void Advance(base::TimeDelta delta) { env_.FastForwardBy(delta); }

  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  MediaActivityTable table_;
};

TEST_F(MediaActivityTableTest, BlipIsForgotten) {
  table_.OnStarted(kA, false, true, Now());
  EXPECT_TRUE(table_.IsAudible());
  // A change is already due 500 ms after the start, before any further event.
  EXPECT_EQ(Now() + base::Milliseconds(500),
            table_.NextChangeTime(false, Now()));
  Advance(base::Milliseconds(300));
  table_.OnStopped(kA, Now());
  EXPECT_FALSE(table_.IsAudible());
  EXPECT_EQ(std::nullopt, table_.audible_since());
  EXPECT_EQ(std::nullopt, table_.silent_since());
  // Five one-second steps run past the three-second grace too, showing that the forgotten sound
  // never becomes active later.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(table_.IsMediaActive(Now()));
    EXPECT_EQ(std::nullopt, table_.NextChangeTime(false, Now()));
    Advance(base::Seconds(1));
  }
}

// One microsecond decides: a sound of 499,999 us is dropped, while one of exactly 500,000 us is
// kept because the blip test is a strict less-than.
TEST_F(MediaActivityTableTest, BlipBoundary) {
  table_.OnStarted(kA, false, true, Now());
  Advance(base::Microseconds(499'999));
  table_.OnStopped(kA, Now());
  EXPECT_EQ(std::nullopt, table_.audible_since());

  table_.OnStarted(kA, false, true, Now());
  const base::TimeTicks began = Now();
  Advance(base::Microseconds(500'000));
  table_.OnStopped(kA, Now());
  EXPECT_EQ(began, table_.audible_since());
  EXPECT_EQ(Now(), table_.silent_since());
  // Still active at the moment of stopping, since the silence has lasted zero seconds.
  EXPECT_TRUE(table_.IsMediaActive(Now()));
}

TEST_F(MediaActivityTableTest, ShortPauseContinuesLongPauseRestarts) {
  const base::TimeTicks first = Now();
  table_.OnStarted(kA, true, true, Now());
  Advance(base::Seconds(10));
  table_.OnStopped(kA, Now());
  Advance(base::Seconds(2));
  table_.OnStarted(kA, true, true, Now());
  // The 2 s pause is under the 3 s grace, so the run still dates from the first start.
  EXPECT_EQ(first, table_.audible_since());
  EXPECT_EQ(std::nullopt, table_.silent_since());

  // Shorter than half a second since the last start, but part of a long run:
  // not a blip.
  Advance(base::Milliseconds(200));
  // Measured from `first`, the run is 12.2 s long, well over the blip limit.
  table_.OnStopped(kA, Now());
  EXPECT_EQ(first, table_.audible_since());
  EXPECT_EQ(Now(), table_.silent_since());

  // 4 s of silence exceeds the grace, so the next start opens a new run.
  Advance(base::Seconds(4));
  EXPECT_FALSE(table_.IsMediaActive(Now()));
  table_.OnStarted(kA, true, true, Now());
  EXPECT_EQ(Now(), table_.audible_since());
  EXPECT_EQ(std::nullopt, table_.silent_since());
}

TEST_F(MediaActivityTableTest, IsMediaActiveAndNextChangeBoundaries) {
  const base::TimeTicks start = Now();
  // Uses the tab's flag with no players, so just the timing rules are under test.
  table_.SetTabAudible(true, start);
  // Times are microsecond offsets from the start of the phase, `start` for the first table and
  // `silent` for the second.
  struct Case {
    int64_t at_us;
    bool active;
    std::optional<int64_t> next_us;
  };
  const Case kAudible[] = {
      {0, false, 500'000},
      {499'999, false, 500'000},
      {500'000, true, std::nullopt},
      {60'000'000, true, std::nullopt},
  };
  for (const Case& c : kAudible) {
    const base::TimeTicks at = start + base::Microseconds(c.at_us);
    EXPECT_EQ(c.active, table_.IsMediaActive(at)) << c.at_us;
    std::optional<base::TimeTicks> next;
    if (c.next_us) {
      next = start + base::Microseconds(*c.next_us);
    }
    EXPECT_EQ(next, table_.NextChangeTime(false, at)) << c.at_us;
    // In a call there is no next change, whatever the time.
    EXPECT_EQ(std::nullopt, table_.NextChangeTime(true, at)) << c.at_us;
  }

  const base::TimeTicks silent = start + base::Seconds(10);
  // The run has lasted 10 s by now, so the silence is recorded and not treated as a blip.
  table_.SetTabAudible(false, silent);
  const Case kSilent[] = {
      {0, true, 3'000'000},
      {2'999'999, true, 3'000'000},
      {3'000'000, false, std::nullopt},
  };
  for (const Case& c : kSilent) {
    const base::TimeTicks at = silent + base::Microseconds(c.at_us);
    EXPECT_EQ(c.active, table_.IsMediaActive(at)) << c.at_us;
    std::optional<base::TimeTicks> next;
    if (c.next_us) {
      next = silent + base::Microseconds(*c.next_us);
    }
    EXPECT_EQ(next, table_.NextChangeTime(false, at)) << c.at_us;
  }
}

// Adding 500 ms to a time one microsecond below the maximum clamps to TimeTicks::Max(). Without
// saturation the sum would wrap and lie before `late`.
TEST_F(MediaActivityTableTest, NextChangeTimeSaturates) {
  const base::TimeTicks late = base::TimeTicks::FromInternalValue(
      std::numeric_limits<int64_t>::max() - 1);
  table_.SetTabAudible(true, late);
  EXPECT_EQ(base::TimeTicks::Max(), table_.NextChangeTime(false, late));
}

TEST_F(MediaActivityTableTest, AudibilityRule) {
  // The first five cases leave the tab flag off and vary the player's conditions and the tab mute.
  // The last two have no playing player, so the flag decides, and a muted tab overrides it.
  struct Case {
    bool playing;
    bool has_audio;
    bool muted;
    bool tab_muted;
    bool tab_audible;
    bool audible;
  } const kCases[] = {
      {true, true, false, false, false, true},
      {false, true, false, false, false, false},
      {true, false, false, false, false, false},
      {true, true, true, false, false, false},
      {true, true, false, true, false, false},
      {false, false, false, false, true, true},
      {false, false, false, true, true, false},
  };
  for (const Case& c : kCases) {
    // A new table for each case keeps timestamps and entries from carrying over.
    MediaActivityTable table;
    table.SetTabMuted(c.tab_muted, Now());
    table.SetTabAudible(c.tab_audible, Now());
    table.OnStarted(kA, true, c.has_audio, Now());
    table.SetMuted(kA, c.muted, Now());
    // The player is always started first, so the stopped cases go through a real stop and still
    // have an entry.
    if (!c.playing) {
      table.OnStopped(kA, Now());
    }
    EXPECT_EQ(c.audible, table.IsAudible())
        << c.playing << c.has_audio << c.muted << c.tab_muted << c.tab_audible;
  }
}

// Unmuting finds no audible players beforehand, so it begins a run without stamping anyone. Muting
// again does stamp the player.
TEST_F(MediaActivityTableTest, MutedTabUnmuteBeginsSoundWithoutMarking) {
  table_.SetTabMuted(true, Now());
  table_.OnStarted(kA, false, true, Now());
  EXPECT_FALSE(table_.IsAudible());
  // Playback in a muted tab does not begin a run, so the run later dates from the unmute, one
  // second after the start.
  EXPECT_EQ(std::nullopt, table_.audible_since());

  Advance(base::Seconds(1));
  table_.SetTabMuted(false, Now());
  EXPECT_TRUE(table_.IsAudible());
  EXPECT_EQ(Now(), table_.audible_since());
  EXPECT_EQ(std::nullopt, table_.players()[0].went_silent_at);

  Advance(base::Seconds(1));
  table_.SetTabMuted(true, Now());
  EXPECT_FALSE(table_.IsAudible());
  EXPECT_EQ(Now(), table_.players()[0].went_silent_at);
  // One second of sound is past the blip limit, so the end of sound is recorded for the table as
  // well as for the player.
  EXPECT_EQ(Now(), table_.silent_since());
}

TEST_F(MediaActivityTableTest, WentSilentMarksOnlyPlayersThatWereAudible) {
  table_.OnStarted(kA, true, true, Now());
  // kB has no audio, so it never counts as audible and its stop must leave no stamp.
  table_.OnStarted(kB, true, false, Now());
  Advance(base::Seconds(1));
  table_.OnStopped(kA, Now());
  table_.OnStopped(kB, Now());
  EXPECT_EQ(Now(), table_.players()[0].went_silent_at);
  EXPECT_EQ(std::nullopt, table_.players()[1].went_silent_at);

  // An entry made by a mute event is not marked.
  table_.SetMuted(kC, true, Now());
  // The mute event alone created kC's entry, which sorts last.
  ASSERT_EQ(3u, table_.players().size());
  EXPECT_EQ(std::nullopt, table_.players()[2].went_silent_at);

  // Losing audio through new metadata marks the player.
  table_.OnStarted(kB, true, true, Now());
  Advance(base::Seconds(1));
  // The player is still playing here; losing its audio track is enough to be stamped.
  table_.UpdateInfo(kB, true, false, Now());
  EXPECT_EQ(Now(), table_.players()[1].went_silent_at);
}

// None of these four calls may create an entry. Starting or muting a player does.
TEST_F(MediaActivityTableTest, EventsForUnknownPlayersAreIgnored) {
  table_.OnStopped(kA, Now());
  table_.UpdateInfo(kA, true, true, Now());
  table_.SetVideoRect(kA, gfx::Rect(0, 0, 100, 100));
  table_.Remove(kA, Now());
  EXPECT_TRUE(table_.players().empty());

  // A rectangle for a player that never started places nothing.
  EXPECT_EQ(gfx::Rect(1000 - 30 - 16, 800 - 22 - 16, 30, 22),
            table_.AnchorRect(false, gfx::Size(1000, 800), gfx::Size(30, 22)));
}

TEST_F(MediaActivityTableTest, EntriesStaySortedByKey) {
  // Given out of order, so insertions at the front, in the middle and at the end are exercised.
  const content::MediaPlayerId ids[] = {Player(2, 1, 0), Player(1, 5, 3),
                                        Player(1, 5, 1), Player(1, 2, 9),
                                        Player(2, 0, 4)};
  for (const content::MediaPlayerId& id : ids) {
    table_.OnStarted(id, false, true, Now());
  }
  // Removing an entry from the middle must leave the others in order.
  table_.Remove(Player(1, 5, 3), Now());
  const content::MediaPlayerId expected[] = {Player(1, 2, 9), Player(1, 5, 1),
                                             Player(2, 0, 4), Player(2, 1, 0)};
  ASSERT_EQ(std::size(expected), table_.players().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(expected[i] == table_.players()[i].id) << i;
  }
}

// Removal ends the run like a stop does: 2 s of sound is no blip, so the silence is dated from the
// removal.
TEST_F(MediaActivityTableTest, RemovingTheLastAudiblePlayerEndsSound) {
  table_.OnStarted(kA, false, true, Now());
  Advance(base::Seconds(2));
  table_.Remove(kA, Now());
  EXPECT_FALSE(table_.IsAudible());
  EXPECT_EQ(Now(), table_.silent_since());
}

// Adds a fixed 1000x800 contents area and a 30x22 element, for which the corner placement is (954,
// 762).
class MediaActivityAnchorTest : public MediaActivityTableTest {
 protected:
  static constexpr gfx::Size kContents{1000, 800};
  static constexpr gfx::Size kButton{30, 22};
  static constexpr gfx::Rect kCorner{1000 - 30 - 16, 800 - 22 - 16, 30, 22};

  std::optional<gfx::Rect> Anchor(bool in_call = false) const {
    return table_.AnchorRect(in_call, kContents, kButton);
  }
};

TEST_F(MediaActivityAnchorTest, VideoCornerOrContentsCorner) {
  EXPECT_EQ(kCorner, Anchor());
  table_.OnStarted(kA, true, true, Now());
  // A player with video but no reported rectangle still gives the corner.
  EXPECT_EQ(kCorner, Anchor());
  table_.SetVideoRect(kA, gfx::Rect(100, 50, 640, 360));
  // Works out to (700, 338): the video's right edge 740 and bottom edge 410, less the element's
  // size and the insets of 10 and 50.
  EXPECT_EQ(gfx::Rect(100 + 640 - 30 - 10, 50 + 360 - 22 - 50, 30, 22),
            Anchor());
  // In a call the contents corner wins.
  EXPECT_EQ(kCorner, Anchor(true));
  table_.SetVideoRect(kA, std::nullopt);
  EXPECT_EQ(kCorner, Anchor());
}

TEST_F(MediaActivityAnchorTest, VideoOutsideContentsHidesTheElement) {
  table_.OnStarted(kA, true, true, Now());
  // The four scrolled-away videos just touch an edge of the contents, which does not count as
  // overlap. For the video at (0, 700), y = 1060 - 22 - 50 = 988 is pulled back to 778, while x =
  // 600 already fits. For the one at (900, 0), x = 1500 becomes 970 and y stays 288. The 20x20
  // video gives (-20, -52), which is raised to (0, 0).
  struct Case {
    gfx::Rect video;
    std::optional<gfx::Rect> anchor;
  } const kCases[] = {
      // Scrolled away above, below, left and right.
      {gfx::Rect(0, -400, 640, 400), std::nullopt},
      {gfx::Rect(0, 800, 640, 360), std::nullopt},
      {gfx::Rect(-640, 0, 640, 360), std::nullopt},
      {gfx::Rect(1000, 0, 640, 360), std::nullopt},
      {gfx::Rect(0, 0, 0, 0), std::nullopt},
      // Partly visible: moved inside the contents.
      {gfx::Rect(0, 700, 640, 360), gfx::Rect(600, 800 - 22, 30, 22)},
      {gfx::Rect(900, 0, 640, 360), gfx::Rect(1000 - 30, 288, 30, 22)},
      // Smaller than the button: the button is pushed to the contents' edge.
      {gfx::Rect(0, 0, 20, 20), gfx::Rect(0, 0, 30, 22)},
  };
  for (const Case& c : kCases) {
    table_.SetVideoRect(kA, c.video);
    EXPECT_EQ(c.anchor, Anchor()) << c.video;
  }
}

TEST_F(MediaActivityAnchorTest, ShrunkToFitSmallContents) {
  table_.OnStarted(kA, true, true, Now());
  table_.SetVideoRect(kA, gfx::Rect(0, 0, 20, 10));
  // Video placement caps the 30x22 element at the contents' 20x10, and the negative origin is
  // raised to 0.
  EXPECT_EQ(gfx::Rect(0, 0, 20, 10),
            table_.AnchorRect(false, gfx::Size(20, 10), kButton));
  // The corner placement keeps the element's size and may leave the contents.
  EXPECT_EQ(gfx::Rect(20 - 30 - 16, 10 - 22 - 16, 30, 22),
            table_.AnchorRect(true, gfx::Size(20, 10), kButton));
}

// The video's right and bottom edges lie at 100,000,000, so it covers the contents and the raw
// position is far outside. Fitting brings the element back to (970, 778).
TEST_F(MediaActivityAnchorTest, HugeRectanglesSaturate) {
  table_.OnStarted(kA, true, true, Now());
  table_.SetVideoRect(kA, gfx::Rect(-2'000'000'000, -2'000'000'000,
                                    2'100'000'000, 2'100'000'000));
  EXPECT_EQ(gfx::Rect(1000 - 30, 800 - 22, 30, 22), Anchor());
}

TEST_F(MediaActivityAnchorTest, LatestStartedAudiblePlayerAnchors) {
  table_.OnStarted(kB, true, true, Now());
  table_.SetVideoRect(kB, gfx::Rect(0, 0, 400, 300));
  Advance(base::Seconds(1));
  table_.OnStarted(kA, true, true, Now());
  table_.SetVideoRect(kA, gfx::Rect(500, 400, 400, 300));
  // kA started a second after kB, so its video wins although both are audible. The offsets 40 and
  // 72 are the element's size plus the inset, 30 + 10 and 22 + 50.
  EXPECT_EQ(gfx::Rect(500 + 400 - 40, 400 + 300 - 72, 30, 22), Anchor());

  // Once it stops, the other audible player takes over.
  table_.OnStopped(kA, Now());
  EXPECT_EQ(gfx::Rect(400 - 40, 300 - 72, 30, 22), Anchor());

  // With none audible, the video that went silent last anchors.
  Advance(base::Seconds(1));
  table_.OnStopped(kB, Now());
  // Both videos now carry a silence stamp, and kB's is one second later than kA's.
  EXPECT_EQ(gfx::Rect(400 - 40, 300 - 72, 30, 22), Anchor());
}

// kB is started first but kA has the lower key, so the result shows that ties follow the stored
// order and not the order of the calls.
TEST_F(MediaActivityAnchorTest, EqualStartTimesPickFirstInKeyOrder) {
  table_.OnStarted(kB, true, true, Now());
  table_.OnStarted(kA, true, true, Now());
  table_.SetVideoRect(kA, gfx::Rect(0, 0, 400, 300));
  table_.SetVideoRect(kB, gfx::Rect(500, 400, 400, 300));
  EXPECT_EQ(gfx::Rect(400 - 40, 300 - 72, 30, 22), Anchor());
}

// kA has a visible video but no audio, so it is not audible. kB is chosen for its sound, and
// having no video it leads to the corner; kA's rectangle is not used as a substitute.
TEST_F(MediaActivityAnchorTest, AudioOnlyAnchorUsesTheCorner) {
  table_.OnStarted(kA, true, false, Now());
  table_.SetVideoRect(kA, gfx::Rect(0, 0, 400, 300));
  table_.OnStarted(kB, false, true, Now());
  EXPECT_EQ(kCorner, Anchor());
}

}  // namespace
}  // namespace welm_captions
