// Stand-in for Foundation's `Locale` and `Locale.Language` (identifiers only).
#ifndef MACOS_FOUNDATION_LOCALE_H_
#define MACOS_FOUNDATION_LOCALE_H_

#include <string>

namespace foundation {

class Locale {
 public:
  enum class IdentifierType { kICU, kBCP47 };

  // `Locale(identifier:)`: accepts the ICU ("en_IN") and the BCP 47 ("en-IN")
  // forms alike.
  explicit Locale(const std::string& identifier);

  // `locale.identifier(.bcp47)`; "und" for an identifier that names nothing.
  std::string identifier(IdentifierType type) const;

  class Language {
   public:
    // `Locale.Language(identifier:)`.
    explicit Language(const std::string& identifier);
    // The shortest identifier naming the same language ("en-US" gives "en").
    const std::string& minimalIdentifier() const { return minimal_; }

   private:
    std::string minimal_;
  };

 private:
  std::string icu_id_;
};

}  // namespace foundation

#endif  // MACOS_FOUNDATION_LOCALE_H_
