// Stand-in for the platform's data_decoder.mojom.ImageCodec: which decoder the
// image decoding service uses.
#ifndef SERVICES_DATA_DECODER_PUBLIC_MOJOM_IMAGE_DECODER_MOJOM_H_
#define SERVICES_DATA_DECODER_PUBLIC_MOJOM_IMAGE_DECODER_MOJOM_H_

namespace data_decoder::mojom {

// kDefault sniffs the format (PNG and JPEG here).
enum class ImageCodec { kDefault, kPng };

}  // namespace data_decoder::mojom

#endif  // SERVICES_DATA_DECODER_PUBLIC_MOJOM_IMAGE_DECODER_MOJOM_H_
