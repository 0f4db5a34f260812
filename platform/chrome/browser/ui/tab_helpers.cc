#include "chrome/browser/ui/tab_helpers.h"

#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_translation_routing.h"
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/web_contents.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* web_contents) {
  // The platform's tab owns its media observer; the stand-in tab has none of
  // its own.
  content::MediaWebContentsObserver::CreateForWebContents(web_contents);
  ChromeTranslateClient::CreateForWebContents(web_contents);

  // Welm: live captions with their translation routing, and the sign-in
  // offer.
  if (!welm_captions::CallCaptionsTabHelper::FromWebContents(web_contents)) {
    welm_captions::CallCaptionsTabHelper::CreateForWebContents(web_contents);
    welm_captions::CaptionTranslationRouting::CreateFor(
        welm_captions::CallCaptionsTabHelper::FromWebContents(web_contents));
  }
  OmbrevanWebOffer::MaybeCreateForWebContents(web_contents);
}
