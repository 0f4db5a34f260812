// Stand-in for the platform's base::SupportsUserData: objects of other layers
// attached to an object under a key and destroyed with it. One sequence.
#ifndef BASE_SUPPORTS_USER_DATA_H_
#define BASE_SUPPORTS_USER_DATA_H_

#include <map>
#include <memory>

namespace base {

class SupportsUserData {
 public:
  class Data {
   public:
    virtual ~Data() = default;
  };

  SupportsUserData();
  SupportsUserData(const SupportsUserData&) = delete;
  SupportsUserData& operator=(const SupportsUserData&) = delete;
  virtual ~SupportsUserData();

  // Null when nothing is attached under `key`.
  Data* GetUserData(const void* key) const;
  // Replaces (and destroys) what `key` held.
  void SetUserData(const void* key, std::unique_ptr<Data> data);
  void RemoveUserData(const void* key);

 protected:
  // For an owner whose data must go before the rest of it.
  void ClearAllUserData();

 private:
  std::map<const void*, std::unique_ptr<Data>> user_data_;
};

}  // namespace base

#endif  // BASE_SUPPORTS_USER_DATA_H_
