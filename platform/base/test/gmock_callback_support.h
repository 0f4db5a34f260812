// Stand-in for the platform's gmock actions that run callbacks passed to a
// mocked method: RunOnceCallback<N>(args...), RunCallback<N>(args...),
// RunClosure(closure), RunOnceClosure(closure).
#ifndef BASE_TEST_GMOCK_CALLBACK_SUPPORT_H_
#define BASE_TEST_GMOCK_CALLBACK_SUPPORT_H_

#include <memory>
#include <tuple>
#include <utility>

#include "base/functional/callback.h"
#include "gmock/gmock.h"

namespace base {
namespace test {

// Runs the mocked method's N-th argument, a OnceCallback, with copies of
// |run_args|.
template <size_t N, typename... RunArgs>
auto RunOnceCallback(RunArgs&&... run_args) {
  return [... bound = std::forward<RunArgs>(run_args)](
             auto&&... args) -> decltype(auto) {
    auto&& callback = std::get<N>(std::forward_as_tuple(args...));
    return std::move(callback).Run(bound...);
  };
}

// Runs the mocked method's N-th argument, a RepeatingCallback, with copies of
// |run_args|.
template <size_t N, typename... RunArgs>
auto RunCallback(RunArgs&&... run_args) {
  return [... bound = std::forward<RunArgs>(run_args)](
             auto&&... args) -> decltype(auto) {
    return std::get<N>(std::forward_as_tuple(args...)).Run(bound...);
  };
}

inline auto RunClosure(RepeatingClosure closure) {
  return [closure](auto&&...) { closure.Run(); };
}

// The closure runs on the first call only.
inline auto RunOnceClosure(OnceClosure closure) {
  auto holder = std::make_shared<OnceClosure>(std::move(closure));
  return [holder](auto&&...) {
    if (*holder) {
      std::move(*holder).Run();
    }
  };
}

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_GMOCK_CALLBACK_SUPPORT_H_
