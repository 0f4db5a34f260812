/*
 * Turns an accepted picture URL into a decoded image, trying the disk copy first and the network
 * second. Update posts a read to the file sequence; its reply either decodes the stored PNG or
 * starts a download, and both paths meet in OnDecoded, which keeps a re-encoded PNG and runs the
 * picture callback. current_url_ marks the URL that is under way or shown and is emptied on
 * failure, so that the same URL can be tried again. Replies are bound to weak pointers, which
 * Update and Clear invalidate before they post new file work.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_avatar.h"

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "net/base/load_flags.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/data_decoder/public/cpp/data_decoder.h"
#include "services/data_decoder/public/cpp/decode_image.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

constexpr net::NetworkTrafficAnnotationTag kAvatarTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("welm_ombrevan_avatar", R"(
      semantic {
        sender: "Welm Ombrevan account"
        description: "Downloads the picture of the signed-in Ombrevan account."
        trigger: "The account's picture URL changes and no copy is stored."
        data: "None; no cookies or credentials are sent."
        destination: OTHER
      }
      policy {
        cookies_allowed: NO
        setting: "Signing out of the Ombrevan account stops it."
      })");

}  // namespace

// static
void OmbrevanAvatar::DecodeInSandbox(std::vector<uint8_t> bytes,
                                     DecodeReply reply) {
  auto decoder = std::make_unique<data_decoder::DataDecoder>();
  // The raw pointer is taken first because the call below moves the owner into the reply callback.
  // That callback keeps the decoder alive until the reply has run.
  data_decoder::DataDecoder* raw = decoder.get();
  data_decoder::DecodeImage(
      raw, bytes, data_decoder::mojom::ImageCodec::kDefault,
      /*shrink_to_fit=*/true, kMaxDecodedSize, gfx::Size(),
      base::BindOnce(
          [](std::unique_ptr<data_decoder::DataDecoder>, DecodeReply reply,
             const SkBitmap& bitmap) { std::move(reply).Run(bitmap); },
          std::move(decoder), std::move(reply)));
}

// A null decoder selects DecodeInSandbox. The file runner is sequenced, so reads, writes and
// folder deletions take effect in the order in which they were posted, and BLOCK_SHUTDOWN makes
// shutdown wait for those already queued.
OmbrevanAvatar::OmbrevanAvatar(
    scoped_refptr<network::SharedURLLoaderFactory> loader_factory,
    const base::FilePath& profile_dir,
    PictureCallback picture_callback,
    Decoder decoder)
    : loader_factory_(std::move(loader_factory)),
      folder_(profile_dir.AppendASCII(kOmbrevanAvatarFolder)),
      picture_callback_(std::move(picture_callback)),
      decoder_(decoder ? std::move(decoder)
                       : base::BindRepeating(&OmbrevanAvatar::DecodeInSandbox)),
      file_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
           base::TaskShutdownBehavior::BLOCK_SHUTDOWN})) {}

OmbrevanAvatar::~OmbrevanAvatar() = default;

void OmbrevanAvatar::Update(const std::optional<OmbrevanAccount>& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account || !IsOmbrevanPictureUrl(account->picture)) {
    Clear();
    return;
  }
  const GURL& url = account->picture;
  // An equal URL is either still under way or already shown. After a failed attempt current_url_
  // is empty, so the same URL passes this check and starts over.
  if (url == current_url_) {
    return;
  }
  current_url_ = url;
  // Replies for the previous URL must be cut off before the new read is posted, and resetting the
  // loader cancels its download. png_ is left alone, so the earlier picture stays available until
  // the new one is decoded.
  weak_ptr_factory_.InvalidateWeakPtrs();
  loader_.reset();
  file_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&OmbrevanAvatar::ReadStoredPicture, folder_),
      base::BindOnce(&OmbrevanAvatar::OnStoredPicture,
                     weak_ptr_factory_.GetWeakPtr(), url));
}

std::string OmbrevanAvatar::DataUrl() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (png_.empty()) {
    return std::string();
  }
  return "data:image/png;base64," + base::Base64Encode(png_);
}

// static
std::optional<OmbrevanAvatar::StoredPicture> OmbrevanAvatar::ReadStoredPicture(
    base::FilePath folder) {
  StoredPicture stored;
  // A missing, unreadable or oversized file of either kind counts as no copy, which sends
  // OnStoredPicture to Fetch.
  if (!base::ReadFileToStringWithMaxSize(
          folder.AppendASCII(kOmbrevanAvatarUrlFile), &stored.url,
          kMaxStoredFileSize) ||
      !base::ReadFileToStringWithMaxSize(
          folder.AppendASCII(kOmbrevanAvatarPngFile), &stored.png,
          kMaxStoredFileSize)) {
    return std::nullopt;
  }
  return stored;
}

// static
void OmbrevanAvatar::StorePicture(base::FilePath folder,
                                  std::vector<uint8_t> png,
                                  std::string url) {
  if (!base::CreateDirectory(folder)) {
    return;
  }
  // Each file is replaced whole. If the work stops between the two writes, the new PNG sits beside
  // the previous URL, so a request for the new URL finds no match and downloads again.
  base::WriteFileAtomically(
      folder.AppendASCII(kOmbrevanAvatarPngFile),
      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  base::WriteFileAtomically(folder.AppendASCII(kOmbrevanAvatarUrlFile), url);
}

void OmbrevanAvatar::Clear() {
  weak_ptr_factory_.InvalidateWeakPtrs();
  loader_.reset();
  const bool had_picture = !png_.empty();
  current_url_ = GURL();
  png_.clear();
  // The deletion goes to the same sequence as StorePicture, so a write queued earlier cannot bring
  // the folder back after it.
  file_runner_->PostTask(FROM_HERE, base::BindOnce(
                                        [](base::FilePath folder) {
                                          base::DeletePathRecursively(folder);
                                        },
                                        folder_));
  // The callback runs after the state is reset, so a DataUrl call from inside it returns an empty
  // string.
  if (had_picture) {
    picture_callback_.Run(gfx::Image());
  }
}

void OmbrevanAvatar::OnStoredPicture(const GURL& url,
                                     std::optional<StoredPicture> stored) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The stored text must equal the URL's spec exactly. A matching copy that fails to decode does
  // not fall back to Fetch; OnDecoded only releases the URL.
  if (stored && stored->url == url.spec()) {
    Decode(url, /*from_disk=*/true,
           std::vector<uint8_t>(stored->png.begin(), stored->png.end()));
    return;
  }
  Fetch(url);
}

void OmbrevanAvatar::Fetch(const GURL& url) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->method = "GET";
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->load_flags = net::LOAD_DO_NOT_SAVE_COOKIES;
  loader_ = network::SimpleURLLoader::Create(std::move(request),
                                             kAvatarTrafficAnnotation);
  loader_->SetTimeoutDuration(kDownloadTimeout);
  // A body above kMaxDownloadSize, a timeout or an HTTP error status reaches OnFetched as a null
  // body.
  loader_->DownloadToString(loader_factory_.get(),
                            base::BindOnce(&OmbrevanAvatar::OnFetched,
                                           weak_ptr_factory_.GetWeakPtr(), url),
                            kMaxDownloadSize);
}

void OmbrevanAvatar::OnFetched(const GURL& url,
                               std::unique_ptr<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  loader_.reset();
  if (body && !body->empty()) {
    Decode(url, /*from_disk=*/false,
           std::vector<uint8_t>(body->begin(), body->end()));
    return;
  }
  if (url == current_url_) {
    current_url_ = GURL();
  }
}

void OmbrevanAvatar::Decode(const GURL& url,
                            bool from_disk,
                            std::vector<uint8_t> bytes) {
  decoder_.Run(std::move(bytes),
               base::BindOnce(&OmbrevanAvatar::OnDecoded,
                              weak_ptr_factory_.GetWeakPtr(), url, from_disk));
}

void OmbrevanAvatar::OnDecoded(const GURL& url,
                               bool from_disk,
                               const SkBitmap& bitmap) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (url != current_url_) {
    return;
  }
  std::optional<std::vector<uint8_t>> png;
  if (bitmap.width() > 0 && bitmap.height() > 0 && bitmap.getPixels()) {
    png = gfx::PNGCodec::EncodeBGRASkBitmap(bitmap,
                                            /*discard_transparency=*/false);
  }
  if (!png) {
    current_url_ = GURL();
    return;
  }
  png_ = *png;
  // A picture read from disk is already stored, so only a downloaded one is written. png_ has its
  // own copy by now, which leaves the original free to be moved into the task.
  if (!from_disk) {
    file_runner_->PostTask(
        FROM_HERE, base::BindOnce(&OmbrevanAvatar::StorePicture, folder_,
                                  std::move(*png), url.spec()));
  }
  picture_callback_.Run(gfx::Image::CreateFrom1xBitmap(bitmap));
}
