/*
 * Spells Hindi, Tamil or Bengali text in Latin letters, driven by one table of rules per script.
 * LatinTransliterator cuts the text into runs of the script's own units and hands each to
 * AppendWord, which parses it into syllables, drops silent vowels where the script calls for it
 * and writes out the rest. Whatever lies between words is copied unchanged, and so is a word that
 * does not parse. The tables are constant, and calls share no other state.
 */
#include "components/welm_captions/latin_transliterator.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/check.h"

namespace welm_captions {

namespace {

struct Letter {
  char16_t unit;
  std::string_view latin;
};

// Replaces the spelling of a conjunct of exactly these two consonants, in this order.
struct ClusterOverride {
  char16_t first;
  char16_t second;
  std::string_view latin;
};

// The rules for one script. A word is a run of units from `first` to `last`, both included. That
// range is wider than the letter tables: it also holds the script's digits, and a word containing
// one does not parse.
struct LatinScript {
  char16_t first;
  char16_t last;
  // Spoken after a consonant that has neither a vowel sign nor a virama.
  std::string_view inherent_vowel;
  bool schwa_deletion;
  char16_t virama;
  char16_t nukta;  // 0 for none.
  std::span<const Letter> consonants;
  // Keyed by the base consonant that the nukta follows.
  std::span<const Letter> nukta_consonants;
  std::span<const Letter> independent_vowels;
  std::span<const Letter> vowel_signs;
  std::span<const Letter> signs;
  std::span<const ClusterOverride> cluster_overrides;
  // The consonant written differently when it follows a virama inside a
  // conjunct, or 0.
  char16_t conjunct_follower;
  std::string_view conjunct_follower_latin;
};

// Several letters share a spelling, such as the four written "n", so the result cannot be turned
// back into the source text.
constexpr Letter kDevanagariConsonants[] = {
    {0x0915, "k"},  {0x0916, "kh"}, {0x0917, "g"},   {0x0918, "gh"},
    {0x0919, "n"},  {0x091A, "ch"}, {0x091B, "chh"}, {0x091C, "j"},
    {0x091D, "jh"}, {0x091E, "n"},  {0x091F, "t"},   {0x0920, "th"},
    {0x0921, "d"},  {0x0922, "dh"}, {0x0923, "n"},   {0x0924, "t"},
    {0x0925, "th"}, {0x0926, "d"},  {0x0927, "dh"},  {0x0928, "n"},
    {0x092A, "p"},  {0x092B, "f"},  {0x092C, "b"},   {0x092D, "bh"},
    {0x092E, "m"},  {0x092F, "y"},  {0x0930, "r"},   {0x0932, "l"},
    {0x0935, "v"},  {0x0936, "sh"}, {0x0937, "sh"},  {0x0938, "s"},
    {0x0939, "h"},  {0x0933, "l"},
};
// Tried before the plain table: U+091C alone is "j", but followed by the nukta it is "z".
constexpr Letter kDevanagariNuktaConsonants[] = {
    {0x0915, "q"}, {0x0916, "kh"}, {0x0917, "g"}, {0x091C, "z"},
    {0x0921, "r"}, {0x0922, "rh"}, {0x092B, "f"}, {0x092F, "y"},
};
constexpr Letter kDevanagariIndependentVowels[] = {
    {0x0905, "a"},  {0x0906, "aa"}, {0x0907, "i"},  {0x0908, "i"},
    {0x0909, "u"},  {0x090A, "u"},  {0x090B, "ri"}, {0x090F, "e"},
    {0x0910, "ai"}, {0x0913, "o"},  {0x0914, "au"}, {0x0911, "o"},
    {0x090D, "e"},
};
// The long vowel U+093E is a single "a" here, while its independent form U+0906 is "aa".
constexpr Letter kDevanagariVowelSigns[] = {
    {0x093E, "a"}, {0x093F, "i"},  {0x0940, "i"}, {0x0941, "u"},
    {0x0942, "u"}, {0x0943, "ri"}, {0x0947, "e"}, {0x0948, "ai"},
    {0x094B, "o"}, {0x094C, "au"}, {0x0949, "o"}, {0x0945, "e"},
};
constexpr Letter kDevanagariSigns[] = {
    {0x0902, "n"},
    {0x0901, "n"},
    {0x0903, "h"},
};

constexpr Letter kTamilConsonants[] = {
    {0x0B95, "k"}, {0x0B99, "ng"}, {0x0B9A, "ch"}, {0x0B9E, "nj"},
    {0x0B9F, "t"}, {0x0BA3, "n"},  {0x0BA4, "t"},  {0x0BA8, "n"},
    {0x0BAA, "p"}, {0x0BAE, "m"},  {0x0BAF, "y"},  {0x0BB0, "r"},
    {0x0BB2, "l"}, {0x0BB5, "v"},  {0x0BB4, "zh"}, {0x0BB3, "l"},
    {0x0BB1, "r"}, {0x0BA9, "n"},  {0x0B9C, "j"},  {0x0BB7, "sh"},
    {0x0BB8, "s"}, {0x0BB9, "h"},
};
constexpr Letter kTamilIndependentVowels[] = {
    {0x0B85, "a"},  {0x0B86, "aa"}, {0x0B87, "i"}, {0x0B88, "i"},
    {0x0B89, "u"},  {0x0B8A, "u"},  {0x0B8E, "e"}, {0x0B8F, "e"},
    {0x0B90, "ai"}, {0x0B92, "o"},  {0x0B93, "o"}, {0x0B94, "au"},
};
constexpr Letter kTamilVowelSigns[] = {
    {0x0BBE, "a"}, {0x0BBF, "i"}, {0x0BC0, "i"},  {0x0BC1, "u"},
    {0x0BC2, "u"}, {0x0BC6, "e"}, {0x0BC7, "e"},  {0x0BC8, "ai"},
    {0x0BCA, "o"}, {0x0BCB, "o"}, {0x0BCC, "au"},
};
constexpr Letter kTamilSigns[] = {
    {0x0B83, "h"},
};
// Without these entries the letters would simply be joined: U+0B99 and U+0B95 would give "ngk"
// instead of "ng".
constexpr ClusterOverride kTamilClusterOverrides[] = {
    {0x0BA9, 0x0BB1, "ndr"},
    {0x0BB1, 0x0BB1, "tr"},
    {0x0B99, 0x0B95, "ng"},
};

// Includes the single-unit nukta letters U+09DC, U+09DD and U+09DF, because LatinTransliterator
// splits only the Devanagari ones beforehand.
constexpr Letter kBengaliConsonants[] = {
    {0x0995, "k"},  {0x0996, "kh"}, {0x0997, "g"},   {0x0998, "gh"},
    {0x0999, "ng"}, {0x099A, "ch"}, {0x099B, "chh"}, {0x099C, "j"},
    {0x099D, "jh"}, {0x099E, "n"},  {0x099F, "t"},   {0x09A0, "th"},
    {0x09A1, "d"},  {0x09A2, "dh"}, {0x09A3, "n"},   {0x09A4, "t"},
    {0x09A5, "th"}, {0x09A6, "d"},  {0x09A7, "dh"},  {0x09A8, "n"},
    {0x09AA, "p"},  {0x09AB, "f"},  {0x09AC, "b"},   {0x09AD, "bh"},
    {0x09AE, "m"},  {0x09AF, "j"},  {0x09B0, "r"},   {0x09B2, "l"},
    {0x09B6, "sh"}, {0x09B7, "sh"}, {0x09B8, "s"},   {0x09B9, "h"},
    {0x09DC, "r"},  {0x09DD, "rh"}, {0x09DF, "y"},   {0x09CE, "t"},
};
constexpr Letter kBengaliNuktaConsonants[] = {
    {0x09A1, "r"},
    {0x09A2, "rh"},
    {0x09AF, "y"},
};
constexpr Letter kBengaliIndependentVowels[] = {
    {0x0985, "o"},  {0x0986, "a"}, {0x0987, "i"},  {0x0988, "i"},
    {0x0989, "u"},  {0x098A, "u"}, {0x098B, "ri"}, {0x098F, "e"},
    {0x0990, "oi"}, {0x0993, "o"}, {0x0994, "ou"},
};
constexpr Letter kBengaliVowelSigns[] = {
    {0x09BE, "a"}, {0x09BF, "i"},  {0x09C0, "i"}, {0x09C1, "u"},
    {0x09C2, "u"}, {0x09C3, "ri"}, {0x09C7, "e"}, {0x09C8, "oi"},
    {0x09CB, "o"}, {0x09CC, "ou"},
};
constexpr Letter kBengaliSigns[] = {
    {0x0982, "ng"},
    {0x0981, "n"},
    {0x0983, "h"},
};

// Indexed by the language number, in the order Hindi, Tamil, Bengali. The values follow the field
// order of LatinScript, so a new field must be added to all three entries.
constexpr LatinScript kLatinScripts[] = {
    {0x0900,
     0x097F,
     "a",
     true,
     0x094D,
     0x093C,
     kDevanagariConsonants,
     kDevanagariNuktaConsonants,
     kDevanagariIndependentVowels,
     kDevanagariVowelSigns,
     kDevanagariSigns,
     {},
     0,
     ""},
    {0x0B80,
     0x0BFF,
     "a",
     false,
     0x0BCD,
     0,
     kTamilConsonants,
     {},
     kTamilIndependentVowels,
     kTamilVowelSigns,
     kTamilSigns,
     kTamilClusterOverrides,
     0,
     ""},
    {0x0980,
     0x09FF,
     "o",
     true,
     0x09CD,
     0x09BC,
     kBengaliConsonants,
     kBengaliNuktaConsonants,
     kBengaliIndependentVowels,
     kBengaliVowelSigns,
     kBengaliSigns,
     {},
     0x09AF,
     "y"},
};

constexpr char16_t kDanda = 0x0964;
constexpr char16_t kDoubleDanda = 0x0965;

// Returns null when the unit is not in the table, which callers use to decide what kind of unit
// they are looking at.
const Letter* Find(std::span<const Letter> letters, char16_t unit) {
  for (const Letter& letter : letters) {
    if (letter.unit == unit) {
      return &letter;
    }
  }
  return nullptr;
}

// One spoken unit: leading consonants, a vowel and trailing signs. An independent vowel has no
// onset and a consonant count of 0; a consonant closed by a virama has an empty vowel.
struct Syllable {
  std::string onset;
  int consonant_count = 0;
  std::string vowel;
  // Set only when the vowel was supplied by the script and not written; no other vowel may be
  // dropped.
  bool inherent = false;
  // The vowel text stays in place when this is set, so whoever writes the syllable has to check
  // the flag.
  bool deleted = false;
  std::string coda;
};

// `units` is how far the caller must advance: 2 when a nukta was consumed, 0 when nothing matched.
struct ConsonantMatch {
  const Letter* letter = nullptr;
  size_t units = 0;
};

// `p` must lie inside the word; the nukta lookup does its own bounds check for the unit after it.
ConsonantMatch MatchConsonant(const LatinScript& script,
                              std::u16string_view word,
                              size_t p) {
  const bool nukta_follows =
      script.nukta != 0 && p + 1 < word.size() && word[p + 1] == script.nukta;
  if (nukta_follows) {
    if (const Letter* letter = Find(script.nukta_consonants, word[p])) {
      return {letter, 2};
    }
  }
  if (const Letter* letter = Find(script.consonants, word[p])) {
    // A nukta on a consonant without a nukta form is swallowed.
    return {letter, nukta_follows ? size_t{2} : size_t{1}};
  }
  return {};
}

// Returns false when the word does not parse.
bool ParseSyllables(const LatinScript& script,
                    std::u16string_view word,
                    std::vector<Syllable>& syllables) {
  const size_t n = word.size();
  size_t p = 0;
  while (p < n) {
    Syllable syllable;
    if (const Letter* vowel = Find(script.independent_vowels, word[p])) {
      syllable.vowel = vowel->latin;
      ++p;
    } else {
      const ConsonantMatch first = MatchConsonant(script, word, p);
      if (!first.letter) {
        return false;
      }
      syllable.onset = first.letter->latin;
      syllable.consonant_count = 1;
      char16_t conjunct[2] = {first.letter->unit, 0};
      size_t end = p + first.units;
      // Takes in one more consonant per round. A virama at the very end of the word fails the
      // bounds test and is left for the code below.
      while (end + 1 < n && word[end] == script.virama) {
        const ConsonantMatch next = MatchConsonant(script, word, end + 1);
        if (!next.letter) {
          // `end` still points at the virama, so the syllable is closed without a vowel further
          // down.
          break;
        }
        // In Bengali, U+09AF is "j" by itself but "y" here, so U+0995 U+09CD U+09AF starts with
        // "ky". Scripts without such a letter hold 0, which matches no table entry.
        syllable.onset += next.letter->unit == script.conjunct_follower
                              ? script.conjunct_follower_latin
                              : next.letter->latin;
        if (syllable.consonant_count == 1) {
          conjunct[1] = next.letter->unit;
        }
        ++syllable.consonant_count;
        end = end + 1 + next.units;
      }
      // Longer conjuncts keep their joined spelling, even if they begin with a listed pair.
      if (syllable.consonant_count == 2) {
        for (const ClusterOverride& cluster : script.cluster_overrides) {
          if (cluster.first == conjunct[0] && cluster.second == conjunct[1]) {
            syllable.onset = cluster.latin;
            break;
          }
        }
      }
      const Letter* vowel_sign =
          end < n ? Find(script.vowel_signs, word[end]) : nullptr;
      if (vowel_sign) {
        syllable.vowel = vowel_sign->latin;
        p = end + 1;
      } else if (end < n && word[end] == script.virama) {
        // Consumes the virama and leaves the vowel empty: the consonant is spoken bare.
        p = end + 1;
      } else {
        syllable.vowel = script.inherent_vowel;
        syllable.inherent = true;
        p = end;
      }
    }
    // Signs are accepted only here, after a syllable, so a word that begins with one fails to
    // parse.
    while (p < n) {
      const Letter* sign = Find(script.signs, word[p]);
      if (!sign) {
        break;
      }
      syllable.coda += sign->latin;
      ++p;
    }
    syllables.push_back(std::move(syllable));
  }
  return true;
}

// Drops inherent vowels that are written but not spoken. A word of one syllable keeps its vowel.
// The last syllable is settled first, because the loop needs to know whether its vowel is still
// there.
void DeleteSchwas(std::vector<Syllable>& syllables) {
  const size_t m = syllables.size();
  if (m < 2) {
    return;
  }
  Syllable& last = syllables[m - 1];
  if (last.inherent && last.coda.empty()) {
    last.deleted = true;
  }
  // Goes from right to left, so the syllable after is already decided; the first one is never
  // dropped. Units U+0928 U+092E U+0915 lose the final vowel, which protects the middle one:
  // "namak". With U+0940 added the last vowel is written, so the middle one goes: "namki".
  for (size_t k = m - 2; k >= 1; --k) {
    Syllable& syllable = syllables[k];
    const Syllable& before = syllables[k - 1];
    const Syllable& after = syllables[k + 1];
    // Together these conditions let no more than two consonants meet, with a spoken vowel on each
    // side. In "namaste" the next syllable starts with two consonants, so the middle "a" stays.
    if (syllable.inherent && syllable.consonant_count == 1 &&
        syllable.coda.empty() && !before.vowel.empty() && !before.deleted &&
        before.coda.empty() && after.consonant_count == 1 &&
        !after.vowel.empty() && !after.deleted) {
      syllable.deleted = true;
    }
  }
}

// Judges by the Latin spelling, so "bh" counts as well; an independent vowel has an empty onset
// and does not.
bool IsLabial(const std::string& onset) {
  return !onset.empty() &&
         (onset[0] == 'b' || onset[0] == 'm' || onset[0] == 'p');
}

void AppendWord(const LatinScript& script,
                std::u16string_view word,
                std::u16string& out) {
  if (word.empty()) {
    return;
  }
  std::vector<Syllable> syllables;
  if (!ParseSyllables(script, word, syllables)) {
    // Copies the word in its own script, since the syllables gathered before the failure cover
    // only part of it.
    out.append(word);
    return;
  }
  if (script.schwa_deletion) {
    DeleteSchwas(syllables);
  }
  std::string latin;
  for (size_t k = 0; k < syllables.size(); ++k) {
    const Syllable& syllable = syllables[k];
    latin += syllable.onset;
    if (!syllable.deleted) {
      latin += syllable.vowel;
    }
    // A nasal sign takes the sound of the consonant after it: U+0932 U+0902 U+092C U+093E gives
    // "lamba", not "lanba". Only a coda of exactly "n" changes, so the Bengali "ng" stays.
    if (syllable.coda == "n" && k + 1 < syllables.size() &&
        IsLabial(syllables[k + 1].onset)) {
      latin += 'm';
    } else {
      latin += syllable.coda;
    }
  }
  // The tables hold ASCII only.
  out.append(latin.begin(), latin.end());
}

// Returns 0 for a unit that needs no splitting. U+095B is entry 3 and gives U+091C, which with the
// nukta added is later spelled "z".
char16_t NuktaBase(char16_t unit) {
  constexpr char16_t kBases[] = {0x0915, 0x0916, 0x0917, 0x091C,
                                 0x0921, 0x0922, 0x092B, 0x092F};
  return unit >= 0x0958 && unit <= 0x095F ? kBases[unit - 0x0958] : 0;
}

}  // namespace

std::u16string LatinTransliterator(std::u16string_view text, int language) {
  // The number indexes the script table directly, so a value outside it has to stop here.
  CHECK(language >= 0 && language <= 2);
  const LatinScript& script = kLatinScripts[language];

  std::u16string decomposed;
  decomposed.reserve(text.size());
  for (char16_t unit : text) {
    if (const char16_t base = NuktaBase(unit)) {
      decomposed.push_back(base);
      decomposed.push_back(0x093C);
    } else {
      decomposed.push_back(unit);
    }
  }

  std::u16string out;
  out.reserve(decomposed.size());
  const std::u16string_view units(decomposed);
  size_t word_start = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // The dandas lie inside the Devanagari block but are punctuation; as part of a word they would
    // make it fail to parse. Units outside the block, such as the joiner U+200D, end a word too.
    const bool in_word = unit >= script.first && unit <= script.last &&
                         unit != kDanda && unit != kDoubleDanda;
    if (in_word) {
      continue;
    }
    AppendWord(script, units.substr(word_start, i - word_start), out);
    out.push_back(unit);
    word_start = i + 1;
  }
  // The last word has no separator after it to trigger the call in the loop. If the text ends with
  // a separator, this word is empty and nothing is added.
  AppendWord(script, units.substr(word_start), out);
  return out;
}

}  // namespace welm_captions
