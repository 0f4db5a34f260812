/*
 * Shows a profile's picture on a button and keeps it current by observing the profile attributes
 * storage. Construction and avatar changes both go through UpdateIcon, which reads the picture
 * afresh.
 */
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/base/models/image_model.h"

AvatarToolbarButton::AvatarToolbarButton(Profile* profile)
    : views::LabelButton(
          base::BindRepeating(&AvatarToolbarButton::ButtonPressed,
                              base::Unretained(this))),
      profile_(profile) {
  // Without a storage there is nothing to observe, and UpdateIcon falls back to an empty picture.
  if (ProfileAttributesStorage* storage = ProfileAttributesStorage::Get()) {
    storage_observation_.Observe(storage);
  }
  UpdateIcon();
}

AvatarToolbarButton::~AvatarToolbarButton() = default;

void AvatarToolbarButton::UpdateIcon() {
  ProfileAttributesStorage* storage = ProfileAttributesStorage::Get();
  const ProfileAttributesEntry* entry =
      storage ? storage->GetProfileAttributesWithPath(profile_->GetPath())
              : nullptr;
  // Stays null if there is no entry, if the entry does not use the account picture, or if that
  // picture is itself null.
  const gfx::Image* account_picture =
      entry && entry->IsUsingGAIAPicture() ? entry->GetGAIAPicture() : nullptr;
  picture_ = account_picture ? *account_picture : gfx::Image();
  SetImageModel(views::Button::STATE_NORMAL,
                ui::ImageModel::FromImage(picture_));
}

void AvatarToolbarButton::OnProfileAvatarChanged(
    const base::FilePath& profile_path) {
  // The storage reports changes for other profiles too.
  if (profile_path == profile_->GetPath()) {
    UpdateIcon();
  }
}

void AvatarToolbarButton::ButtonPressed() {
  ++profile_menu_shown_count_;
}

BEGIN_METADATA(AvatarToolbarButton)
END_METADATA
