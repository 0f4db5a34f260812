// Stand-in for the platform's bad-message reporting: a receiver that is handed
// a message it must refuse reports it; the pipe that carried the message is
// closed and the rest of the process runs on.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <string>

#include "base/functional/callback.h"

namespace mojo {

// Reports the message being dispatched on the current sequence as bad and
// closes its pipe. Must be called from inside a receiver's method.
void ReportBadMessage(const std::string& error);

using ReportBadMessageCallback =
    base::OnceCallback<void(const std::string& error)>;
// A callback that reports the message being dispatched now, for use after the
// method returned.
ReportBadMessageCallback GetBadMessageCallback();

// Receives every reported bad message and validation error (the platform would
// end the sending process). By default they are logged as errors.
using ProcessErrorCallback =
    base::RepeatingCallback<void(const std::string& error)>;
void SetDefaultProcessErrorHandler(ProcessErrorCallback callback);

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_
