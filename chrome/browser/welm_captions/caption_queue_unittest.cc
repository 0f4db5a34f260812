/*
 * Pins down the order in which queued captions come out and what resets that order. Pop hands out
 * one item and then yields nothing until OnReplied ends the wait, with waiting finals going before
 * the newest draft. Invalidate, TakeFinalTexts and Clear are told apart by what survives them: the
 * finals, the item that is out, or the generation that marks a reply as current.
 */
#include "chrome/browser/welm_captions/caption_queue.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Flattens an item into one string, so that a single comparison covers finality, text, source,
// generation and entry id.
std::string Describe(const std::optional<CaptionQueue::Item>& item) {
  if (!item) {
    return "none";
  }
  return std::string(item->is_final ? "final " : "draft ") + item->text + " " +
         item->source + " gen" + std::to_string(item->generation) + " id" +
         std::to_string(item->entry_id);
}

TEST(CaptionQueueTest, FinalsInOrderThenOnlyTheNewestDraftOneAtATime) {
  CaptionQueue queue;
  queue.Push(false, "d1", "hi", 0);
  queue.Push(true, "f1", "hi", 7);
  queue.Push(true, "f2", "ta", 8);
  queue.Push(false, "d2", "hi", 0);
  queue.Push(false, "d3", "hi", 0);

  EXPECT_EQ(Describe(queue.Pop()), "final f1 hi gen0 id7");
  EXPECT_TRUE(queue.in_flight());
  EXPECT_EQ(Describe(queue.Pop()), "none");
  queue.OnReplied();
  EXPECT_EQ(Describe(queue.Pop()), "final f2 ta gen0 id8");
  queue.OnReplied();
  EXPECT_EQ(Describe(queue.Pop()), "draft d3 hi gen0 id0");
  queue.OnReplied();
  EXPECT_EQ(Describe(queue.Pop()), "none");
  EXPECT_FALSE(queue.in_flight());
}

TEST(CaptionQueueTest, FinalDropsTheWaitingDraft) {
  CaptionQueue queue;
  queue.Push(false, "draft", "hi", 0);
  queue.Push(true, "final", "hi", 1);
  EXPECT_FALSE(queue.has_draft());
  EXPECT_EQ(Describe(queue.Pop()), "final final hi gen0 id1");
  queue.OnReplied();
  EXPECT_EQ(Describe(queue.Pop()), "none");
}

TEST(CaptionQueueTest, InvalidateClearAndTake) {
  CaptionQueue queue;
  queue.Push(true, "a", "hi", 1);
  queue.Push(true, "b", "hi", 2);
  queue.Push(false, "d", "hi", 0);
  ASSERT_TRUE(queue.Pop());

  // Invalidate: finals stay, the draft goes, the item out stays out.
  queue.Invalidate();
  EXPECT_EQ(queue.generation(), 1u);
  EXPECT_TRUE(queue.in_flight());
  EXPECT_FALSE(queue.has_draft());
  EXPECT_EQ(queue.final_count(), 1u);
  queue.OnReplied();
  // "b" was pushed at generation 0 but comes out as gen1, so a final kept through Invalidate is
  // not taken for stale when its reply arrives.
  EXPECT_EQ(Describe(queue.Pop()), "final b hi gen1 id2");

  // TakeFinalTexts keeps the in-flight state and the generation.
  queue.Push(true, "c", "hi", 3);
  queue.Push(true, "e", "hi", 4);
  queue.Push(false, "d2", "hi", 0);
  EXPECT_EQ(queue.TakeFinalTexts(), (std::vector<std::string>{"c", "e"}));
  EXPECT_TRUE(queue.in_flight());
  EXPECT_EQ(queue.generation(), 1u);
  EXPECT_FALSE(queue.has_draft());
  EXPECT_EQ(queue.final_count(), 0u);

  // Clear ends the wait.
  queue.Push(true, "f", "hi", 5);
  queue.Clear();
  EXPECT_FALSE(queue.in_flight());
  EXPECT_EQ(queue.generation(), 2u);
  EXPECT_EQ(Describe(queue.Pop()), "none");
}

}  // namespace
}  // namespace welm_captions
