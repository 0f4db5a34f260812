/*
 * Drives OmbrevanAvatar through its disk, download and decode paths with a canned network factory
 * and a temporary profile folder, then exercises the image decoding service directly. The fixture
 * records the images handed to the picture callback and counts requests, so the tests can tell a
 * stored copy from a download. Its Update helper runs the task environment until idle; tests that
 * look at an unfinished state call the avatar's own Update instead.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_avatar.h"

#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>
#include <random>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/data_decoder/public/cpp/decode_image.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/test/test_url_loader_factory.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

constexpr char kPictureUrl[] = "https://img1.ombrevanusercontent.com/a.png";
constexpr char kOtherPictureUrl[] =
    "https://img2.ombrevanusercontent.com/b.png";

SkBitmap MakeBitmap(int width, int height, uint8_t seed) {
  SkBitmap bitmap;
  EXPECT_TRUE(bitmap.tryAllocN32Pixels(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = bitmap.getAddr(x, y);
      p[0] = static_cast<uint8_t>(seed + x);
      p[1] = static_cast<uint8_t>(seed + y);
      p[2] = seed;
      // Even columns get alpha 128 and odd ones 255, so pixel (0, 0) shows whether transparency
      // was lost on the way.
      p[3] = static_cast<uint8_t>(x % 2 ? 255 : 128);
    }
  }
  return bitmap;
}

std::string PngOf(int width, int height, uint8_t seed) {
  auto png =
      gfx::PNGCodec::EncodeBGRASkBitmap(MakeBitmap(width, height, seed), false);
  EXPECT_TRUE(png);
  return std::string(png->begin(), png->end());
}

std::string JpegOf(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The library allocates the output buffer and may replace it as it grows, so out and size are
  // final only after jpeg_finish_compress. The buffer comes from malloc and belongs to the caller,
  // hence the copy into a string before free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(width * 3, 200);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&info);
  free(out);
  return jpeg;
}

// Uses the same codec and shrink settings as DecodeInSandbox but returns the bitmap directly, with
// a byte limit that a test can lower.
SkBitmap DecodeInService(const std::string& bytes,
                         int64_t max_size = OmbrevanAvatar::kMaxDecodedSize) {
  return data_decoder::DecodeImageInService(
      base::as_byte_span(bytes), data_decoder::mojom::ImageCodec::kDefault,
      /*shrink_to_fit=*/true, max_size);
}

OmbrevanAccount AccountWithPicture(const std::string& url) {
  OmbrevanAccount account;
  account.sub = "user-1";
  account.picture = GURL(url);
  return account;
}

class OmbrevanAvatarTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile_dir_.CreateUniqueTempDir());
    // The interceptor sees the requests themselves, so tests that download also check that
    // credentials are omitted.
    factory_.SetInterceptor(base::BindRepeating(
        [](int* count, const network::ResourceRequest& request) {
          ++*count;
          EXPECT_EQ(request.credentials_mode,
                    network::mojom::CredentialsMode::kOmit);
        },
        &downloads_));
    MakeAvatar();
  }

  // No decoder is passed, so the avatar uses DecodeInSandbox. A second call replaces the avatar
  // with one that has no current URL or picture, while the profile folder and the factory stay as
  // they were.
  void MakeAvatar() {
    avatar_ = std::make_unique<OmbrevanAvatar>(
        factory_.GetSafeWeakWrapper(), profile_dir_.GetPath(),
        base::BindRepeating(
            [](std::vector<gfx::Image>* pictures, const gfx::Image& image) {
              pictures->push_back(image);
            },
            &pictures_));
  }

  void Update(const std::string& url) {
    avatar_->Update(AccountWithPicture(url));
    env_.RunUntilIdle();
  }

  std::string Stored(const char* name) {
    std::string contents;
    base::ReadFileToString(avatar_->folder().AppendASCII(name), &contents);
    return contents;
  }

  void Store(const std::string& url, const std::string& png) {
    ASSERT_TRUE(base::CreateDirectory(avatar_->folder()));
    ASSERT_TRUE(base::WriteFile(
        avatar_->folder().AppendASCII(kOmbrevanAvatarUrlFile), url));
    ASSERT_TRUE(base::WriteFile(
        avatar_->folder().AppendASCII(kOmbrevanAvatarPngFile), png));
  }

  // Members are destroyed in reverse order: the avatar goes first, while the factory and the
  // vector its callback points to still exist, and the task environment goes last. With mock time
  // RunUntilIdle does not advance the clock, so a pending download does not reach its 20-second
  // timeout.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir profile_dir_;
  network::TestURLLoaderFactory factory_;
  int downloads_ = 0;
  std::vector<gfx::Image> pictures_;
  std::unique_ptr<OmbrevanAvatar> avatar_;
};

TEST_F(OmbrevanAvatarTest, DownloadsDecodesStoresAndServesDataUrl) {
  factory_.AddResponse(kPictureUrl, PngOf(4, 3, 10));
  EXPECT_EQ(avatar_->DataUrl(), "");
  Update(kPictureUrl);
  ASSERT_EQ(pictures_.size(), 1u);
  EXPECT_EQ(pictures_[0].Width(), 4);
  EXPECT_EQ(pictures_[0].Height(), 3);
  // Transparency survives the re-encoding.
  EXPECT_EQ(pictures_[0].AsBitmap().getAddr(0, 0)[3], 128);
  EXPECT_EQ(Stored(kOmbrevanAvatarUrlFile), kPictureUrl);
  const std::string png = Stored(kOmbrevanAvatarPngFile);
  EXPECT_FALSE(png.empty());
  EXPECT_EQ(avatar_->DataUrl(),
            "data:image/png;base64," + base::Base64Encode(png));

  // The same URL again costs nothing.
  Update(kPictureUrl);
  EXPECT_EQ(downloads_, 1);
  EXPECT_EQ(pictures_.size(), 1u);
}

TEST_F(OmbrevanAvatarTest, StoredCopyOfSameUrlNeedsNoDownload) {
  Store(kPictureUrl, PngOf(2, 2, 1));
  Update(kPictureUrl);
  EXPECT_EQ(downloads_, 0);
  ASSERT_EQ(pictures_.size(), 1u);
  // Files are stored only after a download; DataUrl still serves the picture.
  EXPECT_FALSE(avatar_->DataUrl().empty());
}

TEST_F(OmbrevanAvatarTest, StoredCopyNotUsableIsDownloadedAgain) {
  struct Case {
    const char* name;
    std::string url;
    std::string png;
  };
  // The second PNG is 2097153 bytes, one more than kMaxStoredFileSize, so the read fails although
  // the URL matches.
  const Case cases[] = {
      {"url differs by one character", std::string(kPictureUrl) + "x",
       PngOf(2, 2, 1)},
      {"png over 2 MiB", kPictureUrl, std::string(2097153, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pictures_.clear();
    downloads_ = 0;
    // A fresh avatar is needed for each case: the previous one already has kPictureUrl as its
    // current URL and would return from Update at once.
    MakeAvatar();
    Store(c.url, c.png);
    factory_.AddResponse(kPictureUrl, PngOf(5, 5, 9));
    Update(kPictureUrl);
    EXPECT_EQ(downloads_, 1);
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_EQ(pictures_[0].Width(), 5);
    EXPECT_EQ(Stored(kOmbrevanAvatarUrlFile), kPictureUrl);
    EXPECT_LT(Stored(kOmbrevanAvatarPngFile).size(), 2097152u);
  }
}

TEST_F(OmbrevanAvatarTest, StoredCopyThatNoLongerDecodesIsRetriedNotFetched) {
  Store(kPictureUrl, "not a picture");
  Update(kPictureUrl);
  EXPECT_TRUE(pictures_.empty());
  EXPECT_EQ(downloads_, 0);
  EXPECT_EQ(avatar_->DataUrl(), "");
  // The URL was let go, so the same URL reads the stored copy again.
  Store(kPictureUrl, PngOf(3, 3, 2));
  Update(kPictureUrl);
  EXPECT_EQ(pictures_.size(), 1u);
  EXPECT_EQ(downloads_, 0);
}

TEST_F(OmbrevanAvatarTest, FailedDownloadsShowNothingAndRetry) {
  struct Case {
    const char* name;
    std::string body;
    net::HttpStatusCode status;
  };
  // The 404 carries a decodable PNG, so its status alone must stop it. The HTML page reaches the
  // decoder and fails there, the empty body ends in OnFetched, and 524289 bytes is one more than
  // kMaxDownloadSize.
  const Case cases[] = {
      {"404", PngOf(2, 2, 1), net::HTTP_NOT_FOUND},
      {"html error page", "<html>oops</html>", net::HTTP_OK},
      {"empty body", "", net::HTTP_OK},
      {"over 512 KiB", std::string(524289, 'x'), net::HTTP_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pictures_.clear();
    downloads_ = 0;
    MakeAvatar();
    factory_.ClearResponses();
    factory_.AddResponse(kPictureUrl, c.body, c.status);
    Update(kPictureUrl);
    EXPECT_TRUE(pictures_.empty());
    EXPECT_FALSE(base::PathExists(
        avatar_->folder().AppendASCII(kOmbrevanAvatarPngFile)));
    Update(kPictureUrl);
    // The second request shows that the failure released the URL; had it stayed current, the count
    // would be 1.
    EXPECT_EQ(downloads_, 2);
  }
}

TEST_F(OmbrevanAvatarTest, NewUrlDropsOldDownloadAndKeepsOldPicture) {
  factory_.AddResponse(kPictureUrl, PngOf(2, 2, 1));
  Update(kPictureUrl);
  ASSERT_EQ(pictures_.size(), 1u);
  const std::string first_data_url = avatar_->DataUrl();

  const std::string third = "https://img3.ombrevanusercontent.com/c.png";
  // No response is registered for this URL, so the download stays pending and the next Update has
  // something to cancel.
  avatar_->Update(AccountWithPicture(kOtherPictureUrl));
  env_.RunUntilIdle();
  ASSERT_TRUE(factory_.IsPending(kOtherPictureUrl));
  avatar_->Update(AccountWithPicture(third));
  env_.RunUntilIdle();
  // The earlier picture stays while the new ones are under way.
  EXPECT_EQ(avatar_->DataUrl(), first_data_url);
  // This late answer belongs to the loader that was reset, so no picture 7 pixels wide may appear.
  factory_.SimulateResponseForPendingRequest(kOtherPictureUrl, PngOf(7, 7, 3));
  env_.RunUntilIdle();
  EXPECT_EQ(pictures_.size(), 1u);
  factory_.SimulateResponseForPendingRequest(third, PngOf(6, 6, 4));
  env_.RunUntilIdle();
  ASSERT_EQ(pictures_.size(), 2u);
  EXPECT_EQ(pictures_[1].Width(), 6);
  EXPECT_EQ(Stored(kOmbrevanAvatarUrlFile), third);
}

TEST_F(OmbrevanAvatarTest, ClearDeletesFolderAndWithdrawsOnlyAShownPicture) {
  // Nothing shown: the folder goes, nothing is called.
  Store(kPictureUrl, PngOf(2, 2, 1));
  avatar_->Update(std::nullopt);
  env_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(avatar_->folder()));
  EXPECT_TRUE(pictures_.empty());

  // These fail on host, port, user name and scheme in turn, and each is handled like a signed-out
  // account.
  const char* refused[] = {"https://evil.example/a.png",
                           "https://img1.ombrevanusercontent.com:444/a.png",
                           "https://u@img1.ombrevanusercontent.com/a.png",
                           "http://img1.ombrevanusercontent.com/a.png"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    pictures_.clear();
    factory_.AddResponse(kPictureUrl, PngOf(2, 2, 1));
    Update(kPictureUrl);
    ASSERT_EQ(pictures_.size(), 1u);
    // The direct call leaves the posted tasks unrun, so the checks right after it see only what
    // Clear did synchronously.
    avatar_->Update(AccountWithPicture(url));
    // Withdrawn before Update returns.
    ASSERT_EQ(pictures_.size(), 2u);
    EXPECT_TRUE(pictures_[1].IsEmpty());
    EXPECT_EQ(avatar_->DataUrl(), "");
    env_.RunUntilIdle();
    EXPECT_FALSE(base::PathExists(avatar_->folder()));
  }
}

TEST_F(OmbrevanAvatarTest, RepliesAfterDestructionAreDropped) {
  avatar_->Update(AccountWithPicture(kPictureUrl));
  // The reply to the stored-picture read has not run yet; it is bound to a weak pointer and is
  // dropped.
  avatar_.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(pictures_.empty());
}

TEST(OmbrevanImageDecoderTest, DecodesPngAndJpegWithinBounds) {
  SkBitmap png = DecodeInService(PngOf(9, 4, 5));
  EXPECT_EQ(png.width(), 9);
  EXPECT_EQ(png.height(), 4);
  SkBitmap jpeg = DecodeInService(JpegOf(16, 8));
  EXPECT_EQ(jpeg.width(), 16);
  EXPECT_EQ(jpeg.height(), 8);
  EXPECT_EQ(jpeg.getAddr(0, 0)[3], 255);
  // Shrink to fit a byte limit below the decoded size.
  SkBitmap shrunk = DecodeInService(PngOf(64, 64, 1), 64 * 64);
  // At four bytes a pixel, 64 x 64 takes 16384 bytes against a limit of 4096, which leaves room
  // for at most 1024 pixels, such as 32 x 32.
  EXPECT_LE(shrunk.computeByteSize(), 64u * 64u);
  EXPECT_GT(shrunk.width(), 0);
}

TEST(OmbrevanImageDecoderTest, RefusesOversizedDimensionsBeforeDecoding) {
  // A valid header that claims 30000 x 30000 pixels.
  std::string png = PngOf(1, 1, 0);
  // PNG stores integers with the high byte first, so 30000 (0x7530) becomes 00 00 75 30.
  auto put32 = [&](size_t at, uint32_t v) {
    png[at] = static_cast<char>(v >> 24);
    png[at + 1] = static_cast<char>(v >> 16);
    png[at + 2] = static_cast<char>(v >> 8);
    png[at + 3] = static_cast<char>(v);
  };
  // The width sits at offset 16, after the 8-byte signature and the length and type of the header
  // chunk, and the height follows at 20. The CRC at 29 covers the 17 bytes of type and data that
  // start at 12.
  put32(16, 30000);
  put32(20, 30000);
  // A correct chunk CRC, so that only the size can refuse it.
  put32(29, static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  EXPECT_TRUE(DecodeInService(png).drawsNothing());
  // At four bytes a pixel, 9000 x 1 needs only 36000 bytes, far below kMaxDecodedSize, so this
  // case depends on the dimensions and not on the byte limit.
  EXPECT_TRUE(DecodeInService(JpegOf(9000, 1)).drawsNothing());
}

// Mutated PNG and JPEG files must fail cleanly or decode within the limits.
TEST(OmbrevanImageDecoderTest, MutatedFilesNeverCrashTheDecoder) {
  // The fixed seed repeats the same mutations on each run, so a failure can be reproduced.
  std::mt19937 random(1234);
  const std::string seeds[] = {PngOf(12, 7, 3), JpegOf(24, 9)};
  for (const std::string& seed : seeds) {
    for (int i = 0; i < 600; ++i) {
      std::string bytes = seed;
      const int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits; ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0:
            bytes[at] = static_cast<char>(random());
            break;
          case 1:
            // Truncation keeps at least one byte, since the next edit takes a remainder by
            // bytes.size() and must not divide by zero.
            bytes.resize(std::max<size_t>(1, at));
            break;
          default:
            bytes.insert(at, 1 + random() % 4, static_cast<char>(random()));
        }
      }
      SkBitmap bitmap = DecodeInService(bytes);
      if (!bitmap.drawsNothing()) {
        EXPECT_LE(bitmap.computeByteSize(),
                  static_cast<size_t>(OmbrevanAvatar::kMaxDecodedSize));
      }
    }
  }
}

}  // namespace
