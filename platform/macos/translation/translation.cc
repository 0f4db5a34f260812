/*
 * Answers language availability and translation requests from the scripted environment instead of
 * a real translation engine. Both classes reduce their languages to a pair of minimal identifiers
 * and look that pair up, so regional variants share one entry.
 */
#include "macos/translation/translation.h"

#include <utility>

#include "macos/internal/environment.h"

namespace translation {

namespace {

macos_testing::LanguagePair PairOf(const foundation::Locale::Language& from,
                                   const foundation::Locale::Language& to) {
  return {from.minimalIdentifier(), to.minimalIdentifier()};
}

}  // namespace

LanguageAvailability::Status LanguageAvailability::status(
    const foundation::Locale::Language& from,
    const foundation::Locale::Language& to) const {
  // Three states in one optional: no value means the pair is not in the script, false means known
  // but not installed.
  std::optional<bool> installed =
      macos_internal::Environment::Get().PairInstalled(PairOf(from, to));
  if (!installed) {
    return Status::kUnsupported;
  }
  return *installed ? Status::kInstalled : Status::kSupported;
}

TranslationSession::TranslationSession(
    foundation::Locale::Language installed_source,
    foundation::Locale::Language target)
    : source_(std::move(installed_source)), target_(std::move(target)) {}

swift::Result<TranslationSession::Response> TranslationSession::translate(
    const std::string& string) const {
  macos_internal::Environment& environment = macos_internal::Environment::Get();
  const macos_testing::LanguagePair pair = PairOf(source_, target_);
  // The hook may block, so the pair is looked up only after it returns.
  environment.RunStepHook("translate", pair.from + ">" + pair.to);
  // Comparing with true rejects both an absent pair and one that is not installed.
  if (environment.PairInstalled(pair) != true) {
    return swift::Error{"TranslationSession: languages not installed"};
  }
  std::optional<macos_testing::Phrase> phrase =
      environment.PhraseFor(pair, string);
  if (phrase && phrase->fails) {
    return swift::Error{"TranslationSession: translation failed"};
  }
  return Response{string, phrase ? phrase->translated : string};
}

}  // namespace translation
