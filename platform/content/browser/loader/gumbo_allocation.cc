/*
 * Supplies the allocation functions that the gumbo parser calls, and charges each block to the
 * innermost scope on the thread, if there is one. A block has a header in front of the pointer the
 * parser gets, which links it into its scope's list and records its size. Parse sets a jump
 * target; while it is set, going past a limit jumps back there and Parse returns null. The scope's
 * destructor frees what is still linked, so the scope must outlive the parser's output.
 */
#include "content/browser/loader/gumbo_allocation.h"

#include <time.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace content {
namespace {

thread_local GumboAllocationScope* g_current_scope = nullptr;

// The parser looks at the clock once in this many allocations: the clock is
// only a last resort, and reading it costs as much as an allocation.
constexpr unsigned kAllocationsPerClockRead = 1024;

// Each block starts with its links, the scope that counts it and its size,
// padded so that what follows keeps malloc's alignment.
struct alignas(std::max_align_t) Block {
  GumboAllocationScope::Links links;
  GumboAllocationScope* scope;
  size_t size;
};

std::chrono::nanoseconds ThreadCpuTime() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) +
         std::chrono::nanoseconds(now.tv_nsec);
}

void Link(Block* block, size_t size) {
  GumboAllocationScope* scope = GumboAllocationScope::Current();
  block->scope = scope;
  block->size = size;
  // Without a scope the block is linked to itself, so that Unlink can follow both links without a
  // special case.
  if (!scope) {
    block->links.previous = block->links.next = &block->links;
    return;
  }
  GumboAllocationScope::Links& list = scope->live();
  block->links.previous = &list;
  block->links.next = list.next;
  list.next->previous = &block->links;
  list.next = &block->links;
  // The header is counted too, so a flood of tiny blocks reaches the bound by the memory it really
  // takes.
  scope->OnBlockLinked(sizeof(Block) + size);
}

void Unlink(Block* block) {
  block->links.previous->next = block->links.next;
  block->links.next->previous = block->links.previous;
  // The size goes back to the scope that was charged for it, which need not be the current one
  // when scopes nest.
  if (block->scope) {
    block->scope->OnBlockUnlinked(sizeof(Block) + block->size);
  }
}

Block* BlockOf(void* pointer) {
  return static_cast<Block*>(pointer) - 1;
}

[[noreturn]] void OutOfMemory(const char* function) {
  std::perror(function);
  std::abort();
}

}  // namespace

GumboAllocationScope::GumboAllocationScope() : outer_(g_current_scope) {
  live_.previous = live_.next = &live_;
  g_current_scope = this;
}

GumboAllocationScope::~GumboAllocationScope() {
  while (live_.next != &live_) {
    // The cast from the links to the block relies on links being the first member of Block.
    Block* block = reinterpret_cast<Block*>(live_.next);
    Unlink(block);
    std::free(block);
  }
  g_current_scope = outer_;
}

void GumboAllocationScope::OnBlockLinked(size_t size) {
  live_bytes_ += size;
  peak_bytes_ = std::max(peak_bytes_, live_bytes_);
}

void GumboAllocationScope::OnBlockUnlinked(size_t size) {
  live_bytes_ -= size;
}

GumboOutput* GumboAllocationScope::Parse(const GumboOptions& options,
                                         const char* html,
                                         size_t size,
                                         size_t memory,
                                         std::chrono::nanoseconds cpu_time) {
  // Only plain data lives in the frames that the jump leaves: the parser's C
  // frames and this one's, whose locals are set before setjmp.
  std::jmp_buf abandon;
  // Processor time of this thread, so time spent waiting to be scheduled does not count against
  // the parse.
  deadline_ = ThreadCpuTime() + cpu_time;
  memory_ = memory;
  abandon_ = &abandon;
  abandoned_ = Abandoned::kNo;
  GumboOutput* output = nullptr;
  // setjmp returns 0 at first and 1 after a jump; in the second case the assignment was never
  // reached and output is still null.
  if (setjmp(abandon) == 0) {
    output = gumbo_parse_with_options(&options, html, size);
  }
  abandon_ = nullptr;
  return output;
}

// static
GumboAllocationScope* GumboAllocationScope::Current() {
  return g_current_scope;
}

void GumboAllocationScope::OnAllocation(size_t size) {
  // Outside Parse, as when the output is destroyed, there is no target to jump to, so no limit
  // applies.
  if (!abandon_) {
    return;
  }
  // Tested before anything is allocated or unlinked, so a jump from here leaves the scope's list
  // whole. For a realloc the old block is still counted as live, next to the new size.
  if (live_bytes_ + sizeof(Block) + size > 2 * memory_) {
    abandoned_ = Abandoned::kMemory;
    std::longjmp(*abandon_, 1);
  }
  if (++allocations_ % kAllocationsPerClockRead == 0 &&
      ThreadCpuTime() > deadline_) {
    abandoned_ = Abandoned::kTime;
    std::longjmp(*abandon_, 1);
  }
}

bool GumboAllocationScope::MemoryExhausted() const {
  return abandon_ && live_bytes_ > memory_;
}

void GumboAllocationScope::OnWorkExhausted() {
  // The parser runs only inside Parse, which gives it its bound.
  if (!abandon_) {
    std::abort();
  }
  abandoned_ = Abandoned::kWork;
  std::longjmp(*abandon_, 1);
}

}  // namespace content

// The parser's allocation functions, which its own util.c would define.
extern "C" {

void* gumbo_alloc(size_t size) {
  if (content::GumboAllocationScope* scope =
          content::GumboAllocationScope::Current()) {
    scope->OnAllocation(size);
  }
  auto* block =
      static_cast<content::Block*>(std::malloc(sizeof(content::Block) + size));
  if (!block) {
    content::OutOfMemory(__func__);
  }
  content::Link(block, size);
  return block + 1;
}

void* gumbo_realloc(void* pointer, size_t size) {
  if (!pointer) {
    return gumbo_alloc(size);
  }
  content::Block* old_block = content::BlockOf(pointer);
  if (content::GumboAllocationScope* scope =
          content::GumboAllocationScope::Current()) {
    scope->OnAllocation(size);
  }
  // The block must leave the list before realloc, which may move it and leave its neighbours
  // pointing at freed memory. It is linked again at its new address and size.
  content::Unlink(old_block);
  auto* block = static_cast<content::Block*>(
      std::realloc(old_block, sizeof(content::Block) + size));
  if (!block) {
    content::OutOfMemory(__func__);
  }
  content::Link(block, size);
  return block + 1;
}

void gumbo_free(void* pointer) {
  if (!pointer) {
    return;
  }
  content::Block* block = content::BlockOf(pointer);
  content::Unlink(block);
  std::free(block);
}

char* gumbo_strdup(const char* text) {
  const size_t size = std::strlen(text) + 1;
  return static_cast<char*>(std::memcpy(gumbo_alloc(size), text, size));
}

bool gumbo_memory_exhausted() {
  const content::GumboAllocationScope* scope =
      content::GumboAllocationScope::Current();
  return scope && scope->MemoryExhausted();
}

void gumbo_work_exhausted() {
  content::GumboAllocationScope* scope =
      content::GumboAllocationScope::Current();
  if (!scope) {
    std::abort();
  }
  scope->OnWorkExhausted();
}

void gumbo_debug(const char* format, ...) {}

}  // extern "C"
