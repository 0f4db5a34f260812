// Keeps the picture of the signed-in Ombrevan account for one profile: fetches
// it from an accepted picture host, decodes it in the sandboxed image decoder,
// keeps a PNG copy and its URL in the profile's "Welm Ombrevan" folder so that
// a restart needs no download, and hands the image to its owner. Owned by the
// profile's OmbrevanSignInService; lives on the UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AVATAR_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AVATAR_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

inline constexpr char kOmbrevanAvatarFolder[] = "Welm Ombrevan";
inline constexpr char kOmbrevanAvatarPngFile[] = "avatar.png";
inline constexpr char kOmbrevanAvatarUrlFile[] = "url";

class OmbrevanAvatar {
 public:
  // An empty image withdraws the picture.
  using PictureCallback = base::RepeatingCallback<void(const gfx::Image&)>;
  using DecodeReply = base::OnceCallback<void(const SkBitmap&)>;
  using Decoder =
      base::RepeatingCallback<void(std::vector<uint8_t>, DecodeReply)>;

  static constexpr size_t kMaxDownloadSize = 524288;
  static constexpr size_t kMaxStoredFileSize = 2097152;
  static constexpr int64_t kMaxDecodedSize = 2097152;
  static constexpr base::TimeDelta kDownloadTimeout = base::Seconds(20);

  // The default decoder: the platform's sandboxed image decoding, one service
  // handle per image.
  static void DecodeInSandbox(std::vector<uint8_t> bytes, DecodeReply reply);

  OmbrevanAvatar(scoped_refptr<network::SharedURLLoaderFactory> loader_factory,
                 const base::FilePath& profile_dir,
                 PictureCallback picture_callback,
                 Decoder decoder = Decoder());
  OmbrevanAvatar(const OmbrevanAvatar&) = delete;
  OmbrevanAvatar& operator=(const OmbrevanAvatar&) = delete;
  ~OmbrevanAvatar();

  void Update(const std::optional<OmbrevanAccount>& account);
  // "data:image/png;base64,..." of the picture decoded in this run, or "".
  std::string DataUrl() const;

  const base::FilePath& folder() const { return folder_; }

 private:
  struct StoredPicture {
    std::string url;
    std::string png;
  };

  static std::optional<StoredPicture> ReadStoredPicture(base::FilePath folder);
  static void StorePicture(base::FilePath folder,
                           std::vector<uint8_t> png,
                           std::string url);

  void Clear();
  void OnStoredPicture(const GURL& url, std::optional<StoredPicture> stored);
  void Fetch(const GURL& url);
  void OnFetched(const GURL& url, std::unique_ptr<std::string> body);
  void Decode(const GURL& url, bool from_disk, std::vector<uint8_t> bytes);
  void OnDecoded(const GURL& url, bool from_disk, const SkBitmap& bitmap);

  const scoped_refptr<network::SharedURLLoaderFactory> loader_factory_;
  const base::FilePath folder_;
  const PictureCallback picture_callback_;
  const Decoder decoder_;
  const scoped_refptr<base::SequencedTaskRunner> file_runner_;
  GURL current_url_;
  std::vector<uint8_t> png_;
  std::unique_ptr<network::SimpleURLLoader> loader_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OmbrevanAvatar> weak_ptr_factory_{this};
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AVATAR_H_
