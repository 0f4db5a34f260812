// Stand-in for the platform's net/base/load_flags.h: per-request loading flags.
#ifndef NET_BASE_LOAD_FLAGS_H_
#define NET_BASE_LOAD_FLAGS_H_

namespace net {

enum {
  LOAD_NORMAL = 0,
  LOAD_VALIDATE_CACHE = 1 << 0,
  LOAD_BYPASS_CACHE = 1 << 1,
  LOAD_SKIP_CACHE_VALIDATION = 1 << 2,
  LOAD_ONLY_FROM_CACHE = 1 << 3,
  LOAD_DISABLE_CACHE = 1 << 4,
  LOAD_DO_NOT_SAVE_COOKIES = 1 << 7,
};

}  // namespace net

#endif  // NET_BASE_LOAD_FLAGS_H_
