// Moves Indic text between the Devanagari, Tamil and Bengali scripts by the
// position of each code unit inside its script's Unicode block. Used around
// translation (to and from the models' Devanagari) and to show a caption in the
// script the user chose. Pure functions over constant tables; safe to call from
// any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_SCRIPT_CONVERTER_H_
#define COMPONENTS_WELM_CAPTIONS_SCRIPT_CONVERTER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// Script index; the same numbering as the Indic language index.
inline constexpr int kScriptDevanagari = 0;
inline constexpr int kScriptTamil = 1;
inline constexpr int kScriptBengali = 2;
inline constexpr int kScriptNone = 3;

// Maps every unit of the first 0x70 offsets of `from`'s block (except the two
// dandas, which all three scripts share) onto `to`'s block; Tamil, which lacks
// voiced and aspirated stops, takes the row's first stop. Returns a copy when
// either script is kScriptNone or they are equal. `from` and `to` are 0 to 3.
std::u16string ScriptConverter(std::u16string_view text, int from, int to);

// The display form of a caption in another script: the block mapping, corrected
// for letters that the target script writes differently, and never producing an
// unassigned character (such a unit is kept as it was). Same arguments and copy
// rule as ScriptConverter.
std::u16string ConvertCaptionScript(std::u16string_view text, int from, int to);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_SCRIPT_CONVERTER_H_
