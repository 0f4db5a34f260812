// Stand-in for the platform's l10n_util: the localized messages of the
// application's resource pack, looked up by message id, with the placeholders
// $1 to $9 filled in ("$$" is a literal "$"). The platform reads the messages
// from the locale's pack; here each group of additions adds its own texts at
// start-up with AddLocalizedStringResource. Any thread.
#ifndef UI_BASE_L10N_L10N_UTIL_H_
#define UI_BASE_L10N_L10N_UTIL_H_

#include <string>

#include "base/containers/span.h"

namespace l10n_util {

// One message a group of additions brings to the pack.
struct LocalizedStringResource {
  int message_id;
  const char16_t* text;
};

// The message's text; empty (and an error logged) when the pack lacks it.
std::u16string GetStringUTF16(int message_id);
std::string GetStringUTF8(int message_id);

std::u16string GetStringFUTF16(int message_id, const std::u16string& a);
std::u16string GetStringFUTF16(int message_id,
                               const std::u16string& a,
                               const std::u16string& b);
std::string GetStringFUTF8(int message_id, const std::u16string& a);
std::string GetStringFUTF8(int message_id,
                           const std::u16string& a,
                           const std::u16string& b);

// Adds (or replaces) a message of the pack.
void AddLocalizedStringResource(int message_id, std::u16string text);
bool HasLocalizedStringResource(int message_id);
// Adds those of `resources` that the pack lacks: whoever adds a message first
// keeps it, so groups sharing an id do not depend on their order.
void AddLocalizedStringResourcesIfMissing(
    base::span<const LocalizedStringResource> resources);

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_
