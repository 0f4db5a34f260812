// Stand-in for the platform's blink::mojom::ResourceType: what a request
// loads, carried in network::ResourceRequest::resource_type as its number.
#ifndef THIRD_PARTY_BLINK_PUBLIC_MOJOM_LOADER_RESOURCE_LOAD_INFO_MOJOM_SHARED_H_
#define THIRD_PARTY_BLINK_PUBLIC_MOJOM_LOADER_RESOURCE_LOAD_INFO_MOJOM_SHARED_H_

namespace blink::mojom {

// The platform's numbers: they cross the process boundary as an int.
enum class ResourceType : int {
  kMainFrame = 0,
  kSubFrame = 1,
  kStylesheet = 2,
  kScript = 3,
  kImage = 4,
  kFontResource = 5,
  kSubResource = 6,
  kObject = 7,
  kMedia = 8,
  kFavicon = 12,
  kXhr = 13,
  kPing = 14,
};

}  // namespace blink::mojom

#endif  // THIRD_PARTY_BLINK_PUBLIC_MOJOM_LOADER_RESOURCE_LOAD_INFO_MOJOM_SHARED_H_
