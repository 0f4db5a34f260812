/*
 * Follows an account picture from a canned network response through the service into the profile's
 * attributes entry, and out again when policy withdraws sign-in. The account is stored with its
 * picture URL before the service is looked up, so building the service starts the download.
 * Running the task environment then delivers it.
 */
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "components/prefs/pref_service.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

constexpr char kPictureUrl[] = "https://img1.ombrevanusercontent.com/p.png";

// Counts notifications whatever the path; the tests use one profile each.
class AvatarObserver : public ProfileAttributesStorage::Observer {
 public:
  void OnProfileAvatarChanged(const base::FilePath& path) override {
    ++changes_;
  }
  int changes_ = 0;
};

class OmbrevanSignInServicePictureTest
    : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  OmbrevanSignInServicePictureTest() { storage_.AddObserver(&observer_); }
  // The observer is declared after the storage and so destroyed before it; it has to be removed
  // here, while both exist.
  ~OmbrevanSignInServicePictureTest() override {
    storage_.RemoveObserver(&observer_);
  }

  // The pixels are left unset, as the tests look only at the width of 3.
  std::string Png() {
    SkBitmap bitmap;
    bitmap.tryAllocN32Pixels(3, 3);
    auto png = gfx::PNGCodec::EncodeBGRASkBitmap(bitmap, false);
    return std::string(png->begin(), png->end());
  }

  ProfileAttributesStorage storage_;
  AvatarObserver observer_;
};

TEST_F(OmbrevanSignInServicePictureTest, PictureFollowsTheAccount) {
  factory_.AddResponse(kPictureUrl, Png());
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn, kPictureUrl);
  ProfileAttributesEntry* entry = storage_.AddProfile(profile->GetPath());
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  int changes = 0;
  auto subscription = service->AddChangedCallback(
      base::BindRepeating([](int* n) { ++*n; }, &changes));
  env_.RunUntilIdle();
  ASSERT_TRUE(entry->GetGAIAPicture());
  EXPECT_EQ(entry->GetGAIAPicture()->Width(), 3);
  // The service passes this fixed label where a URL is expected, not the address the picture came
  // from.
  EXPECT_EQ(entry->GetLastDownloadedGAIAPictureUrlWithSize(), "welm-ombrevan");
  EXPECT_TRUE(entry->IsUsingGAIAPicture());
  // One, because the flag went from false to true once.
  EXPECT_EQ(observer_.changes_, 1);
  EXPECT_GE(changes, 1);
  EXPECT_FALSE(service->avatar()->DataUrl().empty());

  // Switching sign-in off withdraws it.
  SetPolicyAllowed(profile, false);
  env_.RunUntilIdle();
  EXPECT_FALSE(entry->GetGAIAPicture());
  EXPECT_FALSE(entry->IsUsingGAIAPicture());
  EXPECT_EQ(entry->GetLastDownloadedGAIAPictureUrlWithSize(), "");
  // The second notification comes from the flag going back to false; removing the image afterwards
  // adds none.
  EXPECT_EQ(observer_.changes_, 2);
  EXPECT_EQ(service->avatar()->DataUrl(), "");
  EXPECT_FALSE(base::PathExists(service->avatar()->folder()));
}

// With no attributes entry the copy is skipped, yet the picture is still held by the service and
// announced. The count is exactly 1 because the notifications sent during construction came before
// the subscription.
TEST_F(OmbrevanSignInServicePictureTest, NoEntryStillTellsSubscribers) {
  factory_.AddResponse(kPictureUrl, Png());
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn, kPictureUrl);
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  int changes = 0;
  auto subscription = service->AddChangedCallback(
      base::BindRepeating([](int* n) { ++*n; }, &changes));
  env_.RunUntilIdle();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(service->avatar()->DataUrl().empty());
  EXPECT_EQ(observer_.changes_, 0);
}

}  // namespace
