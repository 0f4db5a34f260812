/*
 * Hands one shared Encryptor to callers through callbacks. Requests made before the key counts as
 * read are queued, and one posted task, OnKeyRead(), serves them in order; later requests are
 * answered synchronously.
 */
#include "components/os_crypt/async/browser/os_crypt_async.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "crypto/random.h"

namespace os_crypt_async {

namespace {

// Not owned: whoever sets it keeps the object alive until it is reset.
OSCryptAsync* g_service_for_testing = nullptr;

}  // namespace

OSCryptAsync::OSCryptAsync(std::vector<uint8_t> key)
    : encryptor_(base::MakeRefCounted<Encryptor>(std::move(key))) {}

OSCryptAsync::~OSCryptAsync() = default;

void OSCryptAsync::GetInstance(InitCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ready_) {
    std::move(callback).Run(encryptor_);
    return;
  }
  waiting_.push_back(std::move(callback));
  // Only the first waiting caller posts the task; the others just join the queue.
  if (!reading_) {
    reading_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&OSCryptAsync::OnKeyRead,
                                  weak_ptr_factory_.GetWeakPtr()));
  }
}

void OSCryptAsync::OnKeyRead() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ready_ = true;
  // With ready_ already set, a GetInstance() call made inside a callback is answered at once and
  // does not touch the list being walked.
  std::vector<InitCallback> waiting = std::move(waiting_);
  for (InitCallback& callback : waiting) {
    std::move(callback).Run(encryptor_);
  }
}

// static
OSCryptAsync* OSCryptAsync::GetForProcess() {
  if (g_service_for_testing) {
    return g_service_for_testing;
  }
  // Never destroyed, so no destructor runs at process exit.
  static base::NoDestructor<OSCryptAsync> service(
      crypto::RandBytesAsVector(32));
  return service.get();
}

// static
void OSCryptAsync::SetForProcessForTesting(OSCryptAsync* service) {
  g_service_for_testing = service;
}

}  // namespace os_crypt_async
