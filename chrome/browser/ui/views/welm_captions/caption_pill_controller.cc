/*
 * Shows live captions for a browser window through a button over the page's media, a floating
 * caption pill and a history panel. Tab strip, caption helper, model store and geometry events
 * arrive as observer calls; state changes funnel into UpdatePill, which picks pill_tab_ and brings
 * the widgets in line with it. Caption text takes a shorter path through caption_line_ and
 * translation_line_ to RefreshCaptionText. When model packs are missing, setup_ records what is
 * wanted and OnModelPackChanged completes it. Several calls can re-enter UpdatePill through
 * notifications, so the order in which pill_tab_, setup_ and the widget pointers change matters.
 */
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_button_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller_strings.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/call_language_state.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "components/prefs/pref_service.h"
#include "components/welm_captions/caption_languages.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/controls/webview/webview.h"
#include "url/gurl.h"

namespace welm_captions {
namespace {

constexpr gfx::Size kButtonSize(30, 22);

// Adds in 64 bits and clamps back to int, because signed overflow would be undefined behaviour.
// Adding 1 to the largest int gives the largest int. Drag offsets and screen coordinates go
// through here.
int SaturatedAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(
      sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The counterpart of SaturatedAdd, used to turn clamped pill bounds back into an offset: the
// smallest int minus 1 stays the smallest int.
int SaturatedSub(int a, int b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  return static_cast<int>(std::clamp<int64_t>(difference,
                                              std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// Null when there is no browser process object, so the constructor and UpdateButton test the
// result before they use it.
PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

// Yields null for null contents and for contents without a helper. The observer methods compare
// the result with pill_tab_ after checking that pill_tab_ is set, so a missing helper cannot pass
// as a match.
CallCaptionsTabHelper* HelperOf(content::WebContents* web_contents) {
  return web_contents ? CallCaptionsTabHelper::FromWebContents(web_contents)
                      : nullptr;
}

// The packs that translating `tab`'s captions to the chosen target needs.
std::vector<int32_t> TranslationPacksOf(const CallCaptionsTabHelper* tab) {
  return PacksForTranslation(tab->language_state(),
                             TranslationTargetIndex(GetCaptionTranslateTo(
                                 LocalState(), tab->off_the_record())));
}

// A draft counts as history too, so the answer can turn true while the first line is still being
// recognized.
bool HasHistory(const CallCaptionsTabHelper* tab) {
  return !tab->history().empty() || !tab->history().draft_text().empty();
}

void AddToLine(CaptionLineBuffer& line,
               bool is_final,
               const std::string& text) {
  if (is_final) {
    line.AppendFinal(text);
  } else {
    line.SetDraft(text);
  }
}

// Decimal megabytes, rounded down by the integer division: 1,999,999 bytes reads as "1", and
// anything under a million as "0".
std::u16string Megabytes(int64_t bytes) {
  return base::NumberToString16(bytes / 1'000'000);
}

// Relies on three consecutive string ids starting at the HI one. The clamp sends an index outside
// 0 to 2 to the nearest name, -1 to the first and 7 to the third, instead of reading an unrelated
// string.
std::u16string IndicLanguageName(int32_t indic_index) {
  return l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_LANGUAGE_HI +
                                   std::clamp(indic_index, 0, 2));
}

// Languages known to IndicLanguageIndex take their names from this feature's own strings; other
// codes are named by ICU.
std::u16string DisplayName(const std::string& code) {
  if (std::optional<int> index = IndicLanguageIndex(code)) {
    return IndicLanguageName(*index);
  }
  const char* locale =
      g_browser_process ? g_browser_process->GetApplicationLocale() : nullptr;
  icu::UnicodeString name;
  icu::Locale(code.c_str())
      .getDisplayName(icu::Locale(locale ? locale : "en"), name);
  // The length is passed explicitly because the buffer of an ICU string need not end in a null
  // character.
  return std::u16string(name.getBuffer(), static_cast<size_t>(name.length()));
}

// The pack's formatter fills two placeholders and keeps a "$3" as it stands.
std::u16string FormatWithThree(int message_id,
                               const std::u16string& a,
                               const std::u16string& b,
                               const std::u16string& c) {
  std::u16string text = l10n_util::GetStringFUTF16(message_id, a, b);
  const size_t at = text.find(u"$3");
  // A message without "$3" is returned as it stands and the third value is dropped. The 2 below is
  // the length of "$3", and just the first occurrence is replaced.
  if (at != std::u16string::npos) {
    text.replace(at, 2, c);
  }
  return text;
}

// Returns a reference so that SetModelStoreForTesting can assign through the call. The constructor
// is where the value is read, so a test has to set it before it creates the controller; later
// changes do not reach an existing one.
CaptionModelStore*& ModelStoreForTesting() {
  static CaptionModelStore* store = nullptr;
  return store;
}

void SetToggled(views::MdTextButton* button, bool on) {
  button->SetStyle(on ? ui::ButtonStyle::kProminent
                      : ui::ButtonStyle::kDefault);
}

}  // namespace

CaptionPillController::ModelSetup::ModelSetup() = default;
CaptionPillController::ModelSetup::~ModelSetup() = default;

// Subscribes to every source first and calls UpdatePill last, so that the first pass sees the tabs
// already open and a change after it is reported.
CaptionPillController::CaptionPillController(BrowserView* browser_view)
    : browser_view_(browser_view),
      store_(ModelStoreForTesting() ? ModelStoreForTesting()
                                    : GetCaptionModelStore()) {
  // Comes before UpdatePill at the end, which may already look up the IDS_WELM_CAPTIONS_CTL
  // strings if a tab has captions on.
  AddCaptionPillControllerStrings();
  TabStripModel* tabs = tab_strip_model();
  tab_strip_observation_.Observe(tabs);
  // Tabs that are already in the strip send no insert notification to a new observer, so they are
  // picked up here by hand.
  for (int i = 0; i < tabs->count(); ++i) {
    ObserveTab(tabs->GetWebContentsAt(i));
  }
  store_observation_.Observe(store_);
  if (views::Widget* widget = browser_widget()) {
    browser_widget_observation_.Observe(widget);
  }
  // The pill and the button are both placed relative to the contents view, so its bounds changes
  // have to reach OnViewBoundsChanged.
  if (views::View* contents = contents_view()) {
    view_observations_.AddObservation(contents);
  }
  if (PrefService* local_state = LocalState()) {
    local_state_registrar_.Init(local_state);
    // The unretained pointer relies on the registrar being a member whose subscriptions the
    // destructor removes.
    local_state_registrar_.Add(
        kCaptionShowButtonPref,
        base::BindRepeating(&CaptionPillController::UpdateButton,
                            base::Unretained(this)));
  }
  UpdatePill();
}

// static
void CaptionPillController::SetModelStoreForTesting(CaptionModelStore* store) {
  ModelStoreForTesting() = store;
}

// Takes things down in dependency order: the history panel first, then the pill and button, then
// the subscriptions that could call back into them.
CaptionPillController::~CaptionPillController() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (history_panel_) {
    // The visibility callback is UpdatePill. It is cleared before Close so that closing the panel
    // cannot rebuild or show windows in the middle of destruction.
    history_panel_->set_visibility_changed_callback(base::RepeatingClosure());
    history_panel_->Close();
    history_panel_.reset();
  }
  menu_runner_.reset();
  // Each observation ends before the object it watches is destroyed, and each raw view pointer is
  // cleared before the widget that owns the view goes. Swapping these steps would leave an
  // observation or pointer to a dead object.
  view_observations_.RemoveAllObservations();
  pill_widget_observation_.Reset();
  pill_view_ = nullptr;
  pill_widget_.reset();
  button_widget_observation_.Reset();
  button_view_ = nullptr;
  button_widget_.reset();
  local_state_registrar_.RemoveAll();
  button_timer_.Stop();
  browser_widget_observation_.Reset();
  tab_observations_.RemoveAllObservations();
  store_observation_.Reset();
  tab_strip_observation_.Reset();
}

TabStripModel* CaptionPillController::tab_strip_model() const {
  return browser_view_->browser()->tab_strip_model();
}

views::Widget* CaptionPillController::browser_widget() const {
  return browser_view_->GetWidget();
}

views::View* CaptionPillController::contents_view() const {
  return browser_view_->contents_web_view();
}

CallCaptionsTabHelper* CaptionPillController::active_tab() const {
  return HelperOf(tab_strip_model()->GetActiveWebContents());
}

// Tabs without a caption helper are passed over. The check for an existing observation matters
// because one source must not be added twice.
void CaptionPillController::ObserveTab(content::WebContents* web_contents) {
  CallCaptionsTabHelper* tab = HelperOf(web_contents);
  if (!tab || tab_observations_.IsObservingSource(tab)) {
    return;
  }
  tab_observations_.AddObservation(tab);
}

// Has to run while the contents still exist, because the helper is looked up through them. It
// drops the references to the tab held by the pill and the panel, and leaves choosing a new tab to
// the UpdatePill call that OnTabStripModelChanged makes afterwards.
void CaptionPillController::StopObservingTab(
    content::WebContents* web_contents) {
  CallCaptionsTabHelper* tab = HelperOf(web_contents);
  if (!tab || !tab_observations_.IsObservingSource(tab)) {
    return;
  }
  tab_observations_.RemoveObservation(tab);
  // Cleared before the panel closes, since closing can run UpdatePill through the visibility
  // callback. A setup that belonged to this tab is dropped by that method or by HidePill, once the
  // chosen tab no longer equals pill_tab_.
  if (tab == pill_tab_) {
    pill_tab_ = nullptr;
  }
  if (history_panel_ && history_panel_->tab() == tab) {
    history_panel_->Close();
  }
}

// Recomputes the whole pill from the current state of the tabs, so it can be called after any
// change without saying what changed. It chooses the tab, drops state that belonged to the
// previous one, creates the window on first need, and then fills, places and shows it.
void CaptionPillController::UpdatePill() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CallCaptionsTabHelper* const active = active_tab();
  CallCaptionsTabHelper* tab = nullptr;
  int32_t compact = 0;
  // The active tab gets the full pill if its captions are on, if it has history left to read, or
  // if a setup is running for it. The last case keeps the pill up while the packs download and
  // captions are still off.
  if (active && (active->enabled() || HasHistory(active) ||
                 (setup_.active && pill_tab_ == active))) {
    tab = active;
  } else {
    TabStripModel* tabs = tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      CallCaptionsTabHelper* candidate = HelperOf(tabs->GetWebContentsAt(i));
      // Otherwise the first other tab in strip order with captions on gets the compact pill. With
      // tab 0 active and idle and tabs 2 and 3 captioning, tab 2 is chosen. History alone is not
      // enough for a background tab.
      if (candidate && candidate != active && candidate->enabled()) {
        tab = candidate;
        compact = 1;
        break;
      }
    }
  }
  // Runs before the early returns, so the button is refreshed even when there is no pill to show.
  UpdateButton();
  if (!tab) {
    HidePill();
    return;
  }
  views::Widget* const parent = browser_widget();
  if (!parent) {
    return;
  }

  // The line buffers belong to one tab's running captions. Text left from another tab, or from
  // before captions went off, must not show up under the new state.
  if (tab != pill_tab_ || !tab->enabled()) {
    ClearLines();
  }
  // A setup and the box's remembered size also belong to the previous tab. OnButtonPressed sets
  // pill_tab_ before it starts a setup precisely because a difference seen here would abandon that
  // setup.
  if (tab != pill_tab_) {
    AbandonModelSetup();
    if (pill_view_) {
      pill_view_->box()->ResetRememberedSize();
      RelayoutPill();
    }
    pill_tab_ = tab;
  }

  // The window is created once and then reused; HidePill merely hides it.
  if (!pill_widget_) {
    pill_widget_ = std::make_unique<views::Widget>();
    pill_widget_->Init(FloatingWindowParams("WelmCaptionPill"));
    pill_view_ = pill_widget_->SetContentsView(
        std::make_unique<WelmCaptionPillView>(this));
    // Keeps the captions out of screenshots and screen sharing where the platform supports that.
    // PlacePill applies it again after setting the bounds.
    pill_widget_->SetAllowScreenshots(false);
    pill_widget_observation_.Observe(pill_widget_.get());
    view_observations_.AddObservation(pill_view_);
  }
  // The pill's window went with the browser window.
  if (!pill_view_) {
    return;
  }

  // Stored before RelayoutPill, because PlacePill reads compact_ to choose the margin and to
  // decide whether the drag offset applies.
  compact_ = compact;
  pill_view_->header()->SetVisible(compact_ == 0);
  pill_view_->box()->SetMaxTextWidth(compact_ == 0 ? kPillTextWidth
                                                   : kCompactPillTextWidth);
  pill_view_->box()->SetCompact(compact_ == 1);
  RelayoutPill();

  // Translation can be toggled from the pill only while captions are on.
  pill_view_->translate_button()->SetEnabled(tab->enabled());
  SetToggled(pill_view_->translate_button(), tab->translation_on());

  const CaptionLanguageInfo summary = SummaryOf(tab);
  switch (summary.kind) {
    case CaptionLanguageInfo::kIdentified:
      pill_view_->SetLanguageText(
          l10n_util::GetStringFUTF16(IDS_WELM_CAPTIONS_CTL_LABEL_IDENTIFIED,
                                     DisplayName(summary.language)));
      break;
    case CaptionLanguageInfo::kGuess:
      pill_view_->SetLanguageText(l10n_util::GetStringFUTF16(
          IDS_WELM_CAPTIONS_CTL_LABEL_GUESS, DisplayName(summary.language)));
      break;
    case CaptionLanguageInfo::kDeclared:
      pill_view_->SetLanguageText(DisplayName(summary.language));
      break;
    default:
      pill_view_->SetLanguageText(
          l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_AUTOMATIC));
      break;
  }

  // This is the short form of the notice. RefreshCaptionText puts the longer ProblemNotice text
  // into the box, and OnNoticeClicked decides what a click does. With captions off no problem is
  // shown.
  if (tab->enabled() && summary.problem != CaptionLanguageInfo::kNoProblem) {
    pill_view_->SetNotice(l10n_util::GetStringUTF16(
        summary.problem == CaptionLanguageInfo::kMacTranslationNeedsInstall
            ? IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE_INSTALL
            : IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE));
  } else {
    pill_view_->SetNotice(std::u16string());
  }

  // Remembered so that OnHistoryChanged can tell a change between empty and non-empty from a
  // change that merely adds lines.
  has_history_ = HasHistory(tab);
  // True when the pill is up just for its history: captions are off, lines remain and no setup is
  // running.
  pill_view_->SetUnavailable(!tab->enabled() && has_history_ && !setup_.active);

  if (history_panel_) {
    // An open panel follows the pill to another tab if captions are on there. If they are off, the
    // panel stays with the tab it was opened for.
    if (history_panel_->tab() && history_panel_->tab() != tab &&
        tab->enabled()) {
      history_panel_->ShowFor(tab);
    }
    if (history_panel_->tab() == tab) {
      // Pending means the running setup will switch something on when it ends. A setup that only
      // fetches packs for a new translation target does not count.
      history_panel_->SetStartPending(setup_.active &&
                                      setup_.enable_when_ready);
    }
  }
  // The panel may have run this method again when its window changed.
  if (!pill_view_ || pill_tab_ != tab) {
    return;
  }

  pill_view_->SetHistoryAvailable(has_history_);
  // The history button is highlighted while the panel shows this very tab, not while it shows
  // another one.
  SetToggled(pill_view_->history_button(),
             history_panel_ && history_panel_->tab() == tab);
  RelayoutPill();

  // The status row has two users. During a setup ShowSetupProgress fills it further down;
  // otherwise it reports the system's speech installation, or is cleared when there is nothing to
  // report.
  if (!setup_.active) {
    const CallCaptionsTabHelper::MacSpeechStatus status =
        tab->GetMacSpeechStatus();
    if (status.any_installing_or_failed && tab->enabled()) {
      const std::u16string language =
          DisplayName(tab->language_state().language);
      PillStatus row;
      // A failure takes precedence over progress. The percentage is cut off, not rounded, so a
      // progress of 0.425 reads as 42.
      row.text =
          status.any_failed
              ? l10n_util::GetStringFUTF16(
                    IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_LANGUAGE, language)
              : l10n_util::GetStringFUTF16(
                    IDS_WELM_CAPTIONS_CTL_INSTALLING_SPEECH, language,
                    base::NumberToString16(
                        static_cast<int>(status.progress * 100)));
      row.progress = status.progress;
      row.failed = status.any_failed;
      pill_view_->SetStatus(row);
    } else {
      pill_view_->SetStatus(std::nullopt);
    }
  }

  ShowSetupProgress();
  RefreshCaptionText();
  PlacePill();
  // Shown after it has been filled and placed, so it does not appear at old bounds. ShowInactive
  // leaves the focus where it was.
  if (pill_widget_ && !pill_widget_->IsVisible()) {
    pill_widget_->ShowInactive();
  }
}

// Resets everything tied to the current tab but keeps the window for reuse. The menu goes first,
// because its commands act on pill_tab_. A setup is forgotten here, yet downloads already handed
// to the store are not cancelled.
void CaptionPillController::HidePill() {
  menu_runner_.reset();
  pill_tab_ = nullptr;
  ClearLines();
  AbandonModelSetup();
  if (pill_view_) {
    pill_view_->box()->ResetRememberedSize();
    RelayoutPill();
  }
  if (pill_widget_) {
    pill_widget_->Hide();
  }
}

// Places the pill relative to a home position, centred near the bottom of the contents.
// drag_offset_ is stored relative to that home, so a dragged pill follows the window when it moves
// or changes size.
void CaptionPillController::PlacePill() {
  views::View* const contents = contents_view();
  if (!pill_widget_ || !pill_view_ || !browser_widget() || !contents) {
    return;
  }
  gfx::Rect area = contents->GetBoundsInScreen();
  // A visible history panel takes its width off the right of the usable area: 1000 wide with a
  // panel of 300 leaves 700. The max keeps the width from going negative when the panel is wider
  // than the contents.
  if (history_panel_ && history_panel_->widget() &&
      history_panel_->widget()->IsVisible()) {
    area.set_width(std::max(
        0, area.width() -
               history_panel_->widget()->GetWindowBoundsInScreen().width()));
  }
  const gfx::Size preferred = pill_view_->GetPreferredSize();
  // The pill is never larger than the area, even if its content asks for more.
  const int width = std::min(preferred.width(), area.width());
  const int height = std::min(preferred.height(), area.height());
  // With an area starting at x 100 and 1000 wide, a pill 400 wide has its home at 100 + 600 / 2 =
  // 400.
  const int home_x = area.x() + (area.width() - width) / 2;
  const int home_y =
      area.bottom() - height -
      (compact_ == 1 ? kCompactPillBottomMargin : kPillBottomMargin);

  gfx::Rect bounds;
  // The compact pill sits at home and ignores drag_offset_ without changing it, so the full pill
  // returns to where it was dragged.
  if (compact_ == 1) {
    bounds = gfx::Rect(home_x, home_y, width, height);
    bounds.AdjustToFit(area);
  } else {
    bounds = gfx::Rect(SaturatedAdd(home_x, drag_offset_.x()),
                       SaturatedAdd(home_y, drag_offset_.y()), width, height);
    bounds.AdjustToFit(area);
    // Stores the offset that was really reached. With home at 400 and a largest x of 700, an
    // offset of 500 asks for 900, is moved to 700 and becomes 300. Without this, the user would
    // have to drag the excess back before the pill moved again. A shrinking window reduces the
    // offset in the same way.
    drag_offset_ = gfx::Vector2d(SaturatedSub(bounds.x(), home_x),
                                 SaturatedSub(bounds.y(), home_y));
  }
  // A bounds change comes back through OnWidgetBoundsChanged, which calls PlacePill again. The
  // offset has already been cut to fit, so that second pass arrives at the same bounds and the
  // loop settles.
  pill_widget_->SetBounds(bounds);
  pill_widget_->SetAllowScreenshots(false);
}

// Decides from scratch whether the button is shown and where. It reads the active tab, not
// pill_tab_, since the pill may be showing captions of a background tab.
void CaptionPillController::UpdateButton() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Any wait still running was based on older media state. A new one starts below if it is needed.
  button_timer_.Stop();
  const base::TimeTicks now = base::TimeTicks::Now();
  CallCaptionsTabHelper* const tab = active_tab();
  views::Widget* const parent = browser_widget();
  const PrefService* local_state = LocalState();
  const bool wanted = tab && parent && local_state &&
                      local_state->GetBoolean(kCaptionShowButtonPref);

  std::optional<gfx::Rect> rect;
  if (wanted) {
    const MediaActivityTable& media = tab->media_table();
    // Some answers of the media table change with time alone, with no notification. The timer runs
    // this method again at the moment the table names.
    if (std::optional<base::TimeTicks> next =
            media.NextChangeTime(tab->in_call(), now)) {
      button_timer_.Start(FROM_HERE, *next - now,
                          base::BindOnce(&CaptionPillController::UpdateButton,
                                         base::Unretained(this)));
    }
    // Captions that are on, or a setup on this tab, keep the button available even after the media
    // stops, so the user can still switch them off.
    const bool show = tab->enabled() || (setup_.active && pill_tab_ == tab) ||
                      tab->in_call() || media.IsMediaActive(now);
    views::View* const contents = contents_view();
    if (show && contents) {
      const gfx::Rect contents_bounds = contents->GetBoundsInScreen();
      rect =
          media.AnchorRect(tab->in_call(), contents_bounds.size(), kButtonSize);
      if (rect) {
        // The anchor is relative to the contents, while widget bounds are in screen coordinates.
        // An anchor at (10, 20) in contents at (100, 80) ends up at (110, 100).
        rect = gfx::Rect(SaturatedAdd(rect->x(), contents_bounds.x()),
                         SaturatedAdd(rect->y(), contents_bounds.y()),
                         rect->width(), rect->height());
      }
    }
  }

  // The button gives way to other visible windows of this browser, such as bubbles, that overlap
  // its place. The parent has to be skipped because it encloses the button; the pill, the panel
  // and the button itself may overlap without hiding it.
  if (rect) {
    views::Widget::Widgets widgets;
    views::Widget::GetAllChildWidgets(parent->GetNativeView(), &widgets);
    views::Widget::GetAllOwnedWidgets(parent->GetNativeView(), &widgets);
    const views::Widget* panel_widget =
        history_panel_ ? history_panel_->widget() : nullptr;
    for (views::Widget* widget : widgets) {
      if (widget == parent || widget == button_widget_.get() ||
          widget == pill_widget_.get() || widget == panel_widget ||
          !widget->IsVisible()) {
        continue;
      }
      if (widget->GetWindowBoundsInScreen().Intersects(*rect)) {
        rect.reset();
        break;
      }
    }
  }

  if (!rect) {
    if (button_widget_) {
      button_widget_->Hide();
    }
    return;
  }
  // Reached only with a rect, which in turn requires a tab and a parent window, so both pointers
  // can be used from here on.
  if (!button_widget_) {
    button_widget_ = std::make_unique<views::Widget>();
    button_widget_->Init(FloatingWindowParams("WelmCaptionButton"));
    button_view_ = button_widget_->SetContentsView(
        std::make_unique<WelmCaptionButtonView>(base::BindRepeating(
            &CaptionPillController::OnButtonPressed, base::Unretained(this))));
    button_widget_observation_.Observe(button_widget_.get());
  }
  // Null once the button's window has been destroyed along with the browser window, although
  // button_widget_ itself is still set.
  if (button_view_) {
    button_view_->SetOn(tab->enabled());
  }
  button_widget_->SetBounds(*rect);
  button_widget_->SetAllowScreenshots(false);
  if (!button_widget_->IsVisible()) {
    button_widget_->ShowInactive();
  }
}

// Rewrites the text in the caption box without choosing a tab again, which makes it the short path
// for text that arrives often. UpdatePill calls it as well.
void CaptionPillController::RefreshCaptionText() {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!pill_view_ || !tab) {
    return;
  }
  if (!tab->enabled()) {
    // With captions off the box holds nothing but the setup explanation. The text is kept in
    // setup_ so that OnModelPackChanged can compare against it and skip a full update when it has
    // not changed.
    setup_.detail_text = SetupDetailText();
    pill_view_->box()->SetCaption(CaptionLineText(), CaptionLineText(),
                                  setup_.detail_text, std::u16string());
    RelayoutPill();
    return;
  }
  const CaptionLineText caption = caption_line_.Visible(kVisibleCaptionChars);
  const CaptionLanguageInfo summary = SummaryOf(tab);
  CaptionLineText translation;
  std::u16string hint;
  // A hint replaces the translated line when translation cannot be shown; otherwise the hint stays
  // empty.
  if (tab->translation_on()) {
    if (summary.problem == CaptionLanguageInfo::kMacTranslationNeedsInstall) {
      hint = ProblemNotice(summary);
    } else if (translation_failed_) {
      hint =
          l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_TRANSLATION_FAILED);
    } else {
      translation = translation_line_.Visible(kVisibleCaptionChars);
    }
  }
  // The first message that is not empty wins: a recognition error, then a language problem, then
  // the waiting text if no caption has arrived. A missing system translation is left out because
  // it already appears as the hint and does not stop the captions themselves.
  std::u16string message = status_text_;
  if (message.empty() &&
      summary.problem != CaptionLanguageInfo::kMacTranslationNeedsInstall) {
    message = ProblemNotice(summary);
  }
  if (message.empty() && caption.committed.empty() && caption.draft.empty()) {
    message = l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_WAITING);
  }
  pill_view_->box()->SetCaption(caption, translation, message, hint);
  RelayoutPill();
}

// Acts on the active tab in one of three ways: captions that are on go off and lose their history,
// a running setup is abandoned, and otherwise captions start, either at once or after their packs
// are fetched.
void CaptionPillController::OnButtonPressed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CallCaptionsTabHelper* const tab = active_tab();
  if (!tab) {
    return;
  }
  if (tab->enabled()) {
    tab->SetEnabled(false);
    tab->ClearHistory();
    return;
  }
  if (setup_.active && pill_tab_ == tab) {
    // Drops the setup without cancelling its downloads, unlike the cancel case in OnStatusAction.
    AbandonModelSetup();
    UpdatePill();
    return;
  }
  tab->set_marker_on_start(true);
  std::vector<int32_t> packs = PacksForCaptions(tab->language_state());
  if (AllReady(packs)) {
    tab->SetEnabled(true);
    return;
  }
  // Must be set before the setup starts: ShowSetupProgress and OnModelPackChanged do nothing
  // without a pill_tab_, and UpdatePill abandons a setup when the tab differs.
  pill_tab_ = tab;
  // Consent is asked for while the language identification pack has a state below downloading. The
  // flag has to be set before StartModelSetup, which starts the downloads at once when it is
  // false.
  setup_.consent_pending = store_->GetState(kLanguageIdPack) < kPackDownloading;
  StartModelSetup(/*for_captions=*/true, /*enable_when_ready=*/true,
                  std::move(packs));
  UpdatePill();
}

// Keeps the observed helpers in step with the strip and then calls UpdatePill for every kind of
// change, because a plain switch of the active tab can also move the pill or turn it compact.
void CaptionPillController::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  switch (change.type()) {
    case TabStripModelChange::kInserted:
      for (const auto& inserted : change.GetInsert()->contents) {
        ObserveTab(inserted.contents);
      }
      break;
    case TabStripModelChange::kRemoved:
      for (const auto& removed : change.GetRemove()->contents) {
        StopObservingTab(removed.contents);
      }
      break;
    case TabStripModelChange::kReplaced:
      StopObservingTab(change.GetReplace()->old_contents);
      ObserveTab(change.GetReplace()->new_contents);
      break;
    default:
      break;
  }
  UpdatePill();
}

void CaptionPillController::OnCaptionsStateChanged(content::WebContents* tab) {
  UpdatePill();
}

// Media affects only the button, so the pill is left alone.
void CaptionPillController::OnMediaChanged(content::WebContents* tab) {
  UpdateButton();
}

// Takes the recognizer's text directly when no other script is chosen. With one chosen,
// OnCaptionRendered supplies the caption instead; the two opposite tests on EffectiveShowIn keep a
// line from being added twice.
void CaptionPillController::OnCaptionText(content::WebContents* tab,
                                          bool is_final,
                                          const std::string& text) {
  if (!pill_tab_ || HelperOf(tab) != pill_tab_ ||
      !pill_tab_->EffectiveShowIn().empty()) {
    return;
  }
  AddToLine(caption_line_, is_final, text);
  // New text shows that recognition works again, so an earlier error message is removed.
  status_text_.clear();
  RefreshCaptionText();
}

// Ignored during a setup, when the box explains the downloads. The message stays until text
// arrives or the lines are cleared.
void CaptionPillController::OnRecognitionError(content::WebContents* tab) {
  if (!pill_tab_ || HelperOf(tab) != pill_tab_ || setup_.active) {
    return;
  }
  status_text_ =
      l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_RECOGNITION_ERROR);
  RefreshCaptionText();
}

// Handles a language that needs this feature's own recognizer while its pack is not ready:
// captions go off, a setup fetches the pack, and OnModelPackChanged turns them on again.
void CaptionPillController::OnLanguageChanged(content::WebContents* tab) {
  // A local copy, because switching captions off can run UpdatePill, which may change pill_tab_
  // before this method is done.
  CallCaptionsTabHelper* const pill_tab = pill_tab_;
  if (!pill_tab || HelperOf(tab) != pill_tab) {
    return;
  }
  if (pill_tab->enabled() &&
      pill_tab->language_state().route ==
          CallLanguageState::kRouteOwnRecognizer &&
      store_->GetState(kCaptionsPack) != kPackReady) {
    // The setup starts before captions go off, so that the pill stays on the
    // tab while switching them off runs UpdatePill.
    StartModelSetup(/*for_captions=*/true, /*enable_when_ready=*/true,
                    {kCaptionsPack});
    pill_tab->SetEnabled(false);
  }
  status_text_.clear();
  UpdatePill();
}

void CaptionPillController::OnCaptionsReset(content::WebContents* tab) {
  if (!pill_tab_ || HelperOf(tab) != pill_tab_) {
    return;
  }
  ClearLines();
  UpdatePill();
}

// Delivers the processed form of a caption: the text in the chosen script and its translation. The
// script text is used only if a script is chosen, since OnCaptionText has otherwise added the line
// already.
void CaptionPillController::OnCaptionRendered(content::WebContents* tab,
                                              bool is_final,
                                              const std::string& shown,
                                              const std::string& translation,
                                              bool translation_failed) {
  CallCaptionsTabHelper* const pill_tab = pill_tab_;
  if (!pill_tab || HelperOf(tab) != pill_tab) {
    return;
  }
  if (!pill_tab->EffectiveShowIn().empty()) {
    AddToLine(caption_line_, is_final, shown);
  }
  // Stored on each delivery, so one success removes the failure hint. A failed translation adds
  // nothing to translation_line_, which keeps its earlier text.
  translation_failed_ = translation_failed;
  if (pill_tab->translation_on() && !translation_failed) {
    AddToLine(translation_line_, is_final, translation);
  }
  status_text_.clear();
  RefreshCaptionText();
}

// Lines arrive constantly, but the pill only cares whether there is any history. Nothing is done
// unless that answer has flipped since UpdatePill last stored it.
void CaptionPillController::OnHistoryChanged(content::WebContents* tab) {
  if (!pill_tab_ || HelperOf(tab) != pill_tab_ ||
      has_history_ == HasHistory(pill_tab_)) {
    return;
  }
  UpdatePill();
}

void CaptionPillController::ToggleTranslation() {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return;
  }
  if (tab->translation_on()) {
    SwitchTranslation(tab, false);
  } else {
    std::vector<int32_t> packs = TranslationPacksOf(tab);
    // Translation cannot start without its packs. The setup remembers that it is wanted, and
    // OnModelPackChanged switches it on when they are ready, provided captions are still on.
    if (!AllReady(packs)) {
      StartModelSetup(/*for_captions=*/false, /*enable_when_ready=*/true,
                      std::move(packs));
      return;
    }
    if (tab->enabled()) {
      SwitchTranslation(tab, true);
    }
  }
  // A translated line from before the toggle would no longer belong to the current state.
  translation_line_ = CaptionLineBuffer();
  translation_failed_ = false;
  RefreshCaptionText();
}

// Builds the menu afresh on each opening, with radio groups for the spoken language, the script
// and the translation target. This object is the model's delegate, so the check marks and commands
// come back to the methods below.
void CaptionPillController::ShowLanguageMenu(views::View* anchor) {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab || !anchor) {
    return;
  }
  // The runner refers to the menu model, so it has to go before language_menu_ is replaced.
  menu_runner_.reset();
  language_menu_ = std::make_unique<ui::SimpleMenuModel>(this);
  ui::SimpleMenuModel& menu = *language_menu_;
  menu.AddTitle(l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_MENU_SPOKEN));
  menu.AddRadioItem(kCommandAutomatic,
                    l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_AUTOMATIC),
                    /*group_id=*/0);
  // Command ids are positions in the full list, even when a shorter one is shown. With a full list
  // of a, b, c and a shown list of a, c, the entry c gets offset 2, not 1. IsCommandIdChecked and
  // ExecuteCommand look ids up in the same full list.
  const std::vector<std::string> all_languages = CaptionLanguageList(true);
  for (const std::string& code :
       CaptionLanguageList(AppleSpeechLibrary::IsUsable())) {
    const auto index =
        std::find(all_languages.begin(), all_languages.end(), code) -
        all_languages.begin();
    menu.AddRadioItem(kCommandFirstLanguage + static_cast<int>(index),
                      DisplayName(code), /*group_id=*/0);
  }

  menu.AddSeparator(ui::NORMAL_SEPARATOR);
  menu.AddTitle(l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_MENU_SCRIPT));
  // The order must match kCaptionShowInValues, because the same index picks the label here and the
  // value in ExecuteCommand.
  static constexpr int kShowInLabels[] = {
      IDS_WELM_CAPTIONS_CTL_SCRIPT_OWN, IDS_WELM_CAPTIONS_CTL_SCRIPT_LATIN,
      IDS_WELM_CAPTIONS_CTL_SCRIPT_HI, IDS_WELM_CAPTIONS_CTL_SCRIPT_TA,
      IDS_WELM_CAPTIONS_CTL_SCRIPT_BN};
  const std::vector<std::string> choices = ShowInChoices(tab->language_state());
  for (int i = 0; i < 5; ++i) {
    // Scripts that do not fit the language are left out, but the others keep their index, so the
    // ids may have gaps.
    if (std::find(choices.begin(), choices.end(), kCaptionShowInValues[i]) ==
        choices.end()) {
      continue;
    }
    menu.AddRadioItem(kCommandFirstShowIn + i,
                      l10n_util::GetStringUTF16(kShowInLabels[i]),
                      /*group_id=*/1);
  }

  menu.AddSeparator(ui::NORMAL_SEPARATOR);
  menu.AddTitle(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_MENU_TRANSLATE));
  // Has to stay parallel to kCaptionTranslationTargets, which the command handlers index with the
  // same offset.
  static constexpr int kTargetLabels[] = {
      IDS_WELM_CAPTIONS_CTL_LANGUAGE_EN, IDS_WELM_CAPTIONS_CTL_LANGUAGE_HI,
      IDS_WELM_CAPTIONS_CTL_LANGUAGE_TA, IDS_WELM_CAPTIONS_CTL_LANGUAGE_BN};
  for (int j = 0; j < 4; ++j) {
    menu.AddRadioItem(kCommandFirstTarget + j,
                      l10n_util::GetStringUTF16(kTargetLabels[j]),
                      /*group_id=*/2);
  }

  menu_runner_ = std::make_unique<views::MenuRunner>(language_menu_.get(),
                                                     /*run_types=*/0);
  menu_runner_->RunMenuAt(anchor->GetWidget(), /*button_controller=*/nullptr,
                          anchor->GetBoundsInScreen(),
                          views::MenuAnchorPosition::kBubbleTopLeft,
                          ui::MENU_SOURCE_MOUSE);
}

// Works on the pill's tab, which may be a background tab, whereas OnButtonPressed uses the active
// one.
void CaptionPillController::TurnCaptionsOff() {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return;
  }
  // The setup goes first, as UpdatePill would otherwise keep the pill on the tab for its sake.
  if (setup_.active) {
    AbandonModelSetup();
  }
  tab->SetEnabled(false);
  tab->ClearHistory();
  UpdatePill();
}

// Only adds up the movement; PlacePill limits the result to the usable area and applies it.
void CaptionPillController::MovePillBy(const gfx::Vector2d& offset) {
  drag_offset_ = gfx::Vector2d(SaturatedAdd(drag_offset_.x(), offset.x()),
                               SaturatedAdd(drag_offset_.y(), offset.y()));
  PlacePill();
}

// One action with a meaning that depends on the state. In a setup it gives consent, retries after
// a failure, or cancels the downloads. Without a setup it concerns the system's speech
// installation: retry if that failed, or turn captions off if it is still running.
void CaptionPillController::OnStatusAction() {
  if (setup_.active) {
    if (setup_.consent_pending) {
      // Cleared before the downloads start. A store that reports back at once would otherwise
      // reach OnModelPackChanged with consent still pending and request the packs a second time.
      setup_.consent_pending = false;
      DownloadSetupPacks();
      ShowSetupProgress();
      UpdatePill();
    } else if (AnyPackFailed()) {
      DownloadSetupPacks();
      ShowSetupProgress();
    } else {
      // A copy, because a cancellation may report back and end the setup, which clears
      // setup_.packs during the loop.
      const std::vector<int32_t> packs = setup_.packs;
      for (int32_t pack : packs) {
        store_->Cancel(pack);
      }
      AbandonModelSetup();
      UpdatePill();
    }
    return;
  }
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return;
  }
  const CallCaptionsTabHelper::MacSpeechStatus status =
      tab->GetMacSpeechStatus();
  if (!status.any_installing_or_failed) {
    return;
  }
  if (status.any_failed) {
    tab->RetryMacCaptioners();
  } else {
    tab->SetEnabled(false);
    tab->ClearHistory();
  }
}

// Does nothing unless consent is still being asked for, so a late call cannot stop downloads that
// have begun.
void CaptionPillController::OnDeclineDownload() {
  if (!setup_.active || !setup_.consent_pending) {
    return;
  }
  AbandonModelSetup();
  UpdatePill();
}

void CaptionPillController::ToggleHistory() {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return;
  }
  if (!history_panel_) {
    history_panel_ = std::make_unique<CaptionHistoryPanel>(browser_view_);
    // Opening and closing the panel runs UpdatePill, which keeps the highlight of the history
    // button and the space left for the panel up to date.
    history_panel_->set_visibility_changed_callback(base::BindRepeating(
        &CaptionPillController::UpdatePill, base::Unretained(this)));
  }
  if (history_panel_->tab() == tab) {
    history_panel_->Close();
  } else {
    history_panel_->ShowFor(tab);
  }
}

void CaptionPillController::OnNoticeClicked(views::View* anchor) {
  if (!pill_tab_) {
    return;
  }
  // A missing system translation is fixed in the system's language settings. For any other notice
  // the remedy is choosing a language, so the menu opens.
  if (SummaryOf(pill_tab_).problem ==
      CaptionLanguageInfo::kMacTranslationNeedsInstall) {
    platform_util::OpenExternal(GURL(kLanguageSettingsUrl));
    return;
  }
  ShowLanguageMenu(anchor);
}

bool CaptionPillController::IsCommandIdChecked(int command_id) const {
  const CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return false;
  }
  const CallLanguageState& state = tab->language_state();
  if (command_id == kCommandAutomatic) {
    return state.automatic;
  }
  if (command_id >= kCommandFirstLanguage &&
      command_id <= kCommandLastLanguage) {
    const std::vector<std::string> languages = CaptionLanguageList(true);
    const size_t index =
        static_cast<size_t>(command_id - kCommandFirstLanguage);
    // In automatic mode no single language is checked, even if one has been identified. The index
    // check covers ids beyond the end of the list.
    return !state.automatic && index < languages.size() &&
           state.language == languages[index];
  }
  if (command_id >= kCommandFirstShowIn &&
      command_id < kCommandFirstShowIn + 5) {
    return tab->EffectiveShowIn() ==
           kCaptionShowInValues[command_id - kCommandFirstShowIn];
  }
  if (command_id >= kCommandFirstTarget &&
      command_id < kCommandFirstTarget + 4) {
    return GetCaptionTranslateTo(LocalState(), tab->off_the_record()) ==
           kCaptionTranslationTargets[command_id - kCommandFirstTarget];
  }
  return false;
}

// Greys out translating into the language being spoken; every other command stays enabled.
bool CaptionPillController::IsCommandIdEnabled(int command_id) const {
  if (!pill_tab_ || command_id < kCommandFirstTarget ||
      command_id >= kCommandFirstTarget + 4) {
    return true;
  }
  return pill_tab_->language_state().language !=
         kCaptionTranslationTargets[command_id - kCommandFirstTarget];
}

// Ids are told apart by range. The ranges must not overlap, because this method and
// IsCommandIdChecked test them in different orders.
void CaptionPillController::ExecuteCommand(int command_id, int event_flags) {
  CallCaptionsTabHelper* const tab = pill_tab_;
  if (!tab) {
    return;
  }
  if (command_id >= kCommandFirstShowIn &&
      command_id < kCommandFirstShowIn + 5) {
    tab->SetShowIn(kCaptionShowInValues[command_id - kCommandFirstShowIn]);
  } else if (command_id == kCommandAutomatic) {
    tab->history().ClearGuessMark();
    tab->SetAutomaticLanguage(tab->TitleLanguageHint());
  } else if (command_id >= kCommandFirstLanguage &&
             command_id <= kCommandLastLanguage) {
    const std::vector<std::string> languages = CaptionLanguageList(true);
    const size_t index =
        static_cast<size_t>(command_id - kCommandFirstLanguage);
    if (index < languages.size()) {
      tab->SetDeclaredLanguage(languages[index]);
    }
  } else if (command_id >= kCommandFirstTarget &&
             command_id < kCommandFirstTarget + 4) {
    tab->SetTranslateTo(
        kCaptionTranslationTargets[command_id - kCommandFirstTarget]);
    // A new target may need other packs. Translation is already on, so the setup has nothing to
    // enable afterwards and passes false.
    if (tab->translation_on()) {
      std::vector<int32_t> packs = TranslationPacksOf(tab);
      if (!AllReady(packs)) {
        StartModelSetup(/*for_captions=*/false, /*enable_when_ready=*/false,
                        std::move(packs));
      }
    }
  } else {
    return;
  }
  // The text on screen was made under the old choice, so it is dropped. An unknown id returns
  // before this point and changes nothing.
  ClearLines();
  RefreshCaptionText();
}

// Runs while a window is going away, possibly because its parent is closing. The unique_ptrs stay
// set, since the client owns the Widget objects; just the raw view pointers and the observations
// are dropped.
void CaptionPillController::OnWidgetDestroying(views::Widget* widget) {
  if (button_widget_ && widget == button_widget_.get()) {
    button_widget_observation_.Reset();
    button_view_ = nullptr;
    return;
  }
  if (pill_widget_ && widget == pill_widget_.get()) {
    menu_runner_.reset();
    // The view observation has to end while the view still exists.
    if (pill_view_ && view_observations_.IsObservingSource(pill_view_)) {
      view_observations_.RemoveObservation(pill_view_);
    }
    pill_widget_observation_.Reset();
    // pill_widget_ remains set, so UpdatePill does not create a second window and stops at its
    // check for a missing view.
    pill_view_ = nullptr;
    return;
  }
  if (widget == browser_widget()) {
    button_timer_.Stop();
    if (history_panel_) {
      // Closing the panel must not bring the pill back up.
      history_panel_->set_visibility_changed_callback(base::RepeatingClosure());
      history_panel_->Close();
      history_panel_.reset();
    }
    if (button_widget_) {
      button_widget_->Hide();
    }
    // Comes before the observations are dropped below, so that the pill's tab, menu and setup are
    // reset while the contents view still exists.
    HidePill();
    browser_widget_observation_.Reset();
    view_observations_.RemoveAllObservations();
  }
}

// The button's own moves are ignored because nothing is placed relative to it. A change of the
// browser window moves both the pill and the button.
void CaptionPillController::OnWidgetBoundsChanged(views::Widget* widget,
                                                  const gfx::Rect& new_bounds) {
  if (button_widget_ && widget == button_widget_.get()) {
    return;
  }
  PlacePill();
  if (widget == browser_widget()) {
    UpdateButton();
  }
}

void CaptionPillController::OnViewPreferredSizeChanged(
    views::View* observed_view) {
  PlacePill();
}

void CaptionPillController::OnViewBoundsChanged(views::View* observed_view) {
  PlacePill();
  if (observed_view == contents_view()) {
    UpdateButton();
  }
}

// Advances a running setup whenever a pack changes state, and completes it once all of its packs
// are ready. Without a setup, store changes do not concern the pill.
void CaptionPillController::OnModelPackChanged(int32_t pack_id) {
  if (!setup_.active || !pill_tab_) {
    return;
  }
  if (setup_.consent_pending &&
      store_->GetState(kLanguageIdPack) >= kPackDownloading) {
    // A download started elsewhere, from the settings page for example.
    setup_.consent_pending = false;
    DownloadSetupPacks();
  }
  // Checked again because DownloadSetupPacks may have caused a nested call that already finished
  // the setup.
  if (!setup_.active || !pill_tab_) {
    return;
  }
  if (!AllReady(setup_.packs)) {
    ShowSetupProgress();
    // Progress reports are frequent, so the full update runs only when the explanatory text would
    // differ, for example after a failure.
    if (!pill_tab_->enabled() && SetupDetailText() != setup_.detail_text) {
      UpdatePill();
    }
    return;
  }
  CallCaptionsTabHelper* const tab = pill_tab_;
  const bool for_captions = setup_.for_captions;
  const bool enable_when_ready = setup_.enable_when_ready;
  // Ended before captions or translation are switched on, so that an UpdatePill caused by the
  // switch no longer sees a setup in progress.
  AbandonModelSetup();
  // The packs were fetched for a new target of a translation that was already on, so a refresh is
  // enough.
  if (!enable_when_ready) {
    UpdatePill();
  } else if (for_captions) {
    tab->SetEnabled(true);
  } else if (tab->enabled()) {
    SwitchTranslation(tab, true);
  }
}

// Replaces whatever setup was recorded before. The caller sets consent_pending beforehand if the
// user has to be asked. All fields are filled in before the downloads start, because a report may
// arrive at once and OnModelPackChanged ignores it unless the setup is active.
void CaptionPillController::StartModelSetup(bool for_captions,
                                            bool enable_when_ready,
                                            std::vector<int32_t> packs) {
  setup_.active = true;
  setup_.for_captions = for_captions;
  setup_.enable_when_ready = enable_when_ready;
  setup_.packs = std::move(packs);
  if (!setup_.consent_pending) {
    DownloadSetupPacks();
  }
  ShowSetupProgress();
}

void CaptionPillController::EndModelSetup() {
  setup_.active = false;
  setup_.consent_pending = false;
  setup_.detail_text.clear();
}

// Forgets the setup and clears its status row. It does not touch the store, so a caller that wants
// the downloads stopped has to cancel them first, as OnStatusAction does.
void CaptionPillController::AbandonModelSetup() {
  EndModelSetup();
  setup_.packs.clear();
  if (pill_view_) {
    pill_view_->SetStatus(std::nullopt);
  }
}

void CaptionPillController::DownloadSetupPacks() {
  // A download may report back at once, and the report may end the setup.
  const std::vector<int32_t> packs = setup_.packs;
  for (int32_t pack : packs) {
    store_->Download(pack);
  }
}

// Writes the status row for a setup, either as a request for consent or as one combined progress
// over all packs. It leaves the row alone when no setup is active, which is why UpdatePill can
// call it unconditionally.
void CaptionPillController::ShowSetupProgress() {
  const CallCaptionsTabHelper* const tab = pill_tab_;
  if (!pill_view_ || !tab || !setup_.active) {
    return;
  }
  if (setup_.consent_pending) {
    PillStatus row;
    row.text = l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_CONSENT);
    row.needs_consent = true;
    pill_view_->SetStatus(row);
    return;
  }
  int64_t size_sum = 0;
  int64_t done_sum = 0;
  bool failed = false;
  for (int32_t pack : setup_.packs) {
    const int64_t size = PackSize(pack);
    const int32_t state = store_->GetState(pack);
    size_sum += size;
    // A ready pack counts with its full size. One ready pack of 100 MB and one of 300 MB with 60
    // MB received give 160 of 400 MB, a progress of 0.4. A single failed pack marks the whole row
    // as failed.
    done_sum += state == kPackReady ? size : store_->ReceivedBytes(pack);
    failed = failed || state == kPackFailed;
  }
  const std::u16string done = Megabytes(done_sum);
  const std::u16string total = Megabytes(size_sum);
  PillStatus row;
  if (!setup_.for_captions) {
    row.text = failed ? l10n_util::GetStringUTF16(
                            IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_TRANSLATION)
                      : l10n_util::GetStringFUTF16(
                            IDS_WELM_CAPTIONS_CTL_DOWNLOADING_TRANSLATION, done,
                            total);
  } else if (!tab->language_state().language.empty()) {
    const std::u16string language = IndicLanguageName(tab->indic_index());
    row.text =
        failed ? l10n_util::GetStringFUTF16(
                     IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_LANGUAGE, language)
               : FormatWithThree(IDS_WELM_CAPTIONS_CTL_DOWNLOADING_LANGUAGE,
                                 language, done, total);
  } else {
    row.text =
        failed
            ? l10n_util::GetStringUTF16(IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED)
            : l10n_util::GetStringFUTF16(IDS_WELM_CAPTIONS_CTL_DOWNLOADING,
                                         done, total);
  }
  // The sum can be zero because PackSize returns 0 for a pack missing from the manifest; the test
  // avoids dividing by it.
  row.progress = size_sum < 1 ? 0.0
                              : static_cast<double>(done_sum) /
                                    static_cast<double>(size_sum);
  row.failed = failed;
  pill_view_->SetStatus(row);
}

// Builds the explanation below the status row for a captions setup. It is empty for translation
// setups, after a failure and when no captions pack is outstanding, so RefreshCaptionText can pass
// it on unchecked.
std::u16string CaptionPillController::SetupDetailText() const {
  if (!setup_.active || !setup_.for_captions) {
    return std::u16string();
  }
  if (setup_.consent_pending) {
    const std::u16string language_id =
        Megabytes(CaptionModelStore::PackSizeBytes(kLanguageIdPack));
    // With the captions pack already present, the request mentions only the size of the language
    // identification pack.
    if (store_->GetState(kCaptionsPack) == kPackReady) {
      return l10n_util::GetStringFUTF16(
          IDS_WELM_CAPTIONS_CTL_CONSENT_LANGUAGE_ID, language_id);
    }
    return l10n_util::GetStringFUTF16(
        IDS_WELM_CAPTIONS_CTL_CONSENT_BOTH, language_id,
        Megabytes(CaptionModelStore::PackSizeBytes(kCaptionsPack)));
  }
  if (AnyPackFailed()) {
    return std::u16string();
  }
  const int64_t needed = CaptionsPackMegabytesNeeded(
      setup_.packs, store_->GetState(kCaptionsPack));
  if (needed < 1) {
    return std::u16string();
  }
  return l10n_util::GetStringFUTF16(IDS_WELM_CAPTIONS_CTL_CAPTIONS_PACK_LATER,
                                    base::NumberToString16(needed));
}

// False for an empty list, so a setup without packs does not count as failed.
bool CaptionPillController::AnyPackFailed() const {
  return std::any_of(
      setup_.packs.begin(), setup_.packs.end(),
      [this](int32_t pack) { return store_->GetState(pack) == kPackFailed; });
}

// True for an empty list: a feature that needs no packs can start at once.
bool CaptionPillController::AllReady(const std::vector<int32_t>& packs) const {
  return std::all_of(packs.begin(), packs.end(), [this](int32_t pack) {
    return store_->GetState(pack) == kPackReady;
  });
}

int64_t CaptionPillController::PackSize(int32_t pack_id) const {
  for (const ModelPackManifest& pack : store_->manifest()) {
    if (pack.id == pack_id) {
      return pack.size();
    }
  }
  return 0;
}

// static
void CaptionPillController::SwitchTranslation(CallCaptionsTabHelper* tab,
                                              bool on) {
  // The flag changes first and the notification goes out last, so that observers,
  // OnCaptionsStateChanged here among them, read the new value.
  tab->set_translation_on(on);
  tab->InvalidateCaptionQueue();
  tab->ReleaseTranslatorIfIdle(false);
  tab->UpdateModelsInUse();
  tab->NotifyCaptionsStateChanged();
}

// The missing system translation counts as a problem only while translation is on.
CaptionLanguageInfo CaptionPillController::SummaryOf(
    const CallCaptionsTabHelper* tab) const {
  return LanguageSummary(
      tab->language_state(),
      tab->translation_on() && tab->mac_translation_needs_install());
}

// Returns an empty string when there is no problem to describe. RefreshCaptionText relies on that
// to fall through to the waiting text.
std::u16string CaptionPillController::ProblemNotice(
    const CaptionLanguageInfo& summary) const {
  int message = 0;
  switch (summary.problem) {
    case CaptionLanguageInfo::kIndicWithoutRecognizer:
      message = IDS_WELM_CAPTIONS_CTL_NOTICE_NO_RECOGNIZER;
      break;
    case CaptionLanguageInfo::kUnsupportedLanguage:
      message = IDS_WELM_CAPTIONS_CTL_NOTICE_UNSUPPORTED;
      break;
    case CaptionLanguageInfo::kMacSpeechUnavailable:
      message = IDS_WELM_CAPTIONS_CTL_NOTICE_OS_UNAVAILABLE;
      break;
    case CaptionLanguageInfo::kMacTranslationNeedsInstall:
      message = IDS_WELM_CAPTIONS_CTL_OS_TRANSLATION_MISSING;
      break;
    default:
      return std::u16string();
  }
  return l10n_util::GetStringFUTF16(message, DisplayName(summary.language));
}

// Clears what is displayed; the tab's history is separate and stays.
void CaptionPillController::ClearLines() {
  caption_line_ = CaptionLineBuffer();
  translation_line_ = CaptionLineBuffer();
  translation_failed_ = false;
  status_text_.clear();
}

void CaptionPillController::RelayoutPill() {
  if (pill_view_) {
    pill_view_->InvalidateLayout();
    // The box reports its new size only to the pill, which passes it on to
    // no one: the window must follow, or a longer caption or a new
    // translation line is cut off at the bottom.
    PlacePill();
  }
}

// Shared settings for the pill and button windows. The browser window must exist, which both
// callers check first. As its children they stay with it and are destroyed with it, while the
// Widget objects belong to this controller's unique_ptrs.
views::Widget::InitParams CaptionPillController::FloatingWindowParams(
    const char* name) const {
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.name = name;
  params.parent = browser_widget()->GetNativeView();
  params.opacity = views::Widget::InitParams::WindowOpacity::kTranslucent;
  // A click on the pill or button must not take the focus away from the page.
  params.activatable = views::Widget::InitParams::Activatable::kNo;
  params.shadow_type = views::Widget::InitParams::ShadowType::kNone;
  return params;
}

}  // namespace welm_captions
