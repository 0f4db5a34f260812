// Stand-in for the platform's PassKey: a token only T can make, so that a
// public method can still be restricted to T.
#ifndef BASE_TYPES_PASS_KEY_H_
#define BASE_TYPES_PASS_KEY_H_

namespace base {

template <typename T>
class PassKey {
 private:
  friend T;
  PassKey() = default;
};

}  // namespace base

#endif  // BASE_TYPES_PASS_KEY_H_
