/*
 * Keeps message texts by id in one map for the whole process and returns them, with placeholders
 * filled in where asked. The getters go through Lookup, which copies the text out under the lock;
 * filling and conversion to UTF-8 then work on that copy without it. The functions that add texts
 * take the same lock, and a message has to be added before it can be found.
 */
#include "ui/base/l10n/l10n_util.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"

namespace l10n_util {
namespace {

struct Pack {
  std::mutex lock;
  std::map<int, std::u16string> messages;
};

Pack& GetPack() {
  // Never destroyed, so lookups made while the process shuts down still find the map.
  static base::NoDestructor<Pack> pack;
  return *pack;
}

std::u16string Lookup(int message_id) {
  Pack& pack = GetPack();
  std::lock_guard<std::mutex> hold(pack.lock);
  auto it = pack.messages.find(message_id);
  if (it == pack.messages.end()) {
    LOG(ERROR) << "No localized string for message " << message_id;
    return std::u16string();
  }
  // The copy is made before the lock is released, as another thread may replace the stored text
  // right after.
  return it->second;
}

// "$n" takes the n-th substitution; a "$" before anything else, or before a
// number without a substitution, is kept as it stands.
std::u16string Fill(const std::u16string& format,
                    const std::vector<std::u16string>& substitutions) {
  std::u16string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // A "$" at the very end has nothing after it and is copied like any other character.
    if (format[i] == u'$' && i + 1 < format.size()) {
      const char16_t next = format[i + 1];
      if (next == u'$') {
        out.push_back(u'$');
        ++i;
        continue;
      }
      if (next >= u'1' && next <= u'9') {
        // With one substitution, "$1 of $2" fills the first and keeps "$2", whose index 1 is out
        // of range. Only one digit is read, so "$12" is the first substitution followed by "2".
        // Inserted text is not scanned again, so a "$1" inside it stays.
        const size_t index = static_cast<size_t>(next - u'1');
        if (index < substitutions.size()) {
          out += substitutions[index];
          ++i;
          continue;
        }
      }
    }
    out.push_back(format[i]);
  }
  return out;
}

}  // namespace

std::u16string GetStringUTF16(int message_id) {
  return Lookup(message_id);
}

std::string GetStringUTF8(int message_id) {
  return base::UTF16ToUTF8(Lookup(message_id));
}

std::u16string GetStringFUTF16(int message_id, const std::u16string& a) {
  return Fill(Lookup(message_id), {a});
}

std::u16string GetStringFUTF16(int message_id,
                               const std::u16string& a,
                               const std::u16string& b) {
  return Fill(Lookup(message_id), {a, b});
}

std::string GetStringFUTF8(int message_id, const std::u16string& a) {
  return base::UTF16ToUTF8(GetStringFUTF16(message_id, a));
}

std::string GetStringFUTF8(int message_id,
                           const std::u16string& a,
                           const std::u16string& b) {
  return base::UTF16ToUTF8(GetStringFUTF16(message_id, a, b));
}

void AddLocalizedStringResource(int message_id, std::u16string text) {
  Pack& pack = GetPack();
  std::lock_guard<std::mutex> hold(pack.lock);
  pack.messages[message_id] = std::move(text);
}

bool HasLocalizedStringResource(int message_id) {
  Pack& pack = GetPack();
  std::lock_guard<std::mutex> hold(pack.lock);
  // The answer may be out of date once the lock is released; to add only what is missing, use
  // AddLocalizedStringResourcesIfMissing, which checks and adds under one lock.
  return pack.messages.count(message_id) > 0;
}

void AddLocalizedStringResourcesIfMissing(
    base::span<const LocalizedStringResource> resources) {
  Pack& pack = GetPack();
  // Held for the whole group, so other threads see all of its messages or none.
  std::lock_guard<std::mutex> hold(pack.lock);
  for (const LocalizedStringResource& resource : resources) {
    pack.messages.try_emplace(resource.message_id, resource.text);
  }
}

}  // namespace l10n_util
