/*
 * Keeps resources in one vector with a map from names and aliases to positions, and turns them
 * into data URLs or page scripts. Add validates and decodes each entry; later lookups go through
 * Find, which returns pointers into the vector, so a further Add can invalidate them.
 * RedirectDataUrl serves the stored base64, while AssembleScriptlets joins decoded dependencies
 * and filled templates. Both check the list's permission against the resource's mask.
 */
#include "adblock_engine/resources.h"

#include <algorithm>

#include "adblock_engine/text_util.h"

namespace adblock_core {
namespace {

constexpr std::string_view kHelperMime = "fn/javascript";
// Dependencies nest rarely; the bound stops cycles.
constexpr int kMaxDependencyDepth = 8;

bool IsMimeTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') ||
         std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
}

}  // namespace

bool IsValidMediaType(std::string_view mime) {
  size_t slash = mime.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash + 1 == mime.size())
    return false;
  for (size_t i = 0; i < mime.size(); ++i) {
    // Only the first slash is exempt, so "a/b/c" is refused, as are spaces, line breaks and the
    // ';' that would add parameters to a data URL.
    if (i != slash && !IsMimeTokenChar(mime[i]))
      return false;
  }
  return true;
}

// Every check comes before the first change to the store, so a refused resource leaves nothing
// behind, not even an alias.
bool ResourceStorage::Add(Resource resource) {
  if (resource.name.empty())
    return false;
  if (!resource.is_template && !IsValidMediaType(resource.mime))
    return false;
  std::optional<std::string> decoded = Base64Decode(resource.content_base64);
  if (!decoded)
    return false;
  if (by_name_.count(resource.name))
    return false;
  for (const std::string& alias : resource.aliases) {
    if (alias.empty() || by_name_.count(alias))
      return false;
  }
  resource.decoded = std::move(*decoded);
  // This is the position the push_back below will give the resource; its name and aliases all map
  // to it.
  size_t index = resources_.size();
  by_name_.emplace(resource.name, index);
  for (const std::string& alias : resource.aliases)
    by_name_.emplace(alias, index);
  resources_.push_back(std::move(resource));
  return true;
}

const Resource* ResourceStorage::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  // The exact name wins; "noop" is looked up as "noop.js" only when nothing is called "noop".
  if (it == by_name_.end())
    it = by_name_.find(std::string(name) + ".js");
  return it == by_name_.end() ? nullptr : &resources_[it->second];
}

std::optional<std::string> ResourceStorage::RedirectDataUrl(
    std::string_view name,
    uint8_t permission) const {
  const Resource* resource = Find(name);
  if (!resource || resource->is_template || resource->mime == kHelperMime ||
      !PermissionCovers(permission, resource->permission)) {
    return std::nullopt;
  }
  return "data:" + resource->mime + ";base64," + resource->content_base64;
}

// Walks depth first and appends a dependency after its own dependencies: if the resource needs A
// and A needs B, `out` gains B, then A. `out` also serves as the list of those already collected.
// On failure it may be partly filled, so callers must discard it.
bool ResourceStorage::CollectDependencies(const Resource& resource,
                                          uint8_t permission,
                                          std::vector<const Resource*>& out,
                                          int depth) const {
  // The root is depth 0, so depth 9 fails. A cycle runs into this bound and the scriptlet is left
  // out.
  if (depth > kMaxDependencyDepth)
    return false;
  for (const std::string& name : resource.dependencies) {
    const Resource* dependency = Find(name);
    if (!dependency || !PermissionCovers(permission, dependency->permission))
      return false;
    if (std::find(out.begin(), out.end(), dependency) != out.end())
      continue;
    if (!CollectDependencies(*dependency, permission, out, depth + 1))
      return false;
    if (std::find(out.begin(), out.end(), dependency) == out.end())
      out.push_back(dependency);
  }
  return true;
}

std::string FillTemplate(std::string_view code,
                         const std::vector<std::string_view>& args) {
  std::string out;
  out.reserve(code.size());
  size_t i = 0;
  while (i < code.size()) {
    if (code.substr(i, 2) == "{{") {
      size_t j = i + 2;
      size_t n = 0;
      // The bound admits at most four digits, so n cannot overflow; a fifth digit leaves no "}}"
      // at j and the text is copied unchanged.
      while (j < code.size() && code[j] >= '0' && code[j] <= '9' && j - i < 6)
        n = n * 10 + static_cast<size_t>(code[j++] - '0');
      if (j > i + 2 && code.substr(j, 2) == "}}" && n >= 1) {
        if (n <= args.size())
          out += EscapeForJsString(args[n - 1]);
        // Skipping past the placeholder means inserted arguments are not scanned again: an
        // argument "{{2}}" is not expanded.
        i = j + 2;
        continue;
      }
    }
    out.push_back(code[i++]);
  }
  return out;
}

std::string ResourceStorage::AssembleScriptlets(
    const std::vector<Scriptlet>& scriptlets) const {
  std::vector<const Resource*> dependencies;
  std::vector<std::string_view> done;
  std::string bodies;
  for (const Scriptlet& filter : scriptlets) {
    if (std::find(done.begin(), done.end(), filter.body) != done.end())
      continue;
    std::vector<std::string_view> parts = ScriptletParts(filter.body);
    if (parts.empty())
      continue;
    const Resource* resource = Find(parts.front());
    if (!resource || !resource->is_template ||
        !PermissionCovers(filter.permission, resource->permission)) {
      continue;
    }
    // Collecting into a copy keeps a failed scriptlet from leaving stray dependencies, and
    // starting from the shared list emits common ones once.
    std::vector<const Resource*> needed = dependencies;
    if (!CollectDependencies(*resource, filter.permission, needed, 0))
      continue;
    dependencies = std::move(needed);
    // Recorded only on success, so the same body from a list with more permission can still be
    // used after an earlier one was refused.
    done.push_back(filter.body);
    // The first part names the template; the rest become arguments {{1}}, {{2}} and so on.
    parts.erase(parts.begin());
    bodies += "try {\n";
    bodies += FillTemplate(resource->decoded, parts);
    bodies += "\n} catch ( e ) { }\n";
  }
  std::string script;
  for (const Resource* dependency : dependencies) {
    script += dependency->decoded;
    script += "\n";
  }
  return script + bodies;
}

}  // namespace adblock_core
