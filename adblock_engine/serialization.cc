#include "adblock_engine/serialization.h"

#include <cstring>
#include <optional>

#include "adblock_engine/text_util.h"

namespace adblock_core {
namespace {

// Layout (little endian):
//   header:   magic "WELMADB\0", u32 version, u32 reserved (0), u64 payload
//             size, u64 checksum
//   payload:  network filters (FilterStore: u32 n, n records; u32 n, n bytes
//             of texts; u32 n, n u64 site hashes); u32 m, m cosmetic filters
//   cosmetic: u8 kind, u8 exception, u8 permission, str body, domains, str text
//   domains:  four lists (include, exclude, include entities, exclude
//             entities); list: u32 n, n str; str: u32 length, bytes (UTF-8)
constexpr char kMagic[8] = {'W', 'E', 'L', 'M', 'A', 'D', 'B', '\0'};
// Smallest encodings, so that counts can be bounded by the bytes left before
// anything is reserved.
constexpr size_t kMinStr = 4;
constexpr size_t kMinDomains = 4 * 4;
constexpr size_t kMinCosmetic = 3 + 2 * kMinStr + kMinDomains;

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) { Put(v, 4); }
  void U64(uint64_t v) { Put(v, 8); }
  void Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.append(s);
  }
  void List(const std::vector<std::string>& list) {
    U32(static_cast<uint32_t>(list.size()));
    for (const std::string& s : list)
      Str(s);
  }
  void Domains(const DomainConstraint& d) {
    List(d.include);
    List(d.exclude);
    List(d.include_entities);
    List(d.exclude_entities);
  }
  std::string& out() { return out_; }

 private:
  void Put(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  size_t left() const { return data_.size() - pos_; }
  bool ok() const { return ok_; }

  uint64_t Get(int bytes) {
    if (!ok_ || left() < static_cast<size_t>(bytes)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_ + i]))
           << (8 * i);
    pos_ += bytes;
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
  uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
  uint64_t U64() { return Get(8); }

  // A count of records of at least `min_size` bytes each, bounded by what is
  // left.
  uint32_t Count(size_t min_size) {
    uint32_t n = U32();
    if (ok_ && n > left() / min_size)
      ok_ = false;
    return ok_ ? n : 0;
  }
  std::string Str() {
    uint32_t n = U32();
    if (!ok_ || n > left()) {
      ok_ = false;
      return {};
    }
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    if (!IsValidUtf8(s))
      ok_ = false;
    return s;
  }
  std::vector<std::string> List() {
    uint32_t n = Count(kMinStr);
    std::vector<std::string> list;
    list.reserve(n);
    for (uint32_t i = 0; i < n && ok_; ++i)
      list.push_back(Str());
    return list;
  }
  void Domains(DomainConstraint& d) {
    d.include = List();
    d.exclude = List();
    d.include_entities = List();
    d.exclude_entities = List();
    // The matcher relies on sorted lists and never sees empty names.
    for (const auto* list :
         {&d.include, &d.exclude, &d.include_entities, &d.exclude_entities}) {
      for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].empty() || (i > 0 && !((*list)[i - 1] < (*list)[i])))
          ok_ = false;
      }
    }
  }
  void Fail() { ok_ = false; }

 private:
  std::string_view data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

uint64_t Checksum(std::string_view data) {
  // Eight bytes at a time (little endian) with a multiply-xorshift mix: it
  // catches damage, not forgery, and keeps a restore's checksum cheap.
  constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
  uint64_t h = 0x9e3779b97f4a7c15ull ^ data.size();
  size_t i = 0;
  auto mix = [&](uint64_t word) {
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  };
  for (; i + 8 <= data.size(); i += 8) {
    uint64_t word = 0;
    for (int k = 0; k < 8; ++k)
      word |= static_cast<uint64_t>(static_cast<uint8_t>(data[i + k]))
              << (8 * k);
    mix(word);
  }
  uint64_t tail = 0;
  for (int k = 0; i < data.size(); ++i, ++k)
    tail |= static_cast<uint64_t>(static_cast<uint8_t>(data[i])) << (8 * k);
  mix(tail);
  h ^= h >> 32;
  return h * kMul;
}

std::string SerializeFilters(const FilterStore& network,
                             const std::vector<CosmeticFilter>& cosmetic) {
  Writer payload;
  network.AppendTo(payload.out());
  payload.U32(static_cast<uint32_t>(cosmetic.size()));
  for (const CosmeticFilter& f : cosmetic) {
    payload.U8(static_cast<uint8_t>(f.kind));
    payload.U8(f.exception ? 1 : 0);
    payload.U8(f.permission);
    payload.Str(f.body);
    payload.Domains(f.domains);
    payload.Str(f.text);
  }
  Writer header;
  header.out().append(kMagic, sizeof(kMagic));
  header.U32(kSerializationVersion);
  header.U32(0);
  header.U64(payload.out().size());
  header.U64(Checksum(payload.out()));
  return header.out() + payload.out();
}

bool DeserializeFilters(std::string_view data,
                        FilterStore& network_out,
                        std::vector<CosmeticFilter>& cosmetic_out) {
  if (data.size() < kSerializationHeaderSize ||
      std::memcmp(data.data(), kMagic, sizeof(kMagic)) != 0) {
    return false;
  }
  Reader header(
      data.substr(sizeof(kMagic), kSerializationHeaderSize - sizeof(kMagic)));
  uint32_t version = header.U32();
  uint32_t reserved = header.U32();
  uint64_t size = header.U64();
  uint64_t checksum = header.U64();
  std::string_view payload = data.substr(kSerializationHeaderSize);
  if (!header.ok() || version != kSerializationVersion || reserved != 0 ||
      size != payload.size() || checksum != Checksum(payload)) {
    return false;
  }

  FilterStore network;
  if (!FilterStore::Read(payload, network))
    return false;
  Reader r(payload);
  std::vector<CosmeticFilter> cosmetic(r.Count(kMinCosmetic));
  for (CosmeticFilter& f : cosmetic) {
    uint8_t kind = r.U8();
    uint8_t exception = r.U8();
    f.permission = r.U8();
    f.body = r.Str();
    r.Domains(f.domains);
    f.text = r.Str();
    if (!r.ok() || kind > kMaxCosmeticKind || exception > 1)
      return false;
    f.kind = static_cast<CosmeticKind>(kind);
    f.exception = exception == 1;
    if (f.kind == CosmeticKind::kHide && !IsSafeSelector(f.body))
      return false;
    if (f.kind != CosmeticKind::kScriptlet && f.body.empty())
      return false;
  }
  if (!r.ok() || r.left() != 0)
    return false;
  network_out = std::move(network);
  cosmetic_out = std::move(cosmetic);
  return true;
}

}  // namespace adblock_core
