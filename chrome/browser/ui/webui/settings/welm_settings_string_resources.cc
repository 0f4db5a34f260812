/*
 * Holds the English texts that Welm's settings sections show, as one table of message id and
 * UTF-16 text, and puts them into the resource pack. The strings provider later asks the pack for
 * a text by its id, so an id used there has to be in the pack by then. The ids do not rise
 * steadily: 6486 to 6488 stand with the server texts after 6467, and 6473 to 6485 follow them. A
 * text with $1 or $2 is a pattern: 6464 takes a list of hosts, 6443 takes two sizes, and 6460
 * keeps its markers for the page.
 */
#include "chrome/browser/ui/webui/settings/welm_settings_string_resources.h"

#include "ui/base/l10n/l10n_util.h"

namespace settings {
namespace {

// English, the pack's only locale. $n are filled by the strings provider or,
// for the labels that count, by the page.
constexpr l10n_util::LocalizedStringResource kMessages[] = {
    // Welm's labels of the settings page.
    {6403, u"Search"},
    {6404, u"Privacy"},
    {6405, u"Appearance"},
    {6406, u"Extensions"},
    {6407, u"Passwords"},
    {6408, u"Downloads"},
    {6409, u"Languages"},
    {6410, u"Advanced"},
    {6411, u"Your browser,"},
    {6412, u"your way."},
    {6413, u"Ads and trackers are blocked"},
    {6414, u"Ads are not blocked"},
    {6415, u"Follows your system"},
    {6416, u"Light"},
    {6417, u"Dark"},
    {6418, u"No extensions"},
    {6419, u"1 extension"},
    {6420, u"$1 extensions"},
    {6421, u"Saved passwords and passkeys"},
    {6422, u"System, downloads and more"},
    {6423, u"Block ads and trackers"},
    {6424,
     u"Welm removes ads and stops trackers on the sites you visit. Sites "
     u"you allow ads on are left as they are."},
    {6425, u"Clear browsing data"},
    {6426, u"History, cookies, cached images and files"},
    {6427, u"Show search suggestions"},
    {6428, u"Site permissions"},
    {6429, u"Camera, microphone, location, notifications and more"},
    {6430, u"Choose how you search"},
    {6431, u"Your browsing stays yours"},
    {6432, u"Welm follows your system's appearance"},
    {6433, u"Welm is light"},
    {6434, u"Welm is dark"},
    {6435, u"Your passwords, kept on this device"},
    {6436, u"Where your downloads go"},
    {6437, u"Everything else"},
    // Live captions.
    {6438, u"Live captions"},
    {6439, u"Captions and translation for calls and videos, on this device"},
    {6440,
     u"Welm captions the tab that is in a call or plays audio. Hindi, "
     u"Tamil and Bengali are recognised and translated by models that "
     u"run on this device; download them here."},
    {6441, u"Captions for Hindi, Tamil and Bengali"},
    {6442, u"Turns speech in these languages into text"},
    {6443,
     u"The first captions need about $1 MB of models, and translation "
     u"into English about $2 MB more."},
    {6444, u"Translation to English"},
    {6445,
     u"Translates Hindi, Tamil and Bengali captions and pages into "
     u"English"},
    {6446, u"Translation from English"},
    {6447,
     u"Translates English pages and captions into Hindi, Tamil and "
     u"Bengali"},
    {6448, u"Language detection"},
    {6449,
     u"Tells which language is spoken, so that captions use the right "
     u"model"},
    {6450, u"English and nine other languages are captioned by macOS"},
    {6451, u"Download"},
    {6452, u"Remove"},
    {6453, u"Cancel"},
    {6454, u"In use"},
    {6455, u"Download failed"},
    {6456, u"Show the captions button"},
    {6457, u"On tabs that are in a call or play audio"},
    {6458, u"Show captions in"},
    {6459, u"Translate captions to"},
    {6460, u"$1 of $2 MB"},
    {6461, u"Models use $1 MB on this device"},
    // The servers each feature reaches.
    {6462, u"What Welm connects to"},
    {6463,
     u"Besides the sites you visit, Welm reaches these servers, each "
     u"only for the feature named."},
    {6464, u"Vindrel search and its suggestions: $1"},
    {6465, u"The extension store and extension updates: $1"},
    {6466, u"Ad-block filter list updates: $1"},
    {6467, u"Ombrevan sign-in and your account picture: $1"},
    {6486, u"The Widevine module for protected video, when it is on: $1"},
    {6487, u"Caption and translation model downloads: $1"},
    {6488,
     u"Captions in English and the other languages of macOS use its "
     u"speech recognition, which may download language files from "
     u"Apple."},
    // The Ombrevan account.
    {6473, u"Sign in with Ombrevan"},
    {6474, u"Use your Ombrevan account in Welm"},
    {6475, u"Sign in"},
    {6476, u"Sign in again"},
    {6477,
     u"Your sign-in has expired. Sign in again to keep using your "
     u"account."},
    {6478, u"Ombrevan account"},
    {6479, u"Change picture"},
    {6480, u"Sign out"},
    {6481, u"Sign out of Ombrevan?"},
    {6482,
     u"Sign out of Welm only, or of every device and site where you use "
     u"your Ombrevan account."},
    {6483, u"Sign out of Welm"},
    {6484, u"Sign out everywhere"},
    {6485, u"Staging service"},
    // Caption languages and scripts, shared with the caption pill's menu, in
    // the same words.
    {2074, u"Hindi"},
    {2075, u"Tamil"},
    {2076, u"Bengali"},
    {2080, u"The language's own script"},
    {2081, u"Latin letters"},
    {2082, u"Devanagari"},
    {2083, u"Tamil script"},
    {2084, u"Bengali script"},
    {2086, u"English"},
    // Page translation.
    {2126, u"Translate pages on this device"},
    {2127,
     u"Pages in English, Hindi, Tamil, Bengali and 19 more Indian "
     u"languages are translated by models that run on this device."},
};

}  // namespace

// Goes by id: an id the pack lacks gets its text from the table, and one it has is passed over. A
// second call therefore changes nothing, which lets test fixtures call this again in the same
// process. It also means that the first text given for an id wins: if the pack already has 2074
// when this runs, that text stays and the table's "Hindi" is not used. A text shared with the
// caption pill's menu that is reworded only here may therefore not show up on the page.
void AddWelmSettingsStringResources() {
  // A text already in the pack is kept.
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
}

}  // namespace settings
