/*
 * Drives the engine through its C interface with arbitrary bytes, taken either as serialised data
 * or as a filter list. Whatever engine results is put through a fixed set of queries whose answers
 * are discarded, so these look for crashes and memory errors. The list path also checks that
 * serialising is stable over a round trip.
 */
#include "adblock_engine/fuzz_body.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "adblock_engine/adblock_engine.h"
#include "adblock_engine/serialization.h"

namespace adblock_core {
namespace {

// Aborts in every build, unlike assert, so the fuzzer records a broken expectation as a crash.
void Require(bool condition) {
  if (!condition)
    std::abort();
}

// The result only borrows the characters, so the text must outlive its use.
adblock_str S(std::string_view s) {
  return {s.data(), s.size()};
}

void Query(const adblock_engine* engine) {
  static constexpr std::string_view kUrls[] = {
      "https://ads.example.com/banner/ad.js?x=1",
      "http://a.b.c.example.co.uk:8080/p^q",
      "wss://sock.example.net/",
      "",
      "not a url",
      "https://[::1]/x",
      "https://192.168.0.1/ad"};
  // Results are released on each turn, so that a leak checker reports only the engine's own leaks.
  for (std::string_view url : kUrls) {
    adblock_request request{S(url),      S(""), S("news.example.org"),
                            S("script"), -1,    S("GET")};
    adblock_match match;
    adblock_engine_match(engine, &request, &match);
    adblock_match_clear(&match);
    adblock_cosmetics* cosmetics =
        adblock_engine_url_cosmetic_resources(engine, S(url));
    adblock_cosmetics_free(cosmetics);
  }
  adblock_str names[] = {S("ad"), S("banner"), S("x")};
  adblock_string_list* list = adblock_engine_hidden_class_id_selectors(
      engine, names, 3, names, 3, names, 1);
  adblock_string_list_free(list);
}

// `payload` under a valid header, so that the payload's own validation is what
// gets exercised.
std::string Sealed(std::string_view payload) {
  // Length 8 takes in the literal's terminating zero after its seven letters.
  std::string data("WELMADB", 8);
  // Two 32-bit fields, low byte first: the version and a zero. With the two 64-bit fields below,
  // the header comes to 32 bytes.
  for (uint64_t v : {static_cast<uint64_t>(kSerializationVersion),
                     static_cast<uint64_t>(0)}) {
    for (int i = 0; i < 4; ++i)
      data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  for (uint64_t v :
       {static_cast<uint64_t>(payload.size()), Checksum(payload)}) {
    for (int i = 0; i < 8; ++i)
      data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return data + std::string(payload);
}

}  // namespace

// Tries the bytes as they are, which exercises the header checks, then sealed, since random input
// would hardly ever carry a matching checksum. Each attempt gets a new engine, so nothing carries
// over from the first.
void FuzzSerializedInput(const uint8_t* data, size_t size) {
  adblock_engine* restored = adblock_engine_new();
  if (adblock_engine_deserialize(restored, data, size))
    Query(restored);
  adblock_engine_free(restored);

  std::string sealed =
      Sealed(std::string_view(reinterpret_cast<const char*>(data), size));
  restored = adblock_engine_new();
  if (adblock_engine_deserialize(
          restored, reinterpret_cast<const uint8_t*>(sealed.data()),
          sealed.size())) {
    Query(restored);
  }
  adblock_engine_free(restored);
}

void FuzzListInput(const uint8_t* data, size_t size) {
  // Both options derive from the length, so an input replays identically: 258 bytes give true here
  // and permission 2 below.
  adblock_filter_set* set = adblock_filter_set_new(size % 2 == 0);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!adblock_filter_set_add_list(set, S(text), static_cast<uint8_t>(size))) {
    adblock_filter_set_free(set);
    return;
  }
  adblock_engine* engine = adblock_engine_from_filter_set(set);
  Query(engine);
  uint8_t* bytes = nullptr;
  size_t length = 0;
  adblock_engine_serialize(engine, &bytes, &length);
  adblock_engine* copy = adblock_engine_new();
  // The engine must accept its own output.
  Require(adblock_engine_deserialize(copy, bytes, length));
  uint8_t* again = nullptr;
  size_t again_length = 0;
  adblock_engine_serialize(copy, &again, &again_length);
  // Comparing bytes catches anything a restore loses or reorders, even where no query would show
  // it.
  Require(again_length == length &&
          std::string_view(reinterpret_cast<char*>(bytes), length) ==
              std::string_view(reinterpret_cast<char*>(again), length));
  Query(copy);
  adblock_bytes_free(again);
  adblock_bytes_free(bytes);
  adblock_engine_free(copy);
  adblock_engine_free(engine);
}

void FuzzEngineInput(const uint8_t* data, size_t size) {
  FuzzSerializedInput(data, size);
  FuzzListInput(data, size);
}

}  // namespace adblock_core
