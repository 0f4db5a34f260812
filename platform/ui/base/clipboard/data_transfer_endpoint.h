// Stand-in for the platform's ui::DataTransferEndpoint: the source or
// destination of clipboard data; headless it carries nothing.
#ifndef UI_BASE_CLIPBOARD_DATA_TRANSFER_ENDPOINT_H_
#define UI_BASE_CLIPBOARD_DATA_TRANSFER_ENDPOINT_H_

namespace ui {

class DataTransferEndpoint {
 public:
  DataTransferEndpoint() = default;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_DATA_TRANSFER_ENDPOINT_H_
