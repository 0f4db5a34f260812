// The store of redirect and scriptlet resources, and the assembly of a page's
// scriptlets from their templates. Built on the engine's sequence, then shared
// read-only by the engines given it.

#ifndef ADBLOCK_ENGINE_RESOURCES_H_
#define ADBLOCK_ENGINE_RESOURCES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "adblock_engine/cosmetic_filter.h"

namespace adblock_core {

struct Resource {
  std::string name;
  std::vector<std::string> aliases;
  bool is_template = false;
  std::string mime;  // empty for templates
  std::string content_base64;
  std::vector<std::string> dependencies;
  uint8_t permission = 0;
  std::string decoded;  // filled by ResourceStorage::Add
};

// Media type grammar check ("type/subtype", token characters only).
bool IsValidMediaType(std::string_view mime);

class ResourceStorage {
 public:
  // Refuses a resource without a name, with content that is not base64, with an
  // invalid media type, or with a name or alias already taken.
  bool Add(Resource resource);

  size_t size() const { return resources_.size(); }

  // By name or alias; a scriptlet name is also tried with ".js" appended.
  const Resource* Find(std::string_view name) const;

  // The data URL that a redirect filter of a list with `permission` serves,
  // when the resource exists, is not a template or helper function, and the
  // permission covers its mask.
  std::optional<std::string> RedirectDataUrl(std::string_view name,
                                             uint8_t permission) const;

  // The page script for `scriptlets`, in order, without duplicates: their
  // dependencies first, then each template with its arguments filled in, each
  // in its own try block. Scriptlets whose template or dependencies are missing
  // or not permitted to the filter's list are left out.
  std::string AssembleScriptlets(
      const std::vector<Scriptlet>& scriptlets) const;

 private:
  bool CollectDependencies(const Resource& resource,
                           uint8_t permission,
                           std::vector<const Resource*>& out,
                           int depth) const;

  std::vector<Resource> resources_;
  std::unordered_map<std::string, size_t> by_name_;
};

inline bool PermissionCovers(uint8_t list_permission, uint8_t resource_mask) {
  return (list_permission & resource_mask) == resource_mask;
}

// Replaces "{{n}}" placeholders with the n-th argument escaped for a JavaScript
// string; placeholders without an argument become empty.
std::string FillTemplate(std::string_view code,
                         const std::vector<std::string_view>& args);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_RESOURCES_H_
