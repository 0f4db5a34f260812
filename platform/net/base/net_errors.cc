/*
 * Turns a network error code into its name by expanding the error list into one switch case per
 * entry; other numbers give "<unknown N>".
 */
#include "net/base/net_errors.h"

namespace net {

std::string ErrorToString(int error) {
  return "net::" + ErrorToShortString(error);
}

std::string ErrorToShortString(int error) {
  switch (error) {
    case OK:
      return "OK";
#define NET_ERROR(label, value) \
  case ERR_##label:             \
    return "ERR_" #label;
#include "net/base/net_error_list.h"
#undef NET_ERROR
  }
  return "<unknown " + std::to_string(error) + ">";
}

}  // namespace net
