// Stand-in for the platform's MessagePumpType; every kind of thread runs the
// same task loop here.
#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

namespace base {

enum class MessagePumpType { DEFAULT, UI, CUSTOM, IO, NS_RUNLOOP };

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
