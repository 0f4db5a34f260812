/*
 * Produces signed tokens and the public key set that verifies them, all from one RSA key. The
 * constructor generates the key and keeps it as text: the private half as DER, the modulus and
 * exponent as base64url. Sign serializes its dictionaries and hands them to SignTexts, which does
 * the signing, while KeySetJson publishes the public half. Header, claims and key id are chosen by
 * the caller apart from the key, so a test can also build tokens that do not match the key set.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"

#include <openssl/bn.h>
#include <openssl/bytestring.h>
#include <openssl/mem.h>
#include <openssl/nid.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <vector>

#include "base/base64url.h"
#include "base/check.h"
#include "base/json/json_writer.h"

namespace ombrevan_test {

namespace {

// JWS and JWK values use the URL-safe alphabet without "=" padding.
std::string B64(std::string_view bytes) {
  std::string out;
  base::Base64UrlEncode(bytes, base::Base64UrlEncodePolicy::OMIT_PADDING, &out);
  return out;
}

std::string BignumBytes(const BIGNUM* bn) {
  // Big-endian with no leading zero bytes, as a JWK number needs. The exponent 65537 becomes the
  // bytes 01 00 01, which encode as "AQAB".
  std::string out(BN_num_bytes(bn), '\0');
  BN_bn2bin(bn, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

}  // namespace

// static
const TestSigningKey& TestSigningKey::Get() {
  // Never deleted, so no destructor runs at exit. Initialization of a function-local static is
  // thread-safe, and the slow key generation happens once.
  static const TestSigningKey* key = new TestSigningKey();
  return *key;
}

TestSigningKey::TestSigningKey() {
  bssl::UniquePtr<RSA> rsa(RSA_new());
  bssl::UniquePtr<BIGNUM> exponent(BN_new());
  CHECK(BN_set_word(exponent.get(), RSA_F4));
  CHECK(RSA_generate_key_ex(rsa.get(), 2048, exponent.get(), nullptr));
  uint8_t* der = nullptr;
  size_t der_len = 0;
  CHECK(RSA_private_key_to_bytes(&der, &der_len, rsa.get()));
  // The library allocated the DER buffer, so it is copied here and released with OPENSSL_free.
  private_key_der_.assign(reinterpret_cast<char*>(der), der_len);
  OPENSSL_free(der);
  n_ = B64(BignumBytes(RSA_get0_n(rsa.get())));
  e_ = B64(BignumBytes(RSA_get0_e(rsa.get())));
}

std::string TestSigningKey::KeySetJson(const std::string& kid,
                                       const std::string& use) const {
  base::Value::Dict key;
  key.Set("kty", "RSA");
  key.Set("kid", kid);
  if (!use.empty()) {
    key.Set("use", use);
  }
  key.Set("n", n_);
  key.Set("e", e_);
  base::Value::List keys;
  keys.Append(std::move(key));
  base::Value::Dict set;
  set.Set("keys", std::move(keys));
  std::string json;
  CHECK(base::JSONWriter::Write(set, &json));
  return json;
}

// The header is not consulted when signing: whatever "alg" it names, the signature is RS256.
std::string TestSigningKey::Sign(const base::Value::Dict& header,
                                 const base::Value::Dict& payload) const {
  std::string header_json, payload_json;
  CHECK(base::JSONWriter::Write(header, &header_json));
  CHECK(base::JSONWriter::Write(payload, &payload_json));
  return SignTexts(header_json, payload_json);
}

std::string TestSigningKey::SignTexts(std::string_view header_json,
                                      std::string_view payload_json) const {
  // The signature covers the encoded text, not the JSON, so texts that do not parse as JSON can be
  // signed too.
  const std::string signing_input = B64(header_json) + "." + B64(payload_json);
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(signing_input.data()),
         signing_input.size(), digest);
  // Parsed afresh from the DER on each call, so these const methods share no RSA object.
  bssl::UniquePtr<RSA> rsa(RSA_private_key_from_bytes(
      reinterpret_cast<const uint8_t*>(private_key_der_.data()),
      private_key_der_.size()));
  CHECK(rsa);
  // RSA_size is the upper bound, 256 bytes for this 2048-bit key; signature_len reports what was
  // written.
  std::vector<uint8_t> signature(RSA_size(rsa.get()));
  unsigned int signature_len = 0;
  // RSA_sign takes the digest rather than the message, and NID_sha256 names the hash inside the
  // PKCS #1 padding.
  CHECK(RSA_sign(NID_sha256, digest, sizeof(digest), signature.data(),
                 &signature_len, rsa.get()));
  return signing_input + "." +
         B64(std::string_view(reinterpret_cast<char*>(signature.data()),
                              signature_len));
}

// static
base::Value::Dict TestSigningKey::Claims(const GURL& issuer,
                                         const std::string& nonce,
                                         const std::string& sub,
                                         base::Time now) {
  base::Value::Dict claims;
  claims.Set("iss", issuer.spec());
  claims.Set("aud", kTestClientId);
  claims.Set("sub", sub);
  claims.Set("nonce", nonce);
  claims.Set("iat", now.InSecondsFSinceUnixEpoch());
  // With an "iat" of 1000 the token expires at 4600.
  claims.Set("exp", (now + base::Seconds(3600)).InSecondsFSinceUnixEpoch());
  return claims;
}

// static
base::Value::Dict TestSigningKey::Header(const std::string& alg,
                                         const std::string& kid) {
  base::Value::Dict header;
  header.Set("alg", alg);
  header.Set("kid", kid);
  header.Set("typ", "JWT");
  return header;
}

std::string DiscoveryJson(const GURL& issuer, const GURL& base) {
  base::Value::Dict doc;
  doc.Set("issuer", issuer.spec());
  doc.Set("authorization_endpoint", base.Resolve("/authorize?x=1").spec());
  doc.Set("token_endpoint", base.Resolve("/token").spec());
  doc.Set("userinfo_endpoint", base.Resolve("/userinfo").spec());
  doc.Set("revocation_endpoint", base.Resolve("/revoke").spec());
  doc.Set("end_session_endpoint", base.Resolve("/logout").spec());
  doc.Set("jwks_uri", base.Resolve("/jwks").spec());
  std::string json;
  CHECK(base::JSONWriter::Write(doc, &json));
  return json;
}

}  // namespace ombrevan_test
