/*
 * Turns message ids and feature settings into the named strings that the page's script looks up.
 * Plain texts go from a table of names and ids to the data source; others are formatted first,
 * with host names from constants and the features' own configuration, or with download sizes from
 * the caption model store. The three entry points do not depend on each other's results, but they
 * fill the same dictionary, so a name has to be unique across all of them.
 */
#include "chrome/browser/ui/webui/settings/welm_settings_strings.h"

#include <cstdint>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "content/public/browser/web_ui_data_source.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/webui/web_ui_util.h"
#include "url/gurl.h"

namespace settings {
namespace {

// The hosts each feature reaches, as the page lists them.
constexpr char kVindrelHosts[] = "vindrel.com, suggest.vindrel.com";
constexpr char kExtensionStoreHosts[] =
    "chromewebstore.google.com, clients2.google.com, "
    "clients2.googleusercontent.com";
constexpr char kWidevineHosts[] = "update.googleapis.com, edgedl.me.gvt1.com";
// The account picture's numbered hosts, written once as a range.
constexpr char kOmbrevanPictureHosts[] = "img1-4.ombrevanusercontent.com";

// 6464 to 6467, 6486 and 6487 hold a $1 for a host list; 6462, 6463 and 6488 have none and are
// added as they are.
constexpr int kConnectsTitleMessage = 6462;
constexpr int kConnectsIntroMessage = 6463;
constexpr int kConnectsVindrelMessage = 6464;
constexpr int kConnectsStoreMessage = 6465;
constexpr int kConnectsAdblockListsMessage = 6466;
constexpr int kConnectsOmbrevanMessage = 6467;
constexpr int kConnectsWidevineMessage = 6486;
constexpr int kConnectsCaptionsMessage = 6487;
constexpr int kConnectsAppleLanguagesMessage = 6488;
// Kept out of the table below because its $1 and $2 are filled in here; a table row would leave
// the markers in the text.
constexpr int kLiveCaptionsFirstTimeMessage = 6443;

// Each row ties the name the page uses to a message id. 6420, 6460 and 6461 go out with their $n
// still in them, for the page to fill. These 69 rows and the first-time text make 70 strings, a
// count the tests check, so a new row also needs a message in the pack and a change to the tests.
constexpr webui::LocalizedString kLiveCaptionsStrings[] = {
    {"welmSearch", 6403},
    {"welmPrivacy", 6404},
    {"welmLook", 6405},
    {"welmExtensions", 6406},
    {"welmPasswords", 6407},
    {"welmDownloads", 6408},
    {"welmLanguages", 6409},
    {"welmAdvanced", 6410},
    {"welmHomeLead", 6411},
    {"welmHomeRest", 6412},
    {"welmStatusAdsBlocked", 6413},
    {"welmStatusAdsNotBlocked", 6414},
    {"welmStatusLookSystem", 6415},
    {"welmStatusLookLight", 6416},
    {"welmStatusLookDark", 6417},
    {"welmStatusNoExtensions", 6418},
    {"welmStatusOneExtension", 6419},
    {"welmStatusExtensions", 6420},
    {"welmStatusPasswords", 6421},
    {"welmStatusAdvanced", 6422},
    {"welmBlockAds", 6423},
    {"welmBlockAdsDesc", 6424},
    {"welmClearData", 6425},
    {"welmClearDataDesc", 6426},
    {"welmSearchSuggestions", 6427},
    {"welmSitePermissions", 6428},
    {"welmSitePermissionsDesc", 6429},
    {"welmHeaderSearch", 6430},
    {"welmHeaderPrivacy", 6431},
    {"welmHeaderLookSystem", 6432},
    {"welmHeaderLookLight", 6433},
    {"welmHeaderLookDark", 6434},
    {"welmHeaderPasswords", 6435},
    {"welmHeaderDownloads", 6436},
    {"welmHeaderAdvanced", 6437},
    {"welmLiveCaptionsTitle", 6438},
    {"welmLiveCaptionsRowSublabel", 6439},
    {"welmLiveCaptionsIntro", 6440},
    {"welmLiveCaptionsCaptions", 6441},
    {"welmLiveCaptionsCaptionsDetail", 6442},
    {"welmLiveCaptionsToEnglish", 6444},
    {"welmLiveCaptionsToEnglishDetail", 6445},
    {"welmLiveCaptionsFromEnglish", 6446},
    {"welmLiveCaptionsFromEnglishDetail", 6447},
    {"welmLiveCaptionsLanguageId", 6448},
    {"welmLiveCaptionsApple", 6450},
    {"welmLiveCaptionsLanguageIdDetail", 6449},
    {"welmLiveCaptionsDownload", 6451},
    {"welmLiveCaptionsRemove", 6452},
    {"welmLiveCaptionsCancel", 6453},
    {"welmLiveCaptionsInUse", 6454},
    {"welmLiveCaptionsFailed", 6455},
    {"welmLiveCaptionsShowButton", 6456},
    {"welmLiveCaptionsShowButtonSub", 6457},
    {"welmLiveCaptionsShowIn", 6458},
    {"welmLiveCaptionsTranslateTo", 6459},
    {"welmLiveCaptionsProgress", 6460},
    {"welmLiveCaptionsUsed", 6461},
    {"welmCaptionsOwnScript", 2080},
    {"welmCaptionsEnglishLetters", 2081},
    {"welmCaptionsDevanagari", 2082},
    {"welmCaptionsTamilScript", 2083},
    {"welmCaptionsBengaliScript", 2084},
    {"welmCaptionsEnglish", 2086},
    {"welmCaptionsHindi", 2074},
    {"welmCaptionsTamil", 2075},
    {"welmCaptionsBengali", 2076},
    {"welmPageTranslation", 2126},
    {"welmPageTranslationDesc", 2127},
};

// The ids run from 6473 to 6485 in row order, and the unit test works them out from the position
// in its own list of names.
constexpr webui::LocalizedString kOmbrevanAccountStrings[] = {
    {"welmOmbrevanSignIn", 6473},
    {"welmOmbrevanSignInDesc", 6474},
    {"welmOmbrevanSignInButton", 6475},
    {"welmOmbrevanSignInAgain", 6476},
    {"welmOmbrevanSignInAgainDesc", 6477},
    {"welmOmbrevanAccountFallback", 6478},
    {"welmOmbrevanChangePhoto", 6479},
    {"welmOmbrevanSignOut", 6480},
    {"welmOmbrevanSignOutTitle", 6481},
    {"welmOmbrevanSignOutBody", 6482},
    {"welmOmbrevanSignOutWelmOnly", 6483},
    {"welmOmbrevanSignOutEverywhere", 6484},
    {"welmOmbrevanStaging", 6485},
};

// Drops the scheme and path. Because the host comes from the feature's own constant, the list on
// the page follows when that constant changes.
std::string HostOf(const char* url) {
  return GURL(url).host();
}

// To the nearest multiple of 10 decimal megabytes, halves upward.
int64_t RoundedTensOfMegabytes(int64_t bytes) {
  // Half a unit is added before the division, which drops the remainder: 765000000 becomes
  // 770000000 / 10000000 * 10 = 770, while 764999999 gives 760. A size under 5000000 bytes gives
  // 0.
  return (bytes + 5000000) / 10000000 * 10;
}

}  // namespace

void AddWelmConnectsStrings(content::WebUIDataSource* html_source) {
  const OmbrevanConfig& ombrevan = GetOmbrevanConfig();
  // The hosts are held as std::string and not as pointers because some rows are put together here,
  // and their text has to live until the loop has used it.
  const struct {
    const char* name;
    int message;
    std::string hosts;
  } rows[] = {
      {"welmConnectsVindrel", kConnectsVindrelMessage, kVindrelHosts},
      {"welmConnectsStore", kConnectsStoreMessage, kExtensionStoreHosts},
      {"welmConnectsAdblockLists", kConnectsAdblockListsMessage,
       HostOf(welm_adblock::kDefaultListServer)},
      {"welmConnectsWidevine", kConnectsWidevineMessage, kWidevineHosts},
      {"welmConnectsCaptions", kConnectsCaptionsMessage,
       HostOf(welm_captions::kDefaultCaptionsModelsUrl)},
      {"welmConnectsOmbrevan", kConnectsOmbrevanMessage,
       ombrevan.issuer.host() + ", " + ombrevan.accounts_host + ", " +
           kOmbrevanPictureHosts},
  };
  for (const auto& row : rows) {
    // The host list replaces $1, so 6464 ends in "vindrel.com, suggest.vindrel.com".
    html_source->AddString(
        row.name,
        l10n_util::GetStringFUTF16(row.message, base::UTF8ToUTF16(row.hosts)));
  }
  html_source->AddLocalizedString("welmConnectsTitle", kConnectsTitleMessage);
  html_source->AddLocalizedString("welmConnectsIntro", kConnectsIntroMessage);
  html_source->AddLocalizedString("welmConnectsAppleLanguages",
                                  kConnectsAppleLanguagesMessage);
}

void AddWelmLiveCaptionsStrings(content::WebUIDataSource* html_source) {
  html_source->AddLocalizedStrings(kLiveCaptionsStrings);
  using welm_captions::CaptionModelStore;
  // The two packs are summed before rounding, so the result is at most 5 MB off: packs of 14 MB
  // each give 28 and then 30, where rounding each one first would give 20. PackSizeBytes is called
  // on the class, so no store object is needed here.
  const int64_t first_download = RoundedTensOfMegabytes(
      CaptionModelStore::PackSizeBytes(welm_captions::kLanguageIdPack) +
      CaptionModelStore::PackSizeBytes(welm_captions::kCaptionsPack));
  const int64_t translation_download = RoundedTensOfMegabytes(
      CaptionModelStore::PackSizeBytes(welm_captions::kToEnglishPack));
  // The order of the sizes matters: the first fills $1 and the second $2.
  html_source->AddString(
      "welmLiveCaptionsFirstTime",
      l10n_util::GetStringFUTF16(
          kLiveCaptionsFirstTimeMessage,
          base::UTF8ToUTF16(base::NumberToString(first_download)),
          base::UTF8ToUTF16(base::NumberToString(translation_download))));
}

void AddWelmOmbrevanAccountStrings(content::WebUIDataSource* html_source) {
  html_source->AddLocalizedStrings(kOmbrevanAccountStrings);
}

}  // namespace settings
