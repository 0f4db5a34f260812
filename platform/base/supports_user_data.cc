#include "base/supports_user_data.h"

#include <utility>

namespace base {

SupportsUserData::SupportsUserData() = default;

SupportsUserData::~SupportsUserData() {
  ClearAllUserData();
}

SupportsUserData::Data* SupportsUserData::GetUserData(const void* key) const {
  auto it = user_data_.find(key);
  return it == user_data_.end() ? nullptr : it->second.get();
}

void SupportsUserData::SetUserData(const void* key,
                                   std::unique_ptr<Data> data) {
  // The old data is destroyed after the slot holds the new, so that its
  // destructor finds a consistent map.
  std::unique_ptr<Data> old = std::move(user_data_[key]);
  user_data_[key] = std::move(data);
}

void SupportsUserData::RemoveUserData(const void* key) {
  auto it = user_data_.find(key);
  if (it == user_data_.end()) {
    return;
  }
  std::unique_ptr<Data> old = std::move(it->second);
  user_data_.erase(it);
}

void SupportsUserData::ClearAllUserData() {
  // Data whose destructor looks up other data still finds the map valid.
  std::map<const void*, std::unique_ptr<Data>> data;
  data.swap(user_data_);
}

}  // namespace base
