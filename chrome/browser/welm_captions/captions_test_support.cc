/*
 * Builds small model packs, their manifests and a store over them, and serves the files over
 * loopback HTTP. One list of TestModelFile can feed both ManifestOf and ServePacks, so the sizes
 * and hashes the store expects match the bytes the server sends. Files are written under a
 * temporary root first, then Start puts a server over that root. A test that swaps in other
 * contents for a path gets a mismatch with the manifest.
 */
#include "chrome/browser/welm_captions/captions_test_support.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "crypto/sha2.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace welm_captions::test {

std::string Sha256Hex(std::string_view contents) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, so that the shift gives 0 to 15 for bytes of 0x80 and above: 0xAF becomes "a" then
  // "f". A negative char would index before the table.
  for (unsigned char c : crypto::SHA256HashString(contents)) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xf]);
  }
  return hex;
}

ModelFileManifest FileManifestOf(const TestModelFile& file) {
  return {file.path, static_cast<int64_t>(file.contents.size()),
          Sha256Hex(file.contents)};
}

std::vector<ModelPackManifest> ManifestOf(
    const std::vector<std::vector<TestModelFile>>& packs) {
  const std::vector<ModelPackManifest>& built_in = BuiltInModelPackManifest();
  std::vector<ModelPackManifest> manifest;
  for (size_t i = 0; i < packs.size(); ++i) {
    std::vector<ModelFileManifest> files;
    for (const TestModelFile& file : packs[i]) {
      files.push_back(FileManifestOf(file));
    }
    // The pack id is its position in the list. at() checks the bound, so a test can't describe
    // more packs than the built-in manifest has.
    manifest.emplace_back(static_cast<int32_t>(i), built_in.at(i).name,
                          std::move(files));
  }
  return manifest;
}

std::string ReadyMarker(const ModelPackManifest& pack) {
  std::string text;
  for (const ModelFileManifest& file : pack.files) {
    // One line for each file in manifest order: path, a space, the hash, a newline. Order and
    // spacing count wherever the text is compared whole.
    text += file.relative_path + " " + file.sha256 + "\n";
  }
  return text;
}

void WriteFileUnder(const base::FilePath& root,
                    const std::string& relative,
                    const std::string& contents) {
  const base::FilePath full = root.Append(relative);
  ASSERT_TRUE(base::CreateDirectory(full.DirName()));
  ASSERT_TRUE(base::WriteFile(full, contents));
}

std::unique_ptr<CaptionModelStore> CreateTestModelStore(
    const base::FilePath& models_dir,
    const GURL& base_url,
    std::vector<ModelPackManifest> manifest,
    scoped_refptr<network::SharedURLLoaderFactory> factory) {
  if (!factory) {
    factory = base::MakeRefCounted<network::NetworkURLLoaderFactory>();
  }
  return std::make_unique<CaptionModelStore>(
      models_dir, std::move(factory), base_url, std::move(manifest),
      TRAFFIC_ANNOTATION_FOR_TESTS, nullptr);
}

void WaitUntilScanned(CaptionModelStore* store,
                      const base::RepeatingClosure& run_until_idle) {
  for (const ModelPackManifest& pack : store->manifest()) {
    // Packs are waited for one after another; those scanned meanwhile pass at once. There is no
    // time limit, so the closure must let the scan make progress.
    while (store->GetState(pack.id) == kPackNotScanned) {
      run_until_idle.Run();
    }
  }
}

void WaitUntilScanned(CaptionModelStore* store) {
  WaitUntilScanned(store,
                   base::BindRepeating([] { base::RunLoop().RunUntilIdle(); }));
}

TestModelServer::TestModelServer(std::string base_path)
    : base_path_(std::move(base_path)) {
  EXPECT_TRUE(root_.CreateUniqueTempDir());
}

TestModelServer::~TestModelServer() = default;

void TestModelServer::Serve(const std::string& relative,
                            const std::string& contents) {
  // The base path starts with "/", but FilePath::Append takes a relative path, so the slash is
  // dropped: "/models/" with "a.bin" is written to "models/a.bin".
  ServeAt(base_path_.substr(1) + relative, contents);
}

void TestModelServer::ServePacks(
    const std::vector<std::vector<TestModelFile>>& packs) {
  for (const std::vector<TestModelFile>& pack : packs) {
    for (const TestModelFile& file : pack) {
      Serve(file.path, file.contents);
    }
  }
}

void TestModelServer::ServeAt(const std::string& path,
                              const std::string& contents) {
  WriteFileUnder(root_.GetPath(), path, contents);
}

welm::test::TestHttpServer::Route TestModelServer::StalledRoute(
    const std::string& relative,
    std::string body,
    int64_t after_bytes) const {
  // The route is only described here; it takes effect when passed to Start.
  welm::test::TestHttpServer::Route route;
  route.path = base_path_ + relative;
  route.body = std::move(body);
  route.stall_after_bytes = after_bytes;
  return route;
}

void TestModelServer::Start(
    std::vector<welm::test::TestHttpServer::Route> routes) {
  // A second call replaces the server, and the request counts then come from the new one. The
  // files under the root remain.
  server_ = std::make_unique<welm::test::TestHttpServer>();
  server_->ServeFilesFrom(root_.GetPath());
  for (auto& route : routes) {
    server_->AddRoute(std::move(route));
  }
  ASSERT_TRUE(server_->Start());
}

GURL TestModelServer::base_url() const {
  return server_ ? server_->GetURL(base_path_)
                 : GURL("http://127.0.0.1:1" + base_path_);
}

size_t TestModelServer::RequestsFor(const std::string& relative) const {
  size_t count = 0;
  // Counts whole-path matches in the server's record, so Start must have been called first.
  for (const auto& request : server_->GetRequests()) {
    count += request.path == base_path_ + relative ? 1 : 0;
  }
  return count;
}

}  // namespace welm_captions::test
