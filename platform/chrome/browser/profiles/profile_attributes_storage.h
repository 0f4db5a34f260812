// Stand-in for the platform's ProfileAttributesStorage and
// ProfileAttributesEntry: the browser's per-profile entries (by profile path)
// with the account picture and its flags, and observers of picture changes.
// The platform reaches it through the profile manager; the stand-in's live
// storage is reached through ProfileAttributesStorage::Get(). UI thread only.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "ui/gfx/image/image.h"

class ProfileAttributesEntry {
 public:
  explicit ProfileAttributesEntry(const base::FilePath& path) : path_(path) {}
  ProfileAttributesEntry(const ProfileAttributesEntry&) = delete;
  ProfileAttributesEntry& operator=(const ProfileAttributesEntry&) = delete;

  const base::FilePath& GetPath() const { return path_; }

  // The account picture and the URL text it came from; an empty image clears
  // it.
  void SetGAIAPicture(const std::string& image_url_with_size,
                      const gfx::Image& image) {
    picture_url_ = image_url_with_size;
    picture_ = image;
  }
  // Null when there is none.
  const gfx::Image* GetGAIAPicture() const {
    return picture_.IsEmpty() ? nullptr : &picture_;
  }
  const std::string& GetLastDownloadedGAIAPictureUrlWithSize() const {
    return picture_url_;
  }

  // Whether the stored value changed.
  bool SetBool(const std::string& key, bool value) {
    auto [it, inserted] = bools_.try_emplace(key, value);
    if (inserted) {
      return true;
    }
    const bool changed = it->second != value;
    it->second = value;
    return changed;
  }
  bool GetBool(const std::string& key) const {
    auto it = bools_.find(key);
    return it != bools_.end() && it->second;
  }
  bool IsUsingGAIAPicture() const { return GetBool("use_gaia_picture"); }

 private:
  const base::FilePath path_;
  std::string picture_url_;
  gfx::Image picture_;
  std::map<std::string, bool> bools_;
};

class ProfileAttributesStorage {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnProfileAvatarChanged(const base::FilePath& profile_path) {}
  };

  // The storage becomes the live one until it is destroyed.
  ProfileAttributesStorage() { live() = this; }
  ProfileAttributesStorage(const ProfileAttributesStorage&) = delete;
  ProfileAttributesStorage& operator=(const ProfileAttributesStorage&) = delete;
  ~ProfileAttributesStorage() {
    if (live() == this) {
      live() = nullptr;
    }
  }

  // Null when the browser keeps none.
  static ProfileAttributesStorage* Get() { return live(); }

  ProfileAttributesEntry* AddProfile(const base::FilePath& path) {
    auto& entry = entries_[path.value()];
    if (!entry) {
      entry = std::make_unique<ProfileAttributesEntry>(path);
    }
    return entry.get();
  }
  // Null for a path without an entry.
  ProfileAttributesEntry* GetProfileAttributesWithPath(
      const base::FilePath& path) {
    auto it = entries_.find(path.value());
    return it == entries_.end() ? nullptr : it->second.get();
  }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }
  void NotifyOnProfileAvatarChanged(const base::FilePath& path) {
    for (Observer& observer : observers_) {
      observer.OnProfileAvatarChanged(path);
    }
  }

 private:
  static ProfileAttributesStorage*& live() {
    static ProfileAttributesStorage* storage = nullptr;
    return storage;
  }

  std::map<base::FilePath::StringType, std::unique_ptr<ProfileAttributesEntry>>
      entries_;
  base::ObserverList<Observer> observers_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
