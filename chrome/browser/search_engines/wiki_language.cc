/*
 * Picks a language by counting, per script, the UTF-16 units of the query that ScriptOf assigns to
 * one, then mapping the leading non-Latin script to a language. WikiLanguageForQuery walks the
 * preferences for a first match and falls back to a per-script table. The enum values serve as
 * indices into both the counts and that table, so their order, kScriptCount and kScriptDefaults
 * must change together.
 */
#include "chrome/browser/search_engines/wiki_language.h"

#include <array>

#include "components/omnibox/browser/xlit_languages.h"

namespace {

constexpr size_t kScriptCount = 12;

IndicScript ScriptOf(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
      (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
      (c >= 0x1E00 && c <= 0x1EFF)) {
    return IndicScript::kLatin;
  }
  if (c >= 0x0900 && c <= 0x0D7F) {
    // Nine blocks of 128 from Devanagari to Malayalam; dandas and digits
    // (offsets 0x64 to 0x6F) belong to no language.
    const int offset = (c - 0x0900) % 128;
    if (offset >= 0x64 && offset <= 0x6F) {
      return IndicScript::kNone;
    }
    // Block order gives the enum value: Tamil U+0BA4 lies 676 past 0x0900, and 676 / 128 = 5, so
    // it yields 6, the slot of "ta".
    return static_cast<IndicScript>(1 + (c - 0x0900) / 128);
  }
  if (c >= 0xA8E0 && c <= 0xA8FF) {
    return IndicScript::kDevanagari;
  }
  if ((c >= 0x0620 && c <= 0x065F) || (c >= 0x066E && c <= 0x06D3) ||
      c == 0x06D5 || (c >= 0x06FA && c <= 0x06FF) ||
      (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) {
    return IndicScript::kArabic;
  }
  if ((c >= 0xABC0 && c <= 0xABED && c != 0xABEB) ||
      (c >= 0xAAE0 && c <= 0xAAF6)) {
    return IndicScript::kMeeteiMayek;
  }
  return IndicScript::kNone;
}

// Indexed by script 1 to 11.
constexpr std::array<const char*, kScriptCount> kScriptDefaults = {
    "en", "hi", "bn", "pa", "gu", "or", "ta", "te", "kn", "ml", "ur", "mni"};

}  // namespace

std::string WikiLanguageForQuery(std::u16string_view query,
                                 std::string_view language_preferences) {
  std::array<size_t, kScriptCount> counts{};
  for (char16_t c : query) {
    const IndicScript script = ScriptOf(c);
    if (script != IndicScript::kNone) {
      ++counts[static_cast<size_t>(script)];
    }
  }
  // The lowest index wins a tie, so only a strictly larger count takes over.
  size_t winner = 0;
  for (size_t script = 1; script < kScriptCount; ++script) {
    // Index 0 holds the Latin count, so with no winner yet the bar is 0 rather than counts[0];
    // three Tamil letters beside three Latin ones must still become the winner.
    if (counts[script] > (winner ? counts[winner] : 0)) {
      winner = script;
    }
  }
  if (!winner || counts[0] > counts[winner]) {
    return "en";
  }
  for (const XlitLanguage* language :
       ParseAcceptLanguagesToSupported(language_preferences)) {
    // Bodo has no Wikipedia of its own.
    if (static_cast<size_t>(language->script) == winner &&
        language->engine_key != "brx") {
      return std::string(language->engine_key);
    }
  }
  return kScriptDefaults[winner];
}
