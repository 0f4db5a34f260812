/*
 * Runs incoming messages at either end of a pipe, and turns a failed one into an error report, a
 * closed pipe and a posted disconnect notice. During a receiver's dispatch a thread-local pointer
 * names it, which is how the free functions find the receiver to blame. Reset, unbinding and error
 * closing invalidate the endpoint's weak pointers, so callbacks still holding one no longer reach
 * it. The remote end can also keep an idle timer, restarted by each send and by the release of the
 * last group reference.
 */
#include "mojo/public/cpp/bindings/lib/endpoints.h"

#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/message.h"

namespace mojo {
namespace {

struct ErrorHandlerState {
  base::Lock lock;
  ProcessErrorCallback callback;
};

ErrorHandlerState& GetErrorHandlerState() {
  static base::NoDestructor<ErrorHandlerState> state;
  return *state;
}

thread_local internal::ReceiverEndpoint* g_dispatching = nullptr;

void ReportBadMessageFor(base::WeakPtr<internal::EndpointBase> endpoint,
                         const std::string& error) {
  // The downcast holds because GetBadMessageCallback() takes its pointer from a ReceiverEndpoint.
  // The pointer is null once that receiver was destroyed, reset, unbound or closed with an error;
  // the error then goes to the process handler alone and no pipe is closed.
  if (auto* receiver =
          static_cast<internal::ReceiverEndpoint*>(endpoint.get())) {
    receiver->ReportBadMessage(error);
  } else {
    internal::ReportProcessError(error);
  }
}

}  // namespace

void SetDefaultProcessErrorHandler(ProcessErrorCallback callback) {
  ErrorHandlerState& state = GetErrorHandlerState();
  base::AutoLock guard(state.lock);
  state.callback = std::move(callback);
}

void ReportBadMessage(const std::string& error) {
  internal::ReceiverEndpoint* receiver = internal::ReceiverEndpoint::current();
  DCHECK(receiver) << "ReportBadMessage called outside a message dispatch";
  if (receiver) {
    receiver->ReportBadMessage(error);
  }
}

ReportBadMessageCallback GetBadMessageCallback() {
  internal::ReceiverEndpoint* receiver = internal::ReceiverEndpoint::current();
  DCHECK(receiver) << "GetBadMessageCallback called outside a message dispatch";
  base::WeakPtr<internal::EndpointBase> endpoint;
  if (receiver) {
    endpoint = receiver->GetWeakPtrForBadMessage();
  }
  return base::BindOnce(&ReportBadMessageFor, endpoint);
}

namespace internal {

void ReportProcessError(const std::string& error) {
  ProcessErrorCallback callback;
  {
    ErrorHandlerState& state = GetErrorHandlerState();
    base::AutoLock guard(state.lock);
    // Copied out so that the handler runs without the lock held; a handler that calls
    // SetDefaultProcessErrorHandler() would otherwise deadlock.
    callback = state.callback;
  }
  if (callback) {
    callback.Run(error);
  } else {
    LOG(ERROR) << "Bad message: " << error;
  }
}

EndpointBase::EndpointBase(const char* interface_name, Pipe::Side side)
    : interface_name_(interface_name), side_(side) {
  // Lets an endpoint be constructed on one sequence and used on another: the first checked call,
  // normally Bind(), fixes the sequence.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

EndpointBase::~EndpointBase() {
  Reset();
}

void EndpointBase::Bind(scoped_refptr<Pipe> pipe) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(!pipe_);
  pipe_ = std::move(pipe);
  connected_ = true;
  pipe_->Bind(side_, weak_factory_.GetWeakPtr());
}

void EndpointBase::Reset() {
  if (!pipe_) {
    return;
  }
  // Also cancels a disconnect notice that CloseWithError() has posted but that has not run yet, so
  // the handler stays silent after a reset.
  weak_factory_.InvalidateWeakPtrs();
  pipe_->Close(side_);
  pipe_ = nullptr;
  connected_ = false;
  disconnect_handler_.Reset();
}

scoped_refptr<Pipe> EndpointBase::Unbind() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pipe_) {
    return nullptr;
  }
  weak_factory_.InvalidateWeakPtrs();
  pipe_->Unbind(side_);
  connected_ = false;
  disconnect_handler_.Reset();
  // The next Bind() may happen on a different sequence. The pipe is handed over still open, and
  // messages not yet delivered wait in it.
  DETACH_FROM_SEQUENCE(sequence_checker_);
  return std::move(pipe_);
}

void EndpointBase::OnPeerClosed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NotifyDisconnect();
}

void EndpointBase::CloseWithError(const std::string& error) {
  ReportProcessError(error);
  if (!pipe_) {
    return;
  }
  // Messages already on their way are dropped; the handler runs after the
  // current task, never inside the implementation's own method.
  weak_factory_.InvalidateWeakPtrs();
  // `pipe_` itself is kept, so is_bound() stays true while is_connected() turns false, until
  // Reset() or Unbind() lets go of it.
  pipe_->Close(side_);
  connected_ = false;
  // This weak pointer is made after the invalidation above, so it is valid, yet a later Reset(),
  // Unbind() or destruction still cancels the task.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&EndpointBase::NotifyDisconnect,
                                weak_factory_.GetWeakPtr()));
}

void EndpointBase::NotifyDisconnect() {
  connected_ = false;
  // The handler may destroy this endpoint.
  base::OnceClosure handler = std::move(disconnect_handler_);
  if (handler) {
    std::move(handler).Run();
  }
}

ReceiverEndpoint::ReceiverEndpoint(const char* interface_name, void* impl)
    : EndpointBase(interface_name, Pipe::kReceiverSide), impl_(impl) {}

ReceiverEndpoint::~ReceiverEndpoint() {
  if (g_dispatching == this) {
    g_dispatching = nullptr;
  }
}

// static
ReceiverEndpoint* ReceiverEndpoint::current() {
  return g_dispatching;
}

void ReceiverEndpoint::ReportBadMessage(const std::string& error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CloseWithError(error);
}

void ReceiverEndpoint::Accept(uint32_t method_index, Message message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pre_dispatch_) {
    pre_dispatch_.Run();
  }
  // Turns null not only on destruction but also when the implementation resets, unbinds or reports
  // a bad message during the call. In those cases the result is ignored, so a message already
  // reported bad is not reported a second time.
  base::WeakPtr<EndpointBase> self = GetWeakPtr();
  // Saved and restored because a dispatch can nest inside another on the same thread; the outer
  // receiver must be current again when the inner one returns.
  ReceiverEndpoint* previous = g_dispatching;
  g_dispatching = this;
  const bool valid = std::move(message).Run(impl_);
  // The implementation may have destroyed this receiver while handling the
  // message.
  if (!self) {
    g_dispatching = previous;
    return;
  }
  g_dispatching = previous;
  if (!valid) {
    CloseWithError(std::string("Validation failed for ") + interface_name() +
                   " [method index " + std::to_string(method_index) + "]");
  }
}

base::WeakPtr<EndpointBase> ReceiverEndpoint::GetWeakPtrForBadMessage() {
  return GetWeakPtr();
}

RemoteEndpoint::RemoteEndpoint(const char* interface_name)
    : EndpointBase(interface_name, Pipe::kRemoteSide) {}

RemoteEndpoint::~RemoteEndpoint() = default;

void RemoteEndpoint::Send(uint32_t method_index, Message message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pipe()) {
    pipe()->Send(side(), method_index, std::move(message));
  }
  if (connection_group_) {
    RestartIdleTimer();
  }
}

void RemoteEndpoint::EnableIdleTracking(base::TimeDelta timeout,
                                        base::OnceClosure on_idle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  idle_timeout_ = timeout;
  on_idle_ = std::move(on_idle);
  // The idle callbacks use their own weak factory. Invalidating the base class's pointers in
  // Unbind() or CloseWithError() therefore leaves idle tracking running; destroying the endpoint
  // ends it.
  connection_group_ = base::MakeRefCounted<ConnectionGroup>(base::BindRepeating(
      &RemoteEndpoint::RestartIdleTimer, idle_weak_factory_.GetWeakPtr()));
  RestartIdleTimer();
}

void RemoteEndpoint::AttachBoundPipe(Pipe* pipe, Pipe::Side side) {
  if (connection_group_ && pipe) {
    pipe->AttachConnectionGroupRef(side, connection_group_->AddConnectionRef());
  }
}

void RemoteEndpoint::RestartIdleTimer() {
  // Starting a running timer replaces its deadline. With a timeout of 5 s and sends at 0 s and 3
  // s, the check runs at 8 s.
  idle_timer_.Start(FROM_HERE, idle_timeout_,
                    base::BindOnce(&RemoteEndpoint::OnIdleTimer,
                                   idle_weak_factory_.GetWeakPtr()));
}

void RemoteEndpoint::OnIdleTimer() {
  // Nothing is rearmed here while references remain, because the group restarts the timer when the
  // last one goes. With a timeout of 5 s and that release at 12 s, the next check comes at about
  // 17 s. `on_idle_` is empty after it has run, so it runs at most once per EnableIdleTracking()
  // call.
  if (connection_group_->HasRefs() || !on_idle_) {
    return;
  }
  // The handler may destroy this endpoint.
  std::move(on_idle_).Run();
}

void RemoteEndpoint::Accept(uint32_t method_index, Message message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::WeakPtr<EndpointBase> self = GetWeakPtr();
  // Replies need no implementation: the closure made by WrapReply() ignores this argument and
  // returns false when its validator rejects the values. The reply callback may destroy this
  // endpoint, hence the check of `self` before any member is used.
  const bool valid = std::move(message).Run(nullptr);
  if (self && !valid) {
    CloseWithError(std::string("Validation failed for ") + interface_name() +
                   " [method index " + std::to_string(method_index) +
                   " response]");
  }
}

}  // namespace internal
}  // namespace mojo
