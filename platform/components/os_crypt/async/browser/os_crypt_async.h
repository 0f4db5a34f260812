// Stand-in for the platform's asynchronous OS-crypt service: hands out the
// encryptor once the key is read from the OS key store (here: a key the
// stand-in holds).
#ifndef COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_
#define COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_

#include <cstdint>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/os_crypt/async/common/encryptor.h"

namespace os_crypt_async {

// Lives on the browser's UI thread.
class OSCryptAsync {
 public:
  using InitCallback = base::OnceCallback<void(scoped_refptr<Encryptor>)>;

  // `key` stands for the key in the OS key store (32 bytes).
  explicit OSCryptAsync(std::vector<uint8_t> key);
  OSCryptAsync(const OSCryptAsync&) = delete;
  OSCryptAsync& operator=(const OSCryptAsync&) = delete;
  ~OSCryptAsync();

  // Runs `callback` at once when the key has been read, otherwise from a task
  // posted by the first call, which reads it.
  void GetInstance(InitCallback callback);

  // The process's service, with a random key made on first use unless one was
  // set. UI thread.
  static OSCryptAsync* GetForProcess();
  // Replaces the process's service until reset with nullptr; not owned.
  static void SetForProcessForTesting(OSCryptAsync* service);

 private:
  void OnKeyRead();

  const scoped_refptr<Encryptor> encryptor_;
  bool ready_ = false;
  bool reading_ = false;
  std::vector<InitCallback> waiting_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OSCryptAsync> weak_ptr_factory_{this};
};

}  // namespace os_crypt_async

#endif  // COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_
