// Stand-in for the platform's data_decoder::DataDecoder: a handle to the
// sandboxed data decoder service. The service is a sequence of its own that
// holds no state of the caller's; every call copies its input, so a malformed
// file can touch nothing outside the decoder.
#ifndef SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_
#define SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"

namespace data_decoder {

class DataDecoder {
 public:
  // The platform's service closes itself after this long without work.
  static constexpr base::TimeDelta kIdleTimeout = base::Seconds(5);

  DataDecoder();
  DataDecoder(const DataDecoder&) = delete;
  DataDecoder& operator=(const DataDecoder&) = delete;
  ~DataDecoder();

  // Where the service's work runs.
  scoped_refptr<base::SequencedTaskRunner> service_runner() const {
    return service_runner_;
  }

 private:
  scoped_refptr<base::SequencedTaskRunner> service_runner_;
};

}  // namespace data_decoder

#endif  // SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_
