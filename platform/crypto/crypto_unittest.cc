/*
 * Tests the crypto wrappers against known answers and against altered input. The expected values
 * for hashes, HMAC, Ed25519 and AES-GCM are hex text in the code, while the RSA tests read
 * message, key and signature from a fixture file. FromHex, ToHex and AsBytes convert between that
 * text and the byte spans the functions take. The signature, HMAC and AEAD tests also change the
 * input, often by a single bit, and expect a refusal.
 */
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/aead.h"
#include "crypto/ed25519.h"
#include "crypto/hmac.h"
#include "crypto/random.h"
#include "crypto/secure_hash.h"
#include "crypto/sha2.h"
#include "crypto/signature_verifier.h"
#include "gtest/gtest.h"

namespace crypto {
namespace {

// Takes two digits at a time, so "af82" gives the bytes 0xaf and 0x82, and an empty string gives
// no bytes. An odd digit at the end is dropped without notice, and std::stoi throws on a pair that
// does not start with a number.
std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(
        std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    // High four bits first, so 0x2f becomes "2f". The digits are lowercase because results are
    // compared with the expected values as text.
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// The span points into `s` and copies nothing, so the string must outlive it. A temporary passed
// within one expression lasts long enough.
std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct ShaVector {
  std::string input;
  const char* digest;
};

// The order matters: CloneContinuesIndependently takes the digest of "abc" from index 1.
std::vector<ShaVector> Fips180Vectors() {
  return {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
}

TEST(Sha256Test, OneShotMatchesFips180Vectors) {
  for (const ShaVector& v : Fips180Vectors()) {
    // Cut to 20 characters because the last input is a million bytes long.
    SCOPED_TRACE(v.input.substr(0, 20));
    EXPECT_EQ(ToHex(SHA256Hash(AsBytes(v.input))), v.digest);
    // This variant returns the raw digest bytes in a string, not hex, so it goes through the same
    // conversion.
    EXPECT_EQ(ToHex(AsBytes(SHA256HashString(v.input))), v.digest);
  }
}

TEST(Sha256Test, StreamingInUnevenPiecesMatchesOneShot) {
  for (const ShaVector& v : Fips180Vectors()) {
    SCOPED_TRACE(v.input.substr(0, 20));
    auto hash = SecureHash::Create(SecureHash::SHA256);
    // Piece sizes that straddle the 64-byte block boundary.
    size_t offset = 0;
    // Pieces grow as 1, 4, 13, 40, 121 and so on. The 56-byte input is fed as 1 + 4 + 13 + 38, the
    // last piece cut to what is left. In the longest input the fifth piece runs from offset 58 to
    // 179, across two block boundaries. The empty input gets no Update at all, so Finish is tried
    // on a fresh hash too.
    for (size_t piece = 1; offset < v.input.size(); piece = piece * 3 + 1) {
      size_t n = std::min(piece, v.input.size() - offset);
      hash->Update(v.input.data() + offset, n);
      offset += n;
    }
    std::vector<uint8_t> digest(hash->GetHashLength());
    hash->Finish(digest);
    EXPECT_EQ(ToHex(digest), v.digest);
  }
}

TEST(Sha256Test, CloneContinuesIndependently) {
  auto hash = SecureHash::Create(SecureHash::SHA256);
  hash->Update(AsBytes("ab"));
  // Cloned after "ab", so the original goes on to hash "abc" and the copy "abx". If the two shared
  // state, the later updates would mix and the digests would not match.
  auto clone = hash->Clone();
  hash->Update(AsBytes("c"));
  clone->Update(AsBytes("x"));
  std::vector<uint8_t> digest(32), clone_digest(32);
  hash->Finish(digest);
  clone->Finish(clone_digest);
  EXPECT_EQ(ToHex(digest), Fips180Vectors()[1].digest);
  EXPECT_EQ(ToHex(clone_digest), ToHex(SHA256Hash(AsBytes("abx"))));
}

// Fields of the committed RSA fixture, keyed by their label.
std::map<std::string, std::string> ReadRsaFixture() {
  // A file that cannot be opened yields an empty map, which the size check in SetUp then reports.
  std::ifstream in(WELM_CRYPTO_TEST_DATA_DIR "/rsa_pkcs1_sha256.txt");
  std::map<std::string, std::string> fields;
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first ": ", so a value may itself contain one. Blank lines, lines starting
    // with '#' and lines without the separator are skipped.
    size_t colon = line.find(": ");
    if (line.empty() || line[0] == '#' || colon == std::string::npos) {
      continue;
    }
    fields[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return fields;
}

class SignatureVerifierTest : public testing::Test {
 protected:
  void SetUp() override {
    auto fields = ReadRsaFixture();
    // Must come before the lookups, since operator[] would quietly add an empty field for a
    // missing label. A fatal failure here also keeps the test body from running.
    ASSERT_EQ(fields.size(), 3u);
    message_ = fields["message"];
    key_ = FromHex(fields["public_key_spki"]);
    signature_ = FromHex(fields["signature"]);
  }

  // Returns false both when VerifyInit refuses the key or signature and when the final check
  // fails, so callers learn only that verification did not succeed.
  bool Verify(std::span<const uint8_t> signature,
              std::span<const uint8_t> key,
              std::string_view message) {
    SignatureVerifier verifier;
    if (!verifier.VerifyInit(SignatureVerifier::RSA_PKCS1_SHA256, signature,
                             key)) {
      return false;
    }
    verifier.VerifyUpdate(AsBytes(message));
    return verifier.VerifyFinal();
  }

  std::string message_;
  std::vector<uint8_t> key_;
  std::vector<uint8_t> signature_;
};

TEST_F(SignatureVerifierTest, AcceptsTheVectorFedInPieces) {
  SignatureVerifier verifier;
  ASSERT_TRUE(verifier.VerifyInit(SignatureVerifier::RSA_PKCS1_SHA256,
                                  signature_, key_));
  // One-byte updates show that the result does not depend on how the message is divided.
  for (char c : message_) {
    verifier.VerifyUpdate(AsBytes(std::string_view(&c, 1)));
  }
  EXPECT_TRUE(verifier.VerifyFinal());
}

TEST_F(SignatureVerifierTest, RefusesAlteredInputs) {
  std::vector<uint8_t> bad_signature = signature_;
  // Flips one bit and keeps the length, so the refusal cannot come from a size check.
  bad_signature[10] ^= 1;
  EXPECT_FALSE(Verify(bad_signature, key_, message_));
  EXPECT_FALSE(Verify(signature_, key_, message_ + "."));
  EXPECT_FALSE(Verify(std::span(signature_).first(signature_.size() - 1), key_,
                      message_));
  EXPECT_FALSE(Verify({}, key_, message_));
}

TEST_F(SignatureVerifierTest, RefusesMalformedKeys) {
  std::vector<uint8_t> trailing = key_;
  // The key itself is intact here; the extra byte after it must be enough for a refusal.
  trailing.push_back(0);
  EXPECT_FALSE(Verify(signature_, trailing, message_));
  EXPECT_FALSE(
      Verify(signature_, std::span(key_).first(key_.size() - 1), message_));
  EXPECT_FALSE(Verify(signature_, {}, message_));
  // An Ed25519 key in SubjectPublicKeyInfo form is not an RSA key.
  EXPECT_FALSE(Verify(
      signature_,
      FromHex(
          "302a300506032b6570032100d75a980182b10ab7d54bfed3c964073a0ee172f3daa6"
          "2325af021a68f707511a"),
      message_));
}

TEST_F(SignatureVerifierTest, FinalWithoutInitFails) {
  SignatureVerifier verifier;
  // An update without VerifyInit has to be tolerated, and the final call then reports failure.
  verifier.VerifyUpdate(AsBytes(message_));
  EXPECT_FALSE(verifier.VerifyFinal());
}

struct Ed25519Vector {
  const char* public_key;
  const char* message;
  const char* signature;
};

// RFC 8032 section 7.1, tests 1 to 3.
constexpr Ed25519Vector kRfc8032Vectors[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb882159"
     "0a33bacc61e39701cf9b4"
     "6bd25bf5f0595bbe24655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43"
     "e15996e458f3613d0f11d"
     "8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538"
     "d16f290ae67f760984dc6"
     "594a7c15e9716ed28dc027beceea1ec40a"},
};

TEST(Ed25519Test, Rfc8032Vectors) {
  for (const Ed25519Vector& v : kRfc8032Vectors) {
    SCOPED_TRACE(v.public_key);
    std::vector<uint8_t> key = FromHex(v.public_key);
    std::vector<uint8_t> message = FromHex(v.message);
    std::vector<uint8_t> signature = FromHex(v.signature);
    // Building a fixed-size span from a pointer does not check the vector's length, so each entry
    // in the table must hold a full 32-byte key and 64-byte signature.
    auto key32 = std::span<const uint8_t, 32>(key.data(), 32);
    EXPECT_TRUE(Ed25519Verify(
        message, std::span<const uint8_t, 64>(signature.data(), 64), key32));

    std::vector<uint8_t> flipped = signature;
    // Byte 40 lies in the second half of the signature, which holds the scalar S; the first 32
    // bytes encode the point R.
    flipped[40] ^= 0x80;
    EXPECT_FALSE(Ed25519Verify(
        message, std::span<const uint8_t, 64>(flipped.data(), 64), key32));

    std::vector<uint8_t> longer = message;
    // For the first vector this turns the empty message into a single zero byte, which must not
    // verify as the same message.
    longer.push_back(0);
    EXPECT_FALSE(Ed25519Verify(
        longer, std::span<const uint8_t, 64>(signature.data(), 64), key32));
  }
}

TEST(Ed25519Test, SignatureUnderAnotherKeyFails) {
  std::vector<uint8_t> other_key = FromHex(kRfc8032Vectors[1].public_key);
  // Vector 0 signs the empty message, so the {} below is the right message and only the key is
  // wrong.
  std::vector<uint8_t> signature = FromHex(kRfc8032Vectors[0].signature);
  EXPECT_FALSE(
      Ed25519Verify({}, std::span<const uint8_t, 64>(signature.data(), 64),
                    std::span<const uint8_t, 32>(other_key.data(), 32)));
}

TEST(HmacTest, Rfc4231Case2) {
  auto mac = hmac::SignSha256(AsBytes("Jefe"),
                              AsBytes("what do ya want for nothing?"));
  EXPECT_EQ(ToHex(mac),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_TRUE(hmac::VerifySha256(AsBytes("Jefe"),
                                 AsBytes("what do ya want for nothing?"), mac));
  // Changing the last byte shows that the comparison runs to the end of the 32 bytes.
  mac[31] ^= 1;
  EXPECT_FALSE(hmac::VerifySha256(
      AsBytes("Jefe"), AsBytes("what do ya want for nothing?"), mac));
  // The first 16 bytes are still correct, as only byte 31 was changed, so this is refused for its
  // length alone.
  EXPECT_FALSE(hmac::VerifySha256(AsBytes("Jefe"),
                                  AsBytes("what do ya want for nothing?"),
                                  std::span(mac).first(16)));
}

TEST(AeadTest, Aes256GcmKnownVectors) {
  // GCM specification test cases 13 and 14: zero key and nonce.
  Aead aead(Aead::AES_256_GCM);
  std::vector<uint8_t> key(aead.KeyLength(), 0), nonce(aead.NonceLength(), 0);
  aead.Init(key);
  // With no plaintext the output is just the 16-byte tag, hence 32 hex digits.
  EXPECT_EQ(ToHex(aead.Seal({}, nonce, {})),
            "530f8afbc74536b9a963b4f1c4cb738b");
  std::vector<uint8_t> zeros(16, 0);
  // Sixteen bytes in give 32 out: the first 32 hex digits are the ciphertext and the rest is the
  // tag.
  EXPECT_EQ(ToHex(aead.Seal(zeros, nonce, {})),
            "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
}

TEST(AeadTest, OpenRefusesAnythingAltered) {
  Aead aead(Aead::AES_256_GCM);
  std::vector<uint8_t> key = RandBytesAsVector(aead.KeyLength());
  std::vector<uint8_t> nonce = RandBytesAsVector(aead.NonceLength());
  aead.Init(key);
  std::vector<uint8_t> sealed =
      aead.Seal(AsBytes("refresh token"), nonce, AsBytes("ad"));

  auto opened = aead.Open(sealed, nonce, AsBytes("ad"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->begin(), opened->end()), "refresh token");

  // The sealed text is 13 + 16 = 29 bytes, so index 0 alters the ciphertext and index 28 the tag.
  for (size_t i : {size_t{0}, sealed.size() - 1}) {
    std::vector<uint8_t> tampered = sealed;
    tampered[i] ^= 1;
    EXPECT_FALSE(aead.Open(tampered, nonce, AsBytes("ad")));
  }
  EXPECT_FALSE(aead.Open(sealed, nonce, AsBytes("other")));
  // One byte less than a tag, so Open returns before it decrypts anything.
  EXPECT_FALSE(aead.Open(std::span(sealed).first(15), nonce, AsBytes("ad")));
  // A nonce of the wrong size gives an empty result in Open, whereas Seal would end the process.
  EXPECT_FALSE(aead.Open(sealed, std::span(nonce).first(11), AsBytes("ad")));
  Aead other(Aead::AES_256_GCM);
  other.Init(RandBytesAsVector(other.KeyLength()));
  EXPECT_FALSE(other.Open(sealed, nonce, AsBytes("ad")));
}

TEST(RandomTest, FillsAndDiffers) {
  std::vector<uint8_t> a = RandBytesAsVector(32), b = RandBytesAsVector(32);
  EXPECT_EQ(a.size(), 32u);
  // Two independent 32-byte draws are equal with a chance of 1 in 2^256, so a failure here means
  // the generator repeats itself.
  EXPECT_NE(a, b);
  // A null pointer with length zero has to be accepted as a request for nothing.
  RandBytes(nullptr, 0);
}

}  // namespace
}  // namespace crypto
