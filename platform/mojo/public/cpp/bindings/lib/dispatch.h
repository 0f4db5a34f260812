// Stand-in for the dispatch part of the platform's generated stubs: the
// receiving side of a message that needs no checks beyond its types calls the
// implementation's method with the copied arguments.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_DISPATCH_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_DISPATCH_H_

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"

namespace mojo::internal {

template <typename Interface, auto kMethod, typename... Args>
bool DispatchToImpl(Args... args, void* impl) {
  (static_cast<Interface*>(impl)->*kMethod)(std::move(args)...);
  return true;
}

// The message for a call of `kMethod` with `args`, copied or moved into the
// message.
template <typename Interface, auto kMethod, typename... Args>
Message MakeCallMessage(Args... args) {
  return base::BindOnce(&DispatchToImpl<Interface, kMethod, Args...>,
                        std::move(args)...);
}

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_DISPATCH_H_
