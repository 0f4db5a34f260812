// Stand-in for the platform's AvatarToolbarButton: the toolbar's profile
// button, showing the profile's picture (the account picture when the
// profile's entry uses it, else the generic avatar) and opening the profile
// menu when pressed. Owned by the toolbar; UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_PROFILES_AVATAR_TOOLBAR_BUTTON_H_
#define CHROME_BROWSER_UI_VIEWS_PROFILES_AVATAR_TOOLBAR_BUTTON_H_

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/gfx/image/image.h"
#include "ui/views/controls/button/label_button.h"

class Profile;

class AvatarToolbarButton : public views::LabelButton,
                            public ProfileAttributesStorage::Observer {
  METADATA_HEADER(AvatarToolbarButton, views::LabelButton)

 public:
  explicit AvatarToolbarButton(Profile* profile);
  AvatarToolbarButton(const AvatarToolbarButton&) = delete;
  AvatarToolbarButton& operator=(const AvatarToolbarButton&) = delete;
  ~AvatarToolbarButton() override;

  // Shows the profile's current picture.
  void UpdateIcon();
  // The picture shown; empty for the generic avatar.
  const gfx::Image& picture() const { return picture_; }
  // The stand-in of the profile menu: how often it was opened.
  int profile_menu_shown_count() const { return profile_menu_shown_count_; }

  // ProfileAttributesStorage::Observer:
  void OnProfileAvatarChanged(const base::FilePath& profile_path) override;

 private:
  void ButtonPressed();

  const raw_ptr<Profile> profile_;
  gfx::Image picture_;
  int profile_menu_shown_count_ = 0;
  base::ScopedObservation<ProfileAttributesStorage,
                          ProfileAttributesStorage::Observer>
      storage_observation_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_PROFILES_AVATAR_TOOLBAR_BUTTON_H_
