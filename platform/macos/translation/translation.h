// Stand-in for Translation's `LanguageAvailability` and `TranslationSession`.
#ifndef MACOS_TRANSLATION_TRANSLATION_H_
#define MACOS_TRANSLATION_TRANSLATION_H_

#include <string>

#include "macos/foundation/locale.h"
#include "macos/swift/result.h"

namespace translation {

class LanguageAvailability {
 public:
  enum class Status { kInstalled, kSupported, kUnsupported };

  LanguageAvailability() = default;

  // `await status(from:to:)`.
  Status status(const foundation::Locale::Language& from,
                const foundation::Locale::Language& to) const;
};

class TranslationSession {
 public:
  struct Response {
    std::string sourceText;
    std::string targetText;
  };

  // `TranslationSession(installedSource:target:)`.
  TranslationSession(foundation::Locale::Language installed_source,
                     foundation::Locale::Language target);

  // `try await translate(_:)`: throws unless the pair is installed.
  swift::Result<Response> translate(const std::string& string) const;

 private:
  const foundation::Locale::Language source_;
  const foundation::Locale::Language target_;
};

}  // namespace translation

#endif  // MACOS_TRANSLATION_TRANSLATION_H_
