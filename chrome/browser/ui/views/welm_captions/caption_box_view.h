// WelmCaptionBoxView is the dark, rounded box at the top of the caption pill
// that shows the captioned tab's current source line and its translation, or a
// one-line message or hint instead. It never shrinks while a caption keeps
// updating: it remembers the largest size it has needed since it last became
// empty, so the pill does not jump as words are added and revised. Owned by
// the caption pill view (a child in its view tree); UI thread only.
//
// LanguageSummary condenses a tab's CallLanguageState into the record from
// which the pill controller builds the pill's language label, message and
// hint.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BOX_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BOX_VIEW_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/view.h"

namespace views {
class StyledLabel;
}  // namespace views

namespace welm_captions {

struct CallLanguageState;

struct CaptionLanguageInfo {
  enum Kind : int {
    kNoLanguage = 0,
    kIdentified = 1,
    // A guess still being checked.
    kGuess = 2,
    kDeclared = 3,
  };
  enum Problem : int {
    kNoProblem = 0,
    kIndicWithoutRecognizer = 1,
    kUnsupportedLanguage = 2,
    kMacSpeechUnavailable = 3,
    kMacTranslationNeedsInstall = 4,
  };

  int kind = kNoLanguage;
  int problem = kNoProblem;
  // The language to name in the label and notices.
  std::string language;
};

// `os_translation_needs_install` is the tab's translation switch and'ed with
// whether the operating system's translation for its language is supported
// but not installed; it matters only for the operating system's speech route.
CaptionLanguageInfo LanguageSummary(const CallLanguageState& state,
                                    bool os_translation_needs_install);

class WelmCaptionBoxView : public views::View {
  METADATA_HEADER(WelmCaptionBoxView, views::View)

 public:
  static constexpr SkColor kBackgroundColor = 0xCC121214;
  static constexpr SkColor kCommittedColor = 0xFFFFFFFF;
  static constexpr SkColor kDraftColor = 0x99FFFFFF;
  static constexpr SkColor kSourceAboveTranslationColor = 0xB3FFFFFF;
  static constexpr SkColor kHintColor = 0x99FFFFFF;
  static constexpr int kDefaultTextWidth = 420;

  WelmCaptionBoxView();
  WelmCaptionBoxView(const WelmCaptionBoxView&) = delete;
  WelmCaptionBoxView& operator=(const WelmCaptionBoxView&) = delete;
  ~WelmCaptionBoxView() override;

  // A non-empty `message` takes the place of the source line and turns
  // translation mode off; `hint` shows under the source line only without a
  // message and when not compact.
  void SetCaption(const CaptionLineText& source,
                  const CaptionLineText& translation,
                  const std::u16string& message,
                  const std::u16string& hint);
  // The width at which both lines wrap.
  void SetMaxTextWidth(int width);
  // Takes effect at the next SetCaption.
  void SetCompact(bool compact);
  void ResetRememberedSize();

  // What the box shows: the caption line, and the translation line while it
  // shows a translation.
  std::u16string shown_caption() const;
  bool shows_translation() const { return translation_mode_; }
  std::u16string shown_translation() const;
  // The hint under the caption where no translation is shown (for example
  // that translation failed); empty when none.
  std::u16string shown_hint() const;

  views::StyledLabel* top_label_for_testing() { return top_label_; }
  views::StyledLabel* bottom_label_for_testing() { return bottom_label_; }
  gfx::Size remembered_size_for_testing() const { return remembered_size_; }
  bool translation_mode_for_testing() const { return translation_mode_; }

 protected:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override;

 private:
  // Shows `line` (or `override_text` when not empty) on `label`; true when the
  // text is not empty.
  bool ShowCaptionText(views::StyledLabel* label,
                       const CaptionLineText& line,
                       const std::u16string& override_text,
                       int size_delta,
                       SkColor color,
                       int width);

  raw_ptr<views::StyledLabel> top_label_ = nullptr;
  raw_ptr<views::StyledLabel> bottom_label_ = nullptr;
  int text_width_ = kDefaultTextWidth;
  bool compact_ = false;
  gfx::Size remembered_size_;
  bool translation_mode_ = false;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BOX_VIEW_H_
