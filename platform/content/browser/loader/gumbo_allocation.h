// The gumbo parser's memory, which the stand-in's reader provides in place of
// the parser's own allocation functions. Owning all of a parse's memory lets
// the reader free what the parser leaves behind when it stops early (at too
// deep a nesting or past its work it keeps the token it was to handle again),
// and abandon a parse at once: the parser holds nothing else. It also bounds
// the parse's memory, which its work does not: reopening formatting elements
// copies them and their attributes, so a small document can ask for
// gigabytes. The parser's patch stops after a token once its work or its
// memory is past the bound; a single token that would take either to twice
// that, or a parse that runs past a generous processor time (the last resort,
// should some work go uncounted), is abandoned here.
#ifndef CONTENT_BROWSER_LOADER_GUMBO_ALLOCATION_H_
#define CONTENT_BROWSER_LOADER_GUMBO_ALLOCATION_H_

#include <gumbo.h>

#include <chrono>
#include <csetjmp>
#include <cstddef>

namespace content {

// Lives on the stack of one thread around a parse and the destruction of its
// output; what the parser allocates on that thread meanwhile and has not freed
// is freed with it. Scopes nest.
class GumboAllocationScope {
 public:
  // A node of the circular list of the scope's live blocks.
  struct Links {
    Links* previous;
    Links* next;
  };

  GumboAllocationScope();
  GumboAllocationScope(const GumboAllocationScope&) = delete;
  GumboAllocationScope& operator=(const GumboAllocationScope&) = delete;
  ~GumboAllocationScope();

  enum class Abandoned {
    kNo,
    // The parser's work within one token passed twice options.max_work.
    kWork,
    // The parse's memory within one token passed twice its bound.
    kMemory,
    // The parse took more than its processor time.
    kTime,
  };

  // Parses `size` bytes at `html` with at most `memory` bytes live (the
  // parser's requests and this scope's bookkeeping of each); null when the
  // parse was abandoned, for abandoned(). The parser looks at the time only
  // when it allocates, which it does for every token.
  GumboOutput* Parse(const GumboOptions& options,
                     const char* html,
                     size_t size,
                     size_t memory,
                     std::chrono::nanoseconds cpu_time);
  Abandoned abandoned() const { return abandoned_; }
  // The most the parse had live at once.
  size_t peak_bytes() const { return peak_bytes_; }

  // The innermost scope on this thread; null outside any.
  static GumboAllocationScope* Current();

  // Called by each allocation of `size` bytes: abandons the parse once past
  // twice its memory or past its time.
  void OnAllocation(size_t size);
  // Whether the parse's memory is past its bound, which the parser asks after
  // each token.
  bool MemoryExhausted() const;
  void OnBlockLinked(size_t size);
  void OnBlockUnlinked(size_t size);
  // Called by the parser when its work runs away; does not return.
  [[noreturn]] void OnWorkExhausted();

  Links& live() { return live_; }

 private:
  Links live_;
  GumboAllocationScope* const outer_;
  // Set while Parse runs.
  std::jmp_buf* abandon_ = nullptr;
  std::chrono::nanoseconds deadline_{};
  size_t memory_ = 0;
  size_t live_bytes_ = 0;
  size_t peak_bytes_ = 0;
  unsigned allocations_ = 0;
  Abandoned abandoned_ = Abandoned::kNo;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_GUMBO_ALLOCATION_H_
