// Stand-in for the platform's BindLambdaForTesting: a callback from a lambda
// that may capture. Copyable lambdas give a RepeatingCallback, move-only ones a
// OnceCallback.
#ifndef BASE_TEST_BIND_H_
#define BASE_TEST_BIND_H_

#include <type_traits>
#include <utility>

#include "base/functional/bind.h"

namespace base {

template <typename Lambda>
auto BindLambdaForTesting(Lambda&& lambda) {
  if constexpr (std::is_copy_constructible_v<std::decay_t<Lambda>>) {
    return BindRepeating(std::forward<Lambda>(lambda));
  } else {
    return BindOnce(std::forward<Lambda>(lambda));
  }
}

}  // namespace base

#endif  // BASE_TEST_BIND_H_
