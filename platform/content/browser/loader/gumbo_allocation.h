// The gumbo parser's memory, which the stand-in's reader provides in place of
// the parser's own allocation functions. Owning all of a parse's memory lets
// the reader free what the parser leaves behind when it stops early (at too
// deep a nesting or past its work it keeps the token it was to handle again),
// and abandon a parse at once: the parser holds nothing else. The parser's
// patch counts its work and stops after a token once past its bound; a single
// token that would do twice that much, or a parse that runs past a generous
// processor time (the last resort, should some work go uncounted), is
// abandoned here.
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
    // The parse took more than its processor time.
    kTime,
  };

  // Parses `size` bytes at `html`; null when the parse was abandoned, for
  // abandoned(). The parser looks at the time only when it allocates, which it
  // does for every token.
  GumboOutput* Parse(const GumboOptions& options,
                     const char* html,
                     size_t size,
                     std::chrono::nanoseconds cpu_time);
  Abandoned abandoned() const { return abandoned_; }

  // The innermost scope on this thread; null outside any.
  static GumboAllocationScope* Current();

  // Called by each allocation: abandons the parse once past its time.
  void OnAllocation();
  // Called by the parser when its work runs away; does not return.
  [[noreturn]] void OnWorkExhausted();

  Links& live() { return live_; }

 private:
  Links live_;
  GumboAllocationScope* const outer_;
  // Set while Parse runs.
  std::jmp_buf* abandon_ = nullptr;
  std::chrono::nanoseconds deadline_{};
  unsigned allocations_ = 0;
  Abandoned abandoned_ = Abandoned::kNo;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_GUMBO_ALLOCATION_H_
