// Stand-in for the platform's net/base/net_errors.h: network error codes and
// their names.
#ifndef NET_BASE_NET_ERRORS_H_
#define NET_BASE_NET_ERRORS_H_

#include <string>

namespace net {

enum Error {
  OK = 0,
#define NET_ERROR(label, value) ERR_##label = value,
#include "net/base/net_error_list.h"
#undef NET_ERROR
};

// "net::ERR_FAILED" style; "net::OK" for OK and "net::<unknown>" for a code not
// in the list.
std::string ErrorToString(int error);
// The same without the "net::" prefix.
std::string ErrorToShortString(int error);

}  // namespace net

#endif  // NET_BASE_NET_ERRORS_H_
