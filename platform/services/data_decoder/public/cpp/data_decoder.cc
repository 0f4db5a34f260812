/*
 * Gives each decoder its own task sequence, so its jobs run one at a time; jobs not started by
 * shutdown are skipped.
 */
#include "services/data_decoder/public/cpp/data_decoder.h"

#include "base/task/thread_pool.h"

namespace data_decoder {

DataDecoder::DataDecoder()
    : service_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::TaskPriority::USER_VISIBLE,
           base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {}

DataDecoder::~DataDecoder() = default;

}  // namespace data_decoder
