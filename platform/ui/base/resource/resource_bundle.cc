/*
 * Keeps resources in a map shared by the whole process, with each access to the map made under one
 * lock so that threads can read and change it together.
 */
#include "ui/base/resource/resource_bundle.h"

#include <utility>

namespace ui {

// static
ResourceBundle& ResourceBundle::GetSharedInstance() {
  // Never destroyed: resources are read until the process ends.
  static ResourceBundle* const instance = new ResourceBundle();
  return *instance;
}

std::string ResourceBundle::LoadDataResourceString(int resource_id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = resources_.find(resource_id);
  // The copy is made while the lock is held, so a later replacement cannot disturb the caller's
  // text.
  return it == resources_.end() ? std::string() : it->second;
}

void ResourceBundle::AddDataResource(int resource_id, std::string data) {
  std::lock_guard<std::mutex> hold(lock_);
  resources_[resource_id] = std::move(data);
}

void ResourceBundle::RemoveDataResource(int resource_id) {
  std::lock_guard<std::mutex> hold(lock_);
  resources_.erase(resource_id);
}

}  // namespace ui
