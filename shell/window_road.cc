/*
 * Opens a browser window, takes it through a scripted session and prints as text what a user would
 * see. The command-line RunWindowRoad checks the switches and fills WindowRoadOptions; the stream
 * version opens the pages, optionally captions a recording, presses Translate and opens the
 * history, then prints the state and closes the window. It all runs on the calling thread: the
 * waits spin nested run loops, so timers and replies can arrive between the steps. The order
 * matters, since later steps read what earlier ones left in the tabs, and the window must stay
 * open until it has been printed and painted. Exit codes are 2 for bad input, 1 for a failed
 * screenshot and 0 otherwise.
 */
#include "shell/window_road.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/browser_navigator_params.h"
#include "chrome/browser/ui/browser_window/public/browser_window_features.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/toolbar/app_menu_model.h"
#include "chrome/browser/ui/toolbar/location_bar_model_impl.h"
#include "chrome/browser/ui/translate/translate_bubble_model.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/frame/browser_window_factory.h"
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"
#include "chrome/browser/ui/views/tabs/tab_hover_card_bubble_view.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"
#include "chrome/browser/ui/views/welm_ombrevan/ombrevan_offer_bubble_view.h"
#include "chrome/browser/ui/welm_switch_to_open_tab.h"
#include "chrome/browser/ui/welm_switch_to_open_tab_shell_command.h"
#include "chrome/browser/welm_adblock/adblock_shell_command.h"
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/media_activity_table.h"
#include "chrome/browser/welm_captions/page_translation_controller.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "chrome/common/terminal_text/terminal_text.h"
#include "chrome/renderer/media/chrome_speech_recognition_client.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_script.h"
#include "components/url_formatter/url_formatter.h"
#include "components/welm_captions/captions_engine_road.h"
#include "content/browser/loader/page_load.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/page_loader.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_utils.h"
#include "net/base/net_errors.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/view.h"
#include "ui/views/view_utils.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace welm_shell {
namespace {

constexpr char kUsage[] =
    "usage: welm_shell window [--history] [--screenshot=FILE.png]"
    " [--page-language=LANG] [--recording=FILE.wav [--show-in=S]"
    " [--translate-to=L]] [--translate-page[=LANG]] [URL...]\n"
    "  opens the URLs in a new window (by default a call, a news page and the"
    " call again)\n"
    "  --history             opens the caption history panel\n"
    "  --screenshot=FILE.png paints the window into FILE.png\n"
    "  --page-language=LANG  each page is reported in LANG once open\n"
    "  --recording=FILE.wav  captions the call tab's audio from FILE.wav (the\n"
    "                        models come from the captions models directory)\n"
    "  --show-in=S, --translate-to=L  the captions' script and translation\n"
    "  --translate-page[=LANG]  presses Translate in the active tab's "
    "translate\n"
    "                        bubble, into LANG (default: the bubble's "
    "target)\n";

constexpr char kPageLanguageSwitch[] = "page-language";
constexpr char kTranslatePageSwitch[] = "translate-page";

// How long the road waits, at most, for sign-in offers to settle and ask.
constexpr base::TimeDelta kOfferWaitLimit = base::Seconds(15);
// The offers are looked at again after each such turn of the loop, so the wait can pass its limit
// by about one turn.
constexpr base::TimeDelta kOfferPoll = base::Milliseconds(100);

// The call comes first because the road treats tab 0 as the call tab. Its address is repeated
// last, so a plain run also shows what happens when an address that is already open is opened
// again.
constexpr const char* kDemoUrls[] = {"https://meet.example/standup",
                                     "https://news.example/",
                                     "https://meet.example/standup"};

constexpr gfx::Rect kWindowBounds(0, 0, 1280, 800);

// Opens `url` in a new foreground tab: from the active tab, as a link, when
// there is one.
void OpenUrl(Browser* browser, const GURL& url, std::ostream& out) {
  TabStripModel* const tabs = browser->tab_strip_model();
  // Taken before Navigate(), which can make another tab active; afterwards the link's origin could
  // no longer be told from the active tab.
  content::WebContents* const source = tabs->GetActiveWebContents();
  NavigateParams params(
      browser, url,
      source ? ui::PAGE_TRANSITION_LINK : ui::PAGE_TRANSITION_AUTO_TOPLEVEL);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  // These three fields make the navigation look like a link clicked in the source page, with that
  // page's origin as its initiator. The first URL of an empty window has no source and goes in as
  // a top-level navigation instead.
  if (source) {
    params.source_contents = source;
    params.initiator_origin =
        source->GetPrimaryMainFrame()->GetLastCommittedOrigin();
    params.is_renderer_initiated = true;
  }
  Navigate(&params);

  out << "open " << url.spec() << UrlHandlerLoadsNote(url, browser->profile());
  if (source) {
    out << " (link from tab " << tabs->GetIndexOfWebContents(source) << ")";
  }
  content::WebContents* const active = tabs->GetActiveWebContents();
  // Navigate() reports a new tab through its params. Without one, the active tab's address
  // decides: if it equals the URL apart from the part after "#", an open tab was switched to. For
  // example, when the repeated call URL brings the first tab to the front, the line ends in
  // "switched to tab 0". Anything else counts as not opened.
  if (params.navigated_or_inserted_contents) {
    out << ": new tab "
        << tabs->GetIndexOfWebContents(params.navigated_or_inserted_contents);
  } else if (active && IsSameUrlIgnoringRef(active->GetVisibleURL(), url)) {
    out << ": switched to tab " << tabs->active_index();
  } else {
    out << ": not opened";
  }
  out << "\n";
}

// An offer is pending while it settles and also while it is busy. Tabs without an offer are passed
// over, so a window without any gives false at once.
bool AnyOfferPending(TabStripModel* tabs) {
  for (int i = 0; i < tabs->count(); ++i) {
    const OmbrevanWebOffer* offer =
        OmbrevanWebOffer::FromWebContents(tabs->GetWebContentsAt(i));
    if (offer && (offer->settling() || offer->busy())) {
      return true;
    }
  }
  return false;
}

// Runs the UI, on the real clock, while a tab's sign-in offer waits for its
// settle timer or its who-am-I answer.
void WaitForSignInOffers(TabStripModel* tabs, std::ostream& out) {
  // Nothing is printed when no offer is pending, so the waiting line in the output means that the
  // road really waited.
  if (!AnyOfferPending(tabs)) {
    return;
  }
  out << "sign-in offer: waiting for the account pages' tab to settle\n";
  const base::TimeTicks give_up = base::TimeTicks::Now() + kOfferWaitLimit;
  while (AnyOfferPending(tabs) && base::TimeTicks::Now() < give_up) {
    // A RunLoop can be run once, so each round makes a new one. The delayed quit gives the browser
    // a slice of time before the offers are looked at again.
    base::RunLoop loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, loop.QuitClosure(), kOfferPoll);
    loop.Run();
  }
  // Lets tasks posted by the last answer finish, so that a bubble they open is there when the
  // window is printed.
  content::RunAllTasksUntilIdle();
}

// Prints the active tab's translate bubble and the app menu's translate item. They are reported
// apart because the item can be there, enabled or not, while no bubble is open.
void PrintTranslate(Browser* browser, std::ostream& out) {
  content::WebContents* const tab =
      browser->tab_strip_model()->GetActiveWebContents();
  ChromeTranslateClient* const client =
      tab ? ChromeTranslateClient::FromWebContents(tab) : nullptr;
  TranslateBubbleModel* const bubble =
      client ? client->translate_bubble_model() : nullptr;
  out << "translate bubble: ";
  if (!bubble) {
    out << "none\n";
  } else {
    // Indexed by the bubble's view state without a range check, so the names must match that enum
    // in order and number. A new state needs a name here.
    static constexpr const char* kStates[] = {"offer", "translating",
                                              "translated", "error"};
    out << kStates[bubble->GetViewState()] << " " << bubble->source_language()
        << " -> " << bubble->target_language();
    if (const std::optional<std::u16string> status =
            bubble->GetStatusMessage()) {
      out << ": \"" << base::UTF16ToUTF8(*status) << "\"";
    }
    out << "\n";
  }

  // As the menu opens.
  AppMenuModel menu(browser);
  menu.Init();
  // An empty result means that the menu has no translate item at all, which is printed differently
  // from an item that is there but disabled.
  const std::optional<size_t> item =
      menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE);
  out << "app menu: ";
  if (!item) {
    out << "no translate item\n";
  } else {
    out << "\"" << base::UTF16ToUTF8(menu.GetLabelAt(*item)) << "\" ("
        << (menu.IsEnabledAt(*item) ? "enabled" : "disabled") << ")\n";
  }
}

void PrintSignInOffer(BrowserView* browser_view, std::ostream& out) {
  const OmbrevanOfferBubbleHost* const host =
      browser_view->ombrevan_offer_bubble_host();
  // A missing host and a host without a bubble both print "none". The widget below is used without
  // a check of its own, so a host that has a bubble view must also have its widget.
  const OmbrevanOfferBubbleView* const bubble =
      host ? host->bubble_view() : nullptr;
  out << "sign-in offer: ";
  if (!bubble) {
    out << "none\n";
    return;
  }
  out << "visible at "
      << host->bubble_widget()->GetWindowBoundsInScreen().ToString() << ": \""
      << welm::EscapeForTerminal(bubble->title()->GetText()) << "\" ["
      << base::UTF16ToUTF8(bubble->ok_button()->GetText()) << "] ["
      << base::UTF16ToUTF8(bubble->cancel_button()->GetText()) << "]\n";
}

// Tells a widget that does not exist ("none") from one that exists but is not on screen
// ("hidden"). Callers pass null when the controller that would own the widget is missing.
void PrintWidget(const char* name,
                 const views::Widget* widget,
                 std::ostream& out) {
  out << name << ": ";
  if (!widget) {
    out << "none\n";
  } else if (!widget->IsVisible()) {
    out << "hidden\n";
  } else {
    out << "visible at " << widget->GetWindowBoundsInScreen().ToString()
        << "\n";
  }
}

void PrintPillText(const welm_captions::CaptionPillController* captions,
                   std::ostream& out) {
  // Prints nothing for a pill that is missing or hidden: PrintWidget() has already said so in the
  // line before.
  if (!captions || !captions->pill_view() || !captions->pill_widget() ||
      !captions->pill_widget()->IsVisible()) {
    return;
  }
  welm_captions::WelmCaptionBoxView* const box = captions->pill_view()->box();
  out << "pill caption: \"" << base::UTF16ToUTF8(box->shown_caption())
      << "\"\n";
  const welm_captions::CallCaptionsTabHelper* const tab = captions->pill_tab();
  const std::u16string hint = box->shown_hint();
  // A hint takes precedence over the translation, so at most one of the two is printed. The
  // translation line also appears with empty text when the tab has translation on, which tells "on
  // but nothing translated" from "off".
  if (!hint.empty()) {
    out << "pill hint: \"" << base::UTF16ToUTF8(hint) << "\"\n";
  } else if (box->shows_translation() || (tab && tab->translation_on())) {
    // The generated translation models know a handful of words only: their
    // translation of an untrained recogniser's captions is mostly empty.
    out << "pill translation: \"" << base::UTF16ToUTF8(box->shown_translation())
        << "\"\n";
  }
}

// Prints the window from top to bottom and then its floating parts. Page titles and addresses go
// through EscapeForTerminal(), because a page chooses them and control characters in them could
// otherwise act on the terminal.
void PrintWindow(BrowserView* browser_view, std::ostream& out) {
  Browser* const browser = browser_view->browser();
  TabStripModel* const tabs = browser->tab_strip_model();
  out << "tabs:\n";
  for (int i = 0; i < tabs->count(); ++i) {
    const std::u16string& title = tabs->GetWebContentsAt(i)->GetTitle();
    out << "  [" << i << "] "
        << welm::EscapeForTerminal(ShownTabUrl(tabs->GetWebContentsAt(i)))
        << (title.empty() ? "" : " \"" + welm::EscapeForTerminal(title) + "\"")
        << (i == tabs->active_index() ? " (active)" : "") << "\n";
  }
  out << "omnibox: \""
      << welm::EscapeForTerminal(
             LocationBarModelImpl(browser).GetFormattedFullURL())
      << "\"\n";
  // The hover card's texts come straight from its own text functions for the active tab, so no
  // card has to be open. An empty title prints no title line.
  if (content::WebContents* active = tabs->GetActiveWebContents()) {
    out << "hover card of the active tab: \""
        << welm::EscapeForTerminal(
               TabHoverCardBubbleView::GetUrlText(active->GetVisibleURL()))
        << "\"\n";
    if (!active->GetTitle().empty()) {
      out << "hover card title: \""
          << welm::EscapeForTerminal(
                 TabHoverCardBubbleView::GetTitleText(active))
          << "\"\n";
    }
  }

  ToastController* const toasts = browser->GetFeatures().toast_controller();
  // The toast's text and button are read only while one is showing; otherwise the line says
  // "none".
  if (toasts && toasts->IsShowingToast()) {
    // A toast's text may hold a page's title.
    out << "toast: \"" << welm::EscapeForTerminal(toasts->GetCurrentBodyText())
        << "\"";
    const std::u16string action = toasts->GetCurrentActionButtonText();
    if (!action.empty()) {
      out << " [" << base::UTF16ToUTF8(action) << "]";
    }
    out << "\n";
  } else {
    out << "toast: none\n";
  }

  const TabStripRegionView* const region =
      browser_view->tab_strip_region_view();
  // The region may be missing. The strip inside it is looked up by view class, and if it is not a
  // TabStrip the count is printed as 0 while the region's bounds are still shown.
  if (region) {
    const TabStrip* const strip =
        views::AsViewClass<TabStrip>(region->tab_strip_view());
    out << "tab strip: " << (strip ? strip->GetTabCount() : 0)
        << " tabs, region at " << region->bounds().ToString() << ", wants "
        << region->GetPreferredSize().width() << " wide\n";
  }

  ToolbarView* const toolbar = browser_view->toolbar();
  out << "toolbar: " << toolbar->bounds().ToString() << "\n";
  // A child's bounds are relative to the toolbar, while the toolbar's own are relative to its
  // parent and the widgets' lines use screen coordinates. Do not compare numbers from different
  // lines without converting them.
  for (const views::View* child : toolbar->children()) {
    out << "  " << child->GetClassName() << " " << child->bounds().ToString()
        << (child->GetVisible() ? "" : " (hidden)") << "\n";
  }
  // Puts the width the well was given beside the width the tab strip asks for, so a squeezed strip
  // shows: "400 wide, the tab strip region wants 520" means 120 too few.
  if (const views::View* well = toolbar->welm_tab_well()) {
    out << "tab well: " << well->width() << " wide";
    if (region) {
      out << ", the tab strip region wants "
          << region->GetPreferredSize().width();
    }
    out << "\n";
  }
  out << "account button: "
      << (toolbar->avatar_button()->GetVisible() ? "visible" : "hidden")
      << "\n";

  const welm_captions::CaptionPillController* const captions =
      browser_view->caption_pill_controller();
  // Without a controller both widgets are passed as null and print "none", so the output keeps the
  // same lines in every window.
  PrintWidget("captions button", captions ? captions->button_widget() : nullptr,
              out);
  PrintWidget("caption pill", captions ? captions->pill_widget() : nullptr,
              out);
  PrintPillText(captions, out);
  PrintTranslate(browser, out);
  PrintSignInOffer(browser_view, out);
}

// Runs the browser until `done` holds, or `limit` passes.
void RunUntil(const std::function<bool()>& done, base::TimeDelta limit) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + limit;
  // The condition is tested before the first turn, so one that already holds costs no time.
  // Nothing tells the caller whether the condition held or the time ran out: callers that care
  // must test it again, as CaptionRecording() does with its ready flag.
  while (!done() && base::TimeTicks::Now() < deadline) {
    // Each turn lasts about 20 ms and needs a new RunLoop, since one cannot be run twice. Tasks,
    // timers and replies of this thread run inside it, so anything a caller holds may have changed
    // when it returns.
    base::RunLoop run_loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), base::Milliseconds(20));
    run_loop.Run();
  }
}

// Switches the call tab's captions on and feeds its live-caption client the
// recording, as the renderer does with a call's audio; returns once the
// captions have been quiet for a while. The pill's own buttons first check
// the model packs of the store, whose built-in digests do not match the
// generated models, so the tab is switched as those buttons do once the packs
// are ready.
void CaptionRecording(content::WebContents* call_tab,
                      const welm_captions::WavAudio& audio,
                      const WindowRoadOptions& options,
                      std::ostream& out) {
  welm_captions::CallCaptionsTabHelper* const tab =
      welm_captions::CallCaptionsTabHelper::FromWebContents(call_tab);
  if (!tab) {
    out << "captions: the call tab has no captions controller\n";
    return;
  }
  // Captions, script and translation are set before any audio is fed, so that the first line is
  // already handled with the chosen options. Empty options leave the tab's own settings as they
  // are.
  tab->SetEnabled(true);
  if (!options.show_in.empty()) {
    tab->SetShowIn(options.show_in);
  }
  if (!options.translate_to.empty()) {
    tab->SetTranslateTo(options.translate_to);
    tab->set_translation_on(true);
  }
  ChromeSpeechRecognitionClient client(call_tab->GetPrimaryMainFrame());
  bool ready = false;
  // The callback arrives from the run loop, so the flag can turn true only while RunUntil() below
  // spins it. Audio is held back until then.
  client.SetOnReadyCallback(
      base::BindOnce([](bool* ready) { *ready = true; }, &ready));
  RunUntil([&ready] { return ready; }, base::Seconds(10));
  if (!ready) {
    out << "captions: the recogniser did not start\n";
    return;
  }
  // A tenth of a second of samples, counted over all channels: 16000 Hz in stereo gives 1600 * 2 =
  // 3200 values. Multiplying by the channels keeps the channels' samples together in one chunk.
  // The max() keeps rates below 10 Hz from giving 0, with which the loop below would not advance;
  // the channel count must be at least 1 for the same reason.
  const size_t chunk =
      static_cast<size_t>(std::max(1, audio.sample_rate / 10)) *
      static_cast<size_t>(audio.channels);
  // The chunks follow each other without waiting for real time. The last one may be shorter: 7000
  // values in chunks of 3200 go out as 3200, 3200 and 600.
  for (size_t at = 0; at < audio.samples.size(); at += chunk) {
    const size_t end = std::min(audio.samples.size(), at + chunk);
    client.AddAudio(audio.channels, audio.sample_rate,
                    std::vector<int16_t>(audio.samples.begin() + at,
                                         audio.samples.begin() + end));
  }
  // Says that no more audio follows. It comes before the wait below, so that the end of the
  // recording can still turn into a last caption while the loop runs.
  client.MarkDone();
  // Quiet: no new history entry and nothing left to translate for a while.
  size_t entries = 0;
  base::TimeTicks changed = base::TimeTicks::Now();
  RunUntil(
      [&] {
        // Every change in the number of entries restarts the two seconds: with entries at 1.0 s
        // and 2.5 s the wait ends soon after 4.5 s. The time before the first entry does not count
        // as quiet, so a recording that gives no caption waits the full 30 seconds.
        const size_t now = tab->history().entries().size();
        if (now != entries) {
          entries = now;
          changed = base::TimeTicks::Now();
        }
        return entries > 0 &&
               base::TimeTicks::Now() - changed > base::Seconds(2);
      },
      base::Seconds(30));
  out << "captions: " << entries << " lines from " << options.recording.value()
      << "\n";
}

// Translate pressed: the active tab's translate bubble, opened from the app
// menu when the page was not offered, presses Translate; the road prints the
// pair's model packs, what the page-translation service made of the request
// and, once it starts, the script the page's translate agent is handed.
// ---------------------------------------------------------------------------

// How long the road waits for the store to know its packs, and for a pair's
// packs to download once Translate asked for them.
constexpr base::TimeDelta kPackScanLimit = base::Seconds(10);
// Longer than the scan limit because the packs are fetched here rather than looked up. When it
// runs out, PressTranslate() reports that the download is still going on and stops.
constexpr base::TimeDelta kPackDownloadLimit = base::Seconds(30);
// Decimal megabytes, and the division drops the remainder: a pack of 1999999 bytes prints as 1 MB
// and one below a million bytes as 0 MB.
constexpr int64_t kBytesPerMegabyte = 1000000;

// 1 to 16 ASCII letters or "-", as a language code is written ("zh-Hant").
bool IsLanguageCode(const std::string& text, bool empty_ok) {
  // The caller decides about empty text, because --translate-page without a value is allowed and
  // means the bubble's own target.
  if (text.empty()) {
    return empty_ok;
  }
  // The ranges are spelled out so that the locale has no say. "zh-Hant" passes with 7 characters,
  // while "pt_BR" fails on its underscore and digits fail as well.
  return text.size() <= 16 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
         });
}

// The store hands out states as plain integers, so a value outside the five known ones is possible
// for the type and prints as "unknown".
const char* PackStateName(int32_t state) {
  switch (state) {
    case welm_captions::kPackNotScanned:
      return "not scanned";
    case welm_captions::kPackAbsent:
      return "absent";
    case welm_captions::kPackDownloading:
      return "downloading";
    case welm_captions::kPackReady:
      return "ready";
    case welm_captions::kPackFailed:
      return "failed";
  }
  return "unknown";
}

// A pack is an index into the store's manifest, and the same index asks for its state, so the list
// must come from PacksForPair() or another source with that numbering. An empty list prints the
// heading alone.
void PrintPairPacks(const std::vector<int32_t>& packs, std::ostream& out) {
  const welm_captions::CaptionModelStore* const store =
      welm_captions::GetCaptionModelStore();
  out << "translate packs:";
  for (const int32_t pack : packs) {
    out << " " << store->manifest()[pack].name << " "
        << PackStateName(store->GetState(pack)) << " ("
        << store->manifest()[pack].size() / kBytesPerMegabyte << " MB)";
  }
  out << "\n";
}

// False for an empty list. A pair without packs is therefore never waited for as "not scanned" and
// never reported as failed.
bool AnyPackIn(const std::vector<int32_t>& packs, int32_t state) {
  const welm_captions::CaptionModelStore* const store =
      welm_captions::GetCaptionModelStore();
  return std::any_of(packs.begin(), packs.end(), [&](int32_t pack) {
    return store->GetState(pack) == state;
  });
}

// Whether the script holds the resource pack's two parts: the translate glue
// and the page-translation element.
bool HoldsPageTranslationResources(const std::string& script) {
  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  const std::string glue =
      bundle.LoadDataResourceString(translate::IDR_TRANSLATE_JS);
  const std::string element =
      bundle.LoadDataResourceString(translate::IDR_WELM_PAGE_TRANSLATE_JS);
  // The empty checks come first because find() reports an empty string as found in any script, so
  // a resource that failed to load would otherwise count as present.
  return !glue.empty() && !element.empty() &&
         script.find(glue) != std::string::npos &&
         script.find(element) != std::string::npos;
}

// `language`: the target chosen in the bubble's language menu; empty keeps
// the one the bubble offers.
void PressTranslate(Browser* browser,
                    const std::string& language,
                    std::ostream& out) {
  content::WebContents* const tab =
      browser->tab_strip_model()->GetActiveWebContents();
  ChromeTranslateClient* const client =
      tab ? ChromeTranslateClient::FromWebContents(tab) : nullptr;
  if (!client) {
    out << "translate: the active tab has no translate client\n";
    return;
  }
  // A page that was offered for translation already has its bubble, and pressing the menu item is
  // then skipped. The menu path below is for pages whose bubble is still closed.
  if (!client->translate_bubble_model()) {
    // As the user would: the app menu's item opens the bubble.
    AppMenuModel menu(browser);
    menu.Init();
    const std::optional<size_t> item =
        menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE);
    // A missing item and a disabled one end the same way. Executing the command in spite of that
    // would do what a user cannot do from the menu.
    if (!item || !menu.IsEnabledAt(*item)) {
      out << "translate: no Translate to press: the page's language is not "
             "known, or the device does not translate it\n";
      return;
    }
    menu.ExecuteCommand(IDC_SHOW_TRANSLATE, 0);
    out << "translate: the app menu opened the translate bubble\n";
  }
  // Read again because the menu command may have just created the model; the null tested above
  // says nothing about it now.
  TranslateBubbleModel* const bubble = client->translate_bubble_model();
  if (!bubble) {
    out << "translate: the translate bubble did not open\n";
    return;
  }
  // Must come before the languages are read below, so that the packs, the printed pair and the
  // request all refer to the chosen target.
  if (!language.empty()) {
    bubble->UpdateTargetLanguage(language);
  }
  const std::string source = bubble->source_language();
  // The translate manager's own adjustment, so the packs printed are the
  // pair's that is asked for.
  const std::string target = translate::TranslateManager::AdjustTargetLanguage(
      source, bubble->target_language());
  const std::vector<int32_t> packs =
      welm_captions::PageTranslationController::PacksForPair(source, target);
  // The states mean little before the store has looked at its files, so the road waits for that
  // first. If the limit passes, the packs are printed all the same, as "not scanned".
  if (!packs.empty()) {
    RunUntil([&] { return !AnyPackIn(packs, welm_captions::kPackNotScanned); },
             kPackScanLimit);
    PrintPairPacks(packs, out);
  }

  const translate::ContentTranslateDriver* const driver =
      client->translate_driver();
  // Remembers the last request handed over before Translate is pressed, with 0 for none. A later
  // request is recognised by a different number: 3 before and 3 after means that nothing was
  // handed over, 3 and then 4 that this press was. A request must therefore not be numbered 0.
  const int handed_before =
      driver->last_request() ? driver->last_request()->page_seq_no : 0;
  out << "translate: Translate pressed for " << source << " -> "
      << bubble->target_language();
  // The adjustment can replace the bubble's target by another code. Both are then printed, which
  // explains why the packs may belong to a language other than the one the bubble shows.
  if (target != bubble->target_language()) {
    out << " (asked as " << source << " -> " << target << ")";
  }
  out << "\n";
  bubble->Translate();

  // Asked right away: a download from a near server can end within the
  // first turn of the loop, and the road would take it for a refusal.
  const welm_captions::PageTranslationService* const service =
      welm_captions::PageTranslationService::FromWebContents(tab);
  if (service && service->pending_pair()) {
    // Read before the wait, while the bubble still shows its pending text; once the download ends,
    // the status can be another one.
    const std::optional<std::u16string> message = bubble->GetStatusMessage();
    out << "translate: pending until the models are downloaded; the bubble "
           "says \""
        << (message ? base::UTF16ToUTF8(*message) : std::string()) << "\"\n";
    // The pair stops being pending on success and on failure alike, so the checks below have to
    // tell the two apart. The idle run in between gives the service's follow-up work time to reach
    // the driver.
    RunUntil([&] { return !service->pending_pair(); }, kPackDownloadLimit);
    content::RunAllTasksUntilIdle();
    PrintPairPacks(packs, out);
    if (service->pending_pair()) {
      out << "translate: still downloading after "
          << kPackDownloadLimit.InSeconds() << " s\n";
      return;
    }
    if (AnyPackIn(packs, welm_captions::kPackFailed)) {
      out << "translate: the download failed; the bubble shows its error "
             "step\n";
      return;
    }
  } else {
    // Nothing is pending, so the request was either started or turned down. Running the tasks that
    // are due lets a started one reach the driver before last_request() is read.
    content::RunAllTasksUntilIdle();
  }
  const std::optional<translate::ContentTranslateDriver::TranslateRequest>&
      handed = driver->last_request();
  // Covers both a driver that never got a request and one that still holds the request from before
  // the press.
  if (!handed || handed->page_seq_no == handed_before) {
    out << "translate: not handled: the device does not translate " << source
        << " -> " << target << "\n";
    return;
  }
  out << "translate: ready; started on the device for " << handed->source
      << " -> " << handed->target << "\n";
  // The size and the two resource checks are the evidence that the script is complete, since the
  // page's text does not change here.
  out << "translate script: " << handed->script.size()
      << " bytes handed to the page's translate agent"
      << (HoldsPageTranslationResources(handed->script)
              ? ", with the translate glue and the page-translation element"
              : ", without the resource pack's page-translation parts")
      << "; no renderer runs page scripts here, so the page's text stays as "
         "it is\n";
}

// Opens the caption history panel as the pill's history button does.
void OpenHistory(BrowserView* browser_view, std::ostream& out) {
  welm_captions::CaptionPillController* const captions =
      browser_view->caption_pill_controller();
  // The button belongs to the pill, so without a visible pill it cannot be pressed.
  // ToggleHistory() would close an open panel; the road calls it once, on a window it has just
  // opened.
  if (captions && captions->pill_widget() &&
      captions->pill_widget()->IsVisible()) {
    captions->ToggleHistory();
    content::RunAllTasksUntilIdle();
  }
  const welm_captions::CaptionHistoryPanel* const panel =
      captions ? captions->history_panel() : nullptr;
  // Printed even when nothing was pressed: the line then reads "none" or "hidden", which shows
  // that --history had no effect.
  PrintWidget("history panel", panel ? panel->widget() : nullptr, out);
  if (panel && panel->view()) {
    out << "history header: \""
        << welm::EscapeForTerminal(panel->view()->title_text()) << "\"\n";
  }
}

// Paints the window, with the floating windows over it, into `path`.
int WriteScreenshot(views::Widget* widget,
                    const base::FilePath& path,
                    std::ostream& out,
                    std::ostream& err) {
  // Needs the window to be open still, so the road calls this before CloseNow(). A failed write
  // gives exit code 1 but does not stop the road, which goes on to close the window.
  const std::unique_ptr<gfx::Canvas> canvas = widget->PaintToCanvas();
  if (!canvas->WritePng(path)) {
    err << "welm_shell window: could not write the screenshot to \""
        << path.value() << "\"\n";
    return 1;
  }
  out << "screenshot: " << path.value() << " (" << canvas->size().ToString()
      << ")\n";
  return 0;
}

// Page loading
// -----------------------------------------------------------------------------

// How long the road waits, at most, for the ad-block engine before it opens
// pages (so that their requests are checked) and for the pages to load.
constexpr base::TimeDelta kEngineWaitLimit = base::Seconds(30);
// Also bounds the wait for the deciding filters, which are looked up after the pages have loaded.
constexpr base::TimeDelta kPageWaitLimit = base::Seconds(30);

void WaitForAdblockEngine(std::ostream& out) {
  // The browser's start-up made the service; without page loading nothing
  // would be checked.
  welm_adblock::WelmAdblockService* const service =
      welm_adblock::WelmAdblockService::GetInstanceIfCreated();
  // Returns silently when there is no service or no page loader, because no request could be
  // checked and waiting for an engine would only cost time.
  if (!service || !content::GetPageLoader()) {
    return;
  }
  RunUntil([service] { return service->HasEngine(); }, kEngineWaitLimit);
  // A missing engine does not end the run. The line explains why requests may later be listed as
  // allowed although a filter would have matched them.
  if (!service->HasEngine()) {
    out << "ad blocking: no engine yet; pages load unchecked\n";
  }
}

// One entry per tab in tab order, null for a tab without a page load. PrintPageRequests() relies
// on this: entry i belongs to tab i, so the nulls must not be dropped. The pointers are not owned
// here.
std::vector<content::PageLoad*> PageLoads(TabStripModel* tabs) {
  std::vector<content::PageLoad*> loads;
  for (int i = 0; i < tabs->count(); ++i) {
    loads.push_back(
        content::PageLoad::FromWebContents(tabs->GetWebContentsAt(i)));
  }
  return loads;
}

// The list is built anew on every check because tabs can come and go while the loop runs. A tab
// without a page load counts as finished. After the limit the road goes on, and such a page is
// printed as "still loading".
void WaitForPages(TabStripModel* tabs) {
  RunUntil(
      [tabs] {
        for (const content::PageLoad* load : PageLoads(tabs)) {
          if (load && !load->finished()) {
            return false;
          }
        }
        return true;
      },
      kPageWaitLimit);
}

// The filters that decided the blocked and stubbed requests, as an engine of
// the built-in lists that keeps its filters' texts names them (the browser's
// own engine keeps none). Compiling blocks: off the UI thread.
std::vector<welm_adblock::DecidingFilter> DecidingFilters(
    const std::vector<const content::PageRequest*>& requests,
    const std::vector<url::Origin>& initiators) {
  // Requests and initiators run in parallel: entry i of one belongs to entry i of the other, and
  // the answers are read back by the same index. The two lists must therefore have equal length
  // and keep their order.
  std::vector<welm_adblock::RequestToExplain> asked;
  for (size_t i = 0; i < requests.size(); ++i) {
    // A redirect is checked at its new URL.
    asked.push_back(
        {requests[i]->redirected_to.is_empty() ? requests[i]->url
                                               : requests[i]->redirected_to,
         initiators[i],
         welm_adblock::RequestTypeForResourceType(requests[i]->resource_type)});
  }
  std::optional<std::vector<welm_adblock::DecidingFilter>> filters;
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&welm_adblock::DecidingFilters, std::move(asked)),
      base::BindOnce(
          [](std::optional<std::vector<welm_adblock::DecidingFilter>>* out,
             std::vector<welm_adblock::DecidingFilter> result) {
            *out = std::move(result);
          },
          &filters));
  RunUntil([&filters] { return filters.has_value(); }, kPageWaitLimit);
  // Without an answer in time every request gets an empty filter. The list keeps the length of the
  // requests, so the caller can index it as usual and prints its general wording instead of a
  // filter's text.
  return filters.value_or(
      std::vector<welm_adblock::DecidingFilter>(requests.size()));
}

// One line per request of each tab's page: what became of it.
void PrintPageRequests(TabStripModel* tabs, std::ostream& out) {
  // Works in two passes. The first gathers the blocked and stubbed requests of all tabs so that
  // the filters are asked for once, since compiling them for each tab would repeat the slow part;
  // the second prints every request with its answer.
  const std::vector<content::PageLoad*> loads = PageLoads(tabs);
  // Holds addresses of requests inside the page loads, and the second pass finds a request by its
  // address. The requests must therefore stay where they are until printing is over, and copying
  // them would break the match.
  std::vector<const content::PageRequest*> decided;
  std::vector<url::Origin> initiators;
  for (int i = 0; i < tabs->count(); ++i) {
    if (!loads[i]) {
      continue;
    }
    for (const content::PageRequest& request : loads[i]->requests()) {
      // A request without an initiator cannot be asked about, because the check needs an origin.
      // It is still printed below, with the general wording.
      if (request.initiator &&
          (request.fate == content::PageRequest::Fate::kBlocked ||
           request.fate == content::PageRequest::Fate::kStub)) {
        decided.push_back(&request);
        initiators.push_back(*request.initiator);
      }
    }
  }
  // With nothing blocked or stubbed no engine is compiled, which spares a plain run that wait.
  const std::vector<welm_adblock::DecidingFilter> filters =
      decided.empty() ? std::vector<welm_adblock::DecidingFilter>()
                      : DecidingFilters(decided, initiators);
  for (int i = 0; i < tabs->count(); ++i) {
    const content::PageLoad* const load = loads[i];
    if (!load) {
      continue;
    }
    content::WebContents* const tab = tabs->GetWebContentsAt(i);
    out << "page of tab " << i << ": \""
        << welm::EscapeForTerminal(tab->GetTitle()) << "\""
        << (load->finished() ? "" : " (still loading)") << "\n";
    for (const content::PageRequest& request : load->requests()) {
      out << "request: " << request.destination << " "
          << welm::EscapeForTerminal(request.url.possibly_invalid_spec())
          << " -> ";
      if (!request.redirected_to.is_empty()) {
        out << "redirected to "
            << welm::EscapeForTerminal(request.redirected_to.spec()) << " -> ";
      }
      // The position in decided is also the position in filters: the second request gathered above
      // is at index 1 and takes filters[1]. Requests that were not gathered get an empty filter.
      const auto found = std::find(decided.begin(), decided.end(), &request);
      const welm_adblock::DecidingFilter filter =
          found == decided.end() ? welm_adblock::DecidingFilter()
                                 : filters[found - decided.begin()];
      // The fates carry different details: a status and size for allowed, a size for stubs, a
      // network error for failed. Blocked and stubbed requests fall back to general words when
      // their filter has no text or resource name.
      switch (request.fate) {
        case content::PageRequest::Fate::kPending:
          out << "still loading";
          break;
        case content::PageRequest::Fate::kAllowed:
          out << "allowed " << request.status << " (" << request.bytes
              << " bytes)";
          break;
        case content::PageRequest::Fate::kBlocked:
          out << "blocked by "
              << (filter.filter.empty()
                      ? "a filter outside the built-in lists"
                      : welm::EscapeForTerminal(filter.filter));
          break;
        case content::PageRequest::Fate::kStub:
          out << "stub "
              << (filter.redirect_resource.empty()
                      ? "response"
                      : welm::EscapeForTerminal(filter.redirect_resource))
              << " (" << request.bytes << " bytes)";
          break;
        case content::PageRequest::Fate::kFailed:
          out << "error " << net::ErrorToString(request.net_error);
          break;
      }
      out << "\n";
    }
    // Notes belong to the page and not to one request, so they follow after all of its requests.
    for (const std::string& note : load->notes()) {
      out << "page note: " << welm::EscapeForTerminal(note) << "\n";
    }
  }
}

// How long the road waits, at most, for the captions button's timer: it runs
// for at most the half second media must play before the button shows.
constexpr base::TimeDelta kButtonTimerWaitLimit =
    welm_captions::MediaActivityTable::kMinAudible + base::Seconds(1);

// Null when the window has no active tab or when that tab has no captions helper; callers must
// handle both as "nothing to report".
const welm_captions::CallCaptionsTabHelper* ActiveCaptionsTab(
    BrowserView* browser_view) {
  content::WebContents* const active =
      browser_view->browser()->tab_strip_model()->GetActiveWebContents();
  return active ? welm_captions::CallCaptionsTabHelper::FromWebContents(active)
                : nullptr;
}

// A tab that plays media outside a call gets the captions button once its
// sound has lasted half a second, when the pill controller's timer fires; the
// road lets that timer decide rather than catching the button before or after.
void WaitForCaptionsButtonTimer(BrowserView* browser_view) {
  const welm_captions::CaptionPillController* const captions =
      browser_view->caption_pill_controller();
  const welm_captions::CallCaptionsTabHelper* const tab =
      ActiveCaptionsTab(browser_view);
  // In a call, or without audible media, the button does not hang on this timer, so there is
  // nothing to wait for.
  if (!captions || !tab || tab->in_call() || !tab->media_table().IsAudible()) {
    return;
  }
  // A timer that is no longer running has decided, whichever way, so the button's state can be
  // printed. The limit leaves a second more than the media has to play.
  RunUntil([captions] { return !captions->button_timer_running(); },
           kButtonTimerWaitLimit);
}

// Where the active tab's playing videos are and where the captions button
// sits, both in window coordinates (from the window's top-left corner, the
// tab strip and toolbar included); the video also as the renderer reports it,
// in the tab's contents.
void PrintVideoAnchor(BrowserView* browser_view, std::ostream& out) {
  const welm_captions::CallCaptionsTabHelper* const tab =
      ActiveCaptionsTab(browser_view);
  if (!tab) {
    return;
  }
  // Everything below is measured from this corner, so moving the window on the screen does not
  // change the printed numbers.
  const gfx::Point window_origin =
      browser_view->GetWidget()->GetWindowBoundsInScreen().origin();
  // The step from the contents' coordinates to the window's. With the window at (100, 50) and the
  // contents at (100, 150) on the screen it is (0, 100), so a video reported at (20, 30) is
  // printed at (20, 130).
  const gfx::Vector2d contents_origin =
      browser_view->contents_web_view()->GetBoundsInScreen().origin() -
      window_origin;
  const welm_captions::CaptionPillController* const captions =
      browser_view->caption_pill_controller();
  const views::Widget* const button =
      captions ? captions->button_widget() : nullptr;
  // Stays empty for a missing or hidden button, so that a stale position is not compared with the
  // videos.
  std::optional<gfx::Rect> button_rect;
  if (button && button->IsVisible()) {
    button_rect =
        button->GetWindowBoundsInScreen() - window_origin.OffsetFromOrigin();
  }
  for (const auto& player : tab->media_table().players()) {
    // Players without a rectangle, which have no video position to show, are left out. An empty
    // rectangle is different: it is a known video that is out of view, and it gets a line.
    if (!player.video_rect) {
      continue;
    }
    out << "video: ";
    if (player.video_rect->IsEmpty()) {
      out << "out of view (" << player.video_rect->ToString()
          << " in the tab's contents)";
    } else {
      out << (*player.video_rect + contents_origin).ToString()
          << " in the window (" << player.video_rect->ToString()
          << " in the tab's contents)";
    }
    out << "; captions button ";
    if (!button_rect) {
      out << "not shown";
    } else {
      out << "at " << button_rect->ToString() << " in the window, ";
      // Asked before the geometry, because in a call the button keeps to the contents' corner and
      // may cover a video by chance.
      if (tab->in_call()) {
        out << "in the contents' bottom-right corner: the tab is in a call";
      } else if (button_rect->Intersects(*player.video_rect +
                                         contents_origin)) {
        out << "over the video's bottom-right corner";
      } else {
        out << "not over this video";
      }
    }
    out << "\n";
  }
}

}  // namespace

int RunWindowRoad(const std::vector<std::string>& args,
                  Profile* profile,
                  std::ostream& out,
                  std::ostream& err,
                  const WindowRoadOptions& options) {
  std::optional<welm_captions::WavAudio> recording;
  // The recording and the URLs are checked before a window exists, so a mistake in either returns
  // 2 with nothing to close.
  if (!options.recording.empty()) {
    std::string error;
    recording = welm_captions::ReadWavFile(options.recording, &error);
    if (!recording) {
      err << "welm_shell window: " << options.recording.value() << ": " << error
          << "\n";
      return 2;
    }
  }
  std::vector<GURL> urls;
  // One invalid URL refuses the whole run, so the tabs' numbers in the output match the arguments
  // a user gave. An empty list of arguments is no mistake and brings in the demo pages.
  for (const std::string& arg : args) {
    GURL url(arg);
    if (!url.is_valid()) {
      err << "welm_shell window: not a valid URL: \"" << arg << "\"\n"
          << kUsage;
      return 2;
    }
    urls.push_back(std::move(url));
  }
  if (urls.empty()) {
    for (const char* url : kDemoUrls) {
      urls.emplace_back(url);
    }
  }

  BrowserView* const browser_view =
      chrome::CreateBrowserWindow(Browser::Create(Browser::CreateParams(
                                      Browser::TYPE_NORMAL, profile, true)),
                                  kWindowBounds);
  views::Widget* const widget = browser_view->GetWidget();
  Browser* const browser = browser_view->browser();
  out << "window: " << widget->GetWindowBoundsInScreen().ToString() << "\n";

  // Before the first page is opened, because requests sent earlier would go out without being
  // checked.
  WaitForAdblockEngine(out);
  for (const GURL& url : urls) {
    OpenUrl(browser, url, out);
  }
  WaitForPages(browser->tab_strip_model());
  MediaStreamCaptureIndicator* const capture =
      MediaStreamCaptureIndicator::GetInstance();
  // The first tab plays the call whatever its address is, so with URLs of their own users must
  // name the call first.
  content::WebContents* const call_tab =
      browser->tab_strip_model()->GetWebContentsAt(0);
  if (call_tab) {
    capture->SetIsCapturingAudio(call_tab, true);
    out << "call: tab 0 captures the microphone\n";
  }
  content::RunAllTasksUntilIdle();
  // Reported once the pages have loaded, in place of detecting the language from their text. It
  // has to come before Translate is pressed, which needs a known page language.
  if (!options.page_language.empty()) {
    TabStripModel* const tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      if (ChromeTranslateClient* client =
              ChromeTranslateClient::FromWebContents(
                  tabs->GetWebContentsAt(i))) {
        client->translate_driver()->OnPageLanguageDetermined(
            options.page_language);
      }
    }
    out << "page language: " << options.page_language << "\n";
    content::RunAllTasksUntilIdle();
  }
  WaitForSignInOffers(browser->tab_strip_model(), out);
  if (call_tab && !options.recording.empty()) {
    // The pill and the printed state follow the active tab, so the call tab is brought to the
    // front first. As a result, --translate-page together with a recording presses Translate in
    // tab 0.
    browser->tab_strip_model()->ActivateTabAt(
        0, TabStripUserGestureDetails(
               TabStripUserGestureDetails::GestureType::kOther));
    // The recording holds a value whenever its path is not empty, since a failed read has returned
    // above.
    CaptionRecording(call_tab, *recording, options, out);
  }

  // The option has three cases: unset means do not press, set but empty means press with the
  // bubble's target, and a code means choose that language first.
  if (options.translate_page) {
    PressTranslate(browser, *options.translate_page, out);
  }
  // After the captions, so that the panel opens on the lines they have left in the history.
  if (options.history) {
    OpenHistory(browser_view, out);
  }
  // The last wait before printing: everything that could change the captions button has been
  // started by now.
  WaitForCaptionsButtonTimer(browser_view);
  PrintPageRequests(browser->tab_strip_model(), out);
  PrintWindow(browser_view, out);
  PrintVideoAnchor(browser_view, out);
  int result = 0;
  if (!options.screenshot.empty()) {
    result = WriteScreenshot(widget, options.screenshot, out, err);
  }

  if (call_tab) {
    // Undoes the capture set above while the tab still exists; closing the window destroys the tab
    // this pointer refers to.
    capture->SetIsCapturingAudio(call_tab, false);
  }
  // Ends the window, its views and the browser with its tabs.
  widget->CloseNow();
  // Closing can leave deletions and other tasks behind, and they should run before the road says
  // that the window is closed.
  content::RunAllTasksUntilIdle();
  out << "window closed\n";
  out.flush();
  return result;
}

// Turns the switches into options and runs the road to its end before it returns. Every path runs
// done once: with 2 for refused switches, or with the road's own exit code after the window has
// closed.
void RunWindowRoad(const base::CommandLine& command_line,
                   Profile* profile,
                   base::OnceCallback<void(int)> done) {
  WindowRoadOptions options;
  options.screenshot = command_line.GetSwitchValuePath("screenshot");
  options.history = command_line.HasSwitch("history");
  options.recording = command_line.GetSwitchValuePath("recording");
  options.show_in = command_line.GetSwitchValueASCII("show-in");
  options.translate_to = command_line.GetSwitchValueASCII("translate-to");
  // An empty script would pass later as "not chosen", so --show-in without a value is refused
  // here. Both switches shape the captions of a recording and are refused without one:
  // --translate-to alone ends with the usage text and code 2.
  if ((command_line.HasSwitch("show-in") &&
       (options.show_in.empty() ||
        !welm_captions::IsValidShowIn(options.show_in))) ||
      (command_line.HasSwitch("translate-to") &&
       !welm_captions::IsValidTranslateTo(options.translate_to)) ||
      (options.recording.empty() && (command_line.HasSwitch("show-in") ||
                                     command_line.HasSwitch("translate-to")))) {
    std::cerr << kUsage;
    std::move(done).Run(2);
    return;
  }
  options.page_language = command_line.GetSwitchValueASCII(kPageLanguageSwitch);
  // The presence of the switch is kept apart from its value, because GetSwitchValueASCII() gives
  // an empty string both for an absent switch and for one without a value.
  if (command_line.HasSwitch(kTranslatePageSwitch)) {
    options.translate_page =
        command_line.GetSwitchValueASCII(kTranslatePageSwitch);
    if (!IsLanguageCode(*options.translate_page, /*empty_ok=*/true)) {
      std::cerr << "welm_shell window: --translate-page: not a language code: "
                   "\""
                << *options.translate_page << "\"\n"
                << kUsage;
      std::move(done).Run(2);
      return;
    }
  }
  // An empty path means "no screenshot" to the road, so a bare --screenshot would be ignored
  // without a word if it were let through.
  if (command_line.HasSwitch("screenshot") && options.screenshot.empty()) {
    std::cerr << "welm_shell window: --screenshot needs a file name\n"
              << kUsage;
    std::move(done).Run(2);
    return;
  }
  std::move(done).Run(RunWindowRoad(command_line.GetArgs(), profile, std::cout,
                                    std::cerr, options));
}

}  // namespace welm_shell
