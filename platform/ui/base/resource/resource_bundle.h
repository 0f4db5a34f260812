// Stand-in for the platform's ui::ResourceBundle: the application's resource
// pack, read as data resources by id. The stand-in browser adds the pack's
// resources at start-up.
#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_

#include <map>
#include <mutex>
#include <string>

namespace ui {

class ResourceBundle {
 public:
  static ResourceBundle& GetSharedInstance();

  ResourceBundle(const ResourceBundle&) = delete;
  ResourceBundle& operator=(const ResourceBundle&) = delete;

  // The resource's bytes as text; empty when the pack has no such resource.
  std::string LoadDataResourceString(int resource_id) const;

  // Adds (or replaces) a resource of the pack.
  void AddDataResource(int resource_id, std::string data);
  void RemoveDataResource(int resource_id);

 private:
  ResourceBundle() = default;

  mutable std::mutex lock_;
  std::map<int, std::string> resources_;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
