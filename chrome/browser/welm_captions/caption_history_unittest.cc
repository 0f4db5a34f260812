/*
 * Checks the caption history, its time format and the rolling caption line against exact texts,
 * ids and limits. The history tests run on a mock clock that moves when a test advances it, so
 * elapsed times and the age limit can be checked to the microsecond. Size tests use long runs of
 * one letter, where characters and code units are equal in number. The table tests and the line
 * buffer tests need no clock.
 */
#include "chrome/browser/welm_captions/caption_history.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// env_ is declared before history_, so the mock clock exists when the constructor hands it over
// and outlives the history that keeps a pointer to it.
class CaptionHistoryTest : public testing::Test {
 protected:
  CaptionHistoryTest() {
    history_.SetTickClockForTesting(env_.GetMockTickClock());
  }

  void Advance(base::TimeDelta delta) { env_.AdvanceClock(delta); }
  std::u16string Export() const {
    return history_.ExportText(u"New stream", u"Resumed");
  }

  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CaptionHistory history_;
};

TEST_F(CaptionHistoryTest, AddFinalStampsAndStrips) {
  EXPECT_EQ(std::nullopt, history_.start());
  history_.SetDraft("  draft ", " Entwurf ");
  EXPECT_EQ(u"draft", history_.draft_text());
  EXPECT_EQ(u"Entwurf", history_.draft_translation());

  EXPECT_EQ(1, history_.AddFinal("\t hello \n"));
  // The first final sets the start itself, so its own elapsed time is zero and it exports as
  // "0:00".
  EXPECT_EQ(env_.NowTicks(), history_.start());
  EXPECT_EQ(u"", history_.draft_text());
  EXPECT_EQ(u"", history_.draft_translation());
  Advance(base::Seconds(65));
  EXPECT_EQ(2, history_.AddFinal("नमस्ते"));

  ASSERT_EQ(2u, history_.entries().size());
  const CaptionHistory::Entry& second = history_.entries()[1];
  EXPECT_EQ(CaptionHistory::kCaption, second.kind);
  EXPECT_EQ(0, second.revision);
  EXPECT_EQ(base::Seconds(65), second.elapsed);
  EXPECT_EQ(u"नमस्ते", second.text);
  EXPECT_EQ(u"0:00  hello\n1:05  नमस्ते\n", Export());
}

TEST_F(CaptionHistoryTest, BlankFinalAddsNothingButClearsDraft) {
  history_.SetDraft("draft", "translation");
  // The no-break space counts as whitespace, so this final is blank after trimming.
  EXPECT_EQ(0, history_.AddFinal(" \t\u00a0 "));
  EXPECT_TRUE(history_.empty());
  EXPECT_EQ(u"", history_.draft_text());
  EXPECT_EQ(u"", history_.draft_translation());
  // The start is still set, and the next id is not used up.
  EXPECT_NE(std::nullopt, history_.start());
  EXPECT_EQ(1, history_.AddFinal("x"));
}

TEST_F(CaptionHistoryTest, MarkStartedKeepsAnExistingStart) {
  history_.MarkStarted();
  const base::TimeTicks start = env_.NowTicks();
  Advance(base::Seconds(3));
  history_.MarkStarted();
  // The second call leaves the start three seconds back, which the caption's elapsed time then
  // shows.
  EXPECT_EQ(start, history_.start());
  history_.AddFinal("a");
  EXPECT_EQ(base::Seconds(3), history_.entries()[0].elapsed);
}

TEST_F(CaptionHistoryTest, SetTranslation) {
  const int64_t id = history_.AddFinal("namaste");
  // The empty shown text keeps "namaste", while the translation is trimmed and the revision still
  // goes up.
  history_.SetTranslation(id, "", " hello ");
  EXPECT_EQ(u"namaste", history_.entries()[0].text);
  EXPECT_EQ(u"hello", history_.entries()[0].translation);
  EXPECT_EQ(1, history_.entries()[0].revision);

  history_.SetTranslation(id, "नमस्ते", "hi");
  EXPECT_EQ(u"नमस्ते", history_.entries()[0].text);
  EXPECT_EQ(u"hi", history_.entries()[0].translation);
  EXPECT_EQ(2, history_.entries()[0].revision);

  // No entry has this id, so the existing one keeps its text and revision.
  history_.SetTranslation(id + 1, "other", "other");
  EXPECT_EQ(2, history_.entries()[0].revision);
  EXPECT_EQ(u"0:00  नमस्ते\n      hi\n", Export());
}

TEST_F(CaptionHistoryTest, Markers) {
  // Refused, as there is no caption for the marker to follow.
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  EXPECT_TRUE(history_.empty());

  history_.AddFinal("one");
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  // Refused, as the last entry is already a marker; the first of the two stays.
  history_.AddMarker(CaptionHistory::kResumeMarker);
  ASSERT_EQ(2u, history_.entries().size());
  history_.AddFinal("two");
  history_.AddMarker(CaptionHistory::kResumeMarker);
  history_.AddFinal("three");
  // A kind without an export form is stored and counted as the sixth entry, but adds no line to
  // the export.
  history_.AddMarker(7);
  EXPECT_EQ(6u, history_.entries().size());
  EXPECT_EQ(
      u"0:00  one\n"
      u"\u2014 New stream \u2014\n"
      u"0:00  two\n"
      u"\u2014 Resumed \u2014\n"
      u"0:00  three\n",
      Export());
}

TEST_F(CaptionHistoryTest, SizeLimitDropsOldestButNeverTheNewest) {
  history_.AddFinal(std::string(250'000, 'a'));
  // The total is now exactly 500,000 units, which is still within the limit.
  history_.AddFinal(std::string(250'000, 'b'));
  EXPECT_EQ(2u, history_.entries().size());
  EXPECT_FALSE(history_.trimmed());

  // One more unit makes 500,001, so a translation alone can push out the oldest caption.
  history_.SetTranslation(2, "", "c");
  ASSERT_EQ(1u, history_.entries().size());
  EXPECT_EQ(2, history_.entries()[0].id);
  EXPECT_TRUE(history_.trimmed());

  CaptionHistory single;
  single.SetTickClockForTesting(env_.GetMockTickClock());
  // A lone caption over the limit is kept, because trimming by size needs at least two entries.
  EXPECT_EQ(1, single.AddFinal(std::string(600'000, 'x')));
  EXPECT_EQ(1u, single.entries().size());
  EXPECT_FALSE(single.trimmed());
  // The units of the dropped entry are forgotten: a small caption fits.
  EXPECT_EQ(2, single.AddFinal("y"));
  EXPECT_EQ(1u, single.entries().size());
  EXPECT_EQ(3, single.AddFinal("z"));
  EXPECT_EQ(2u, single.entries().size());
}

TEST_F(CaptionHistoryTest, AgeLimit) {
  history_.AddFinal("old");
  // At exactly two hours "old" is still kept, since the age must exceed the limit.
  Advance(base::Hours(2));
  history_.AddFinal("new");
  EXPECT_EQ(2u, history_.entries().size());
  // One microsecond more takes "old" over the limit, while "new" is just one microsecond old.
  Advance(base::Microseconds(1));
  history_.AddFinal("newer");
  ASSERT_EQ(2u, history_.entries().size());
  EXPECT_EQ(u"new", history_.entries()[0].text);
  EXPECT_TRUE(history_.trimmed());
}

TEST_F(CaptionHistoryTest, MarkerAtTheHeadIsDropped) {
  history_.AddFinal(std::string(300'000, 'a'));
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  history_.AddFinal("b");
  EXPECT_EQ(3u, history_.entries().size());
  // The total reaches 600,001, so the first caption is dropped, leaving 300,001. That puts the
  // marker at the head, and it goes too, leaving "b" and the new caption.
  history_.AddFinal(std::string(300'000, 'c'));
  ASSERT_EQ(2u, history_.entries().size());
  EXPECT_EQ(u"b", history_.entries()[0].text);
}

TEST_F(CaptionHistoryTest, DropSinceGuessMark) {
  history_.AddFinal("kept");
  // Without a mark this does nothing, so the caption stays.
  history_.DropSince();
  EXPECT_EQ(1u, history_.entries().size());

  // The mark takes the value 2. The next three entries get the ids 2, 3 and 4, the marker
  // included, and all of them are dropped.
  history_.SetGuessMark();
  history_.AddFinal("guessed one");
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  history_.AddFinal("guessed two");
  history_.SetDraft("draft", "");
  history_.DropSince();
  ASSERT_EQ(1u, history_.entries().size());
  EXPECT_EQ(u"kept", history_.entries()[0].text);
  EXPECT_EQ(u"", history_.draft_text());
  // The mark is used up, and ids are not reused.
  EXPECT_EQ(5, history_.AddFinal("next"));
  // The earlier call used up the mark, so "kept" and "next" both remain.
  history_.DropSince();
  EXPECT_EQ(2u, history_.entries().size());

  history_.SetGuessMark();
  history_.ClearGuessMark();
  history_.AddFinal("after cleared mark");
  history_.DropSince();
  EXPECT_EQ(3u, history_.entries().size());
}

TEST_F(CaptionHistoryTest, ClearKeepsIdsGoing) {
  history_.AddFinal(std::string(300'000, 'a'));
  history_.AddFinal(std::string(300'000, 'b'));
  ASSERT_TRUE(history_.trimmed());
  history_.SetDraft("d", "t");
  // The mark is 3, the same id the first caption after Clear gets. If the mark survived Clear, the
  // DropSince below would remove that caption.
  history_.SetGuessMark();
  history_.Clear();
  EXPECT_TRUE(history_.empty());
  EXPECT_FALSE(history_.trimmed());
  EXPECT_EQ(std::nullopt, history_.start());
  EXPECT_EQ(u"", history_.draft_text());
  EXPECT_EQ(u"", history_.draft_translation());

  Advance(base::Seconds(30));
  EXPECT_EQ(3, history_.AddFinal("c"));
  // The start is set anew by this final, so the 30 seconds since Clear do not count.
  EXPECT_EQ(base::TimeDelta(), history_.entries()[0].elapsed);
  history_.DropSince();
  EXPECT_EQ(1u, history_.entries().size());
  // Units were reset: a large caption fits beside the new one.
  history_.AddFinal(std::string(499'000, 'e'));
  EXPECT_EQ(2u, history_.entries().size());
}

TEST_F(CaptionHistoryTest, DraftIsNotExported) {
  history_.SetDraft("draft", "translation");
  EXPECT_EQ(u"", Export());
}

// Fractions of a second are cut off, so 59,999 ms reads "0:59", and the hour form begins at
// exactly 3600 seconds. Hours are not wrapped into days. The last row is the largest 64-bit second
// count and still fits the buffer.
TEST(FormatElapsedTest, Table) {
  struct Case {
    base::TimeDelta delta;
    const char16_t* text;
  } const kCases[] = {
      {base::TimeDelta(), u"0:00"},
      {base::Milliseconds(59'999), u"0:59"},
      {base::Seconds(59), u"0:59"},
      {base::Minutes(7) + base::Seconds(5), u"7:05"},
      {base::Seconds(3599), u"59:59"},
      {base::Seconds(3600), u"1:00:00"},
      {base::Hours(1) + base::Minutes(2) + base::Seconds(3), u"1:02:03"},
      {base::Hours(123), u"123:00:00"},
      {base::TimeDelta::Max(), u"2562047788015215:30:07"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.text, FormatElapsed(c.delta)) << c.delta;
  }
}

// With n = 11 the tail begins on the blank at index 5, so "word world" is kept whole. With n = 10
// it begins on the "w" of "word", and that word is dropped because the cut goes to the next blank.
// In the last row the start moves from 1 to 2, giving two units where three were allowed.
TEST(TailAtWordTest, Table) {
  struct Case {
    const char16_t* text;
    size_t n;
    const char16_t* tail;
  } const kCases[] = {
      {u"hello word world", 16, u"hello word world"},
      {u"hello word world", 10, u"world"},
      {u"hello word world", 11, u"word world"},
      {u"abcdefghij", 4, u"ghij"},
      // A blank as the very last unit does not cut.
      {u"abc def ", 4, u"def "},
      {u"hello", 0, u""},
      // A surrogate pair is never split.
      {u"\U0001F600\U0001F601", 3, u"\U0001F601"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.tail, TailAtWord(c.text, c.n)) << c.n;
  }
}

TEST(CaptionLineBufferTest, CommitsFinalsAndShowsDraft) {
  CaptionLineBuffer buffer;
  buffer.SetDraft(" partial ");
  CaptionLineText line = buffer.Visible(20);
  EXPECT_EQ(u"", line.committed);
  EXPECT_EQ(u"partial", line.draft);

  buffer.AppendFinal("first final");
  // A blank final adds neither text nor a second blank between its neighbours.
  buffer.AppendFinal("   ");
  buffer.AppendFinal("second");
  buffer.SetDraft("more words");
  line = buffer.Visible(20);
  EXPECT_EQ(u"more words", line.draft);
  // The draft takes 10 of the 20 units. The last 10 units of "first final second" start inside
  // "final", so the cut moves on to "second".
  EXPECT_EQ(u"second", line.committed);
  line = buffer.Visible(100);
  EXPECT_EQ(u"first final second", line.committed);

  // A draft that fills the line leaves no room for committed text.
  buffer.SetDraft("0123456789");
  line = buffer.Visible(10);
  EXPECT_EQ(u"0123456789", line.draft);
  EXPECT_EQ(u"", line.committed);

  // A final replaces the draft.
  buffer.AppendFinal("third");
  EXPECT_EQ(u"", buffer.Visible(100).draft);
}

// Each word takes five units and a blank, so 166 words make 995 units and a 167th makes 1001. The
// cut then removes one whole word, and the text settles at 995, between the two bounds checked
// here.
TEST(CaptionLineBufferTest, CommittedTextIsBounded) {
  CaptionLineBuffer buffer;
  for (int i = 0; i < 300; ++i) {
    buffer.AppendFinal("word" + std::to_string(i % 10));
  }
  // The width is far above the stored limit, so Visible returns the committed text uncut.
  const std::u16string committed = buffer.Visible(5000).committed;
  EXPECT_LE(committed.size(), CaptionLineBuffer::kMaxCommitted);
  EXPECT_GT(committed.size(), CaptionLineBuffer::kMaxCommitted - 6);
  EXPECT_EQ(u"word9", committed.substr(committed.size() - 5));
  EXPECT_EQ(u'w', committed[0]);
}

}  // namespace
}  // namespace welm_captions
