// Stand-in for the platform's KeyedService: the base of per-profile services,
// shut down before they are destroyed.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_

class KeyedService {
 public:
  KeyedService() = default;
  KeyedService(const KeyedService&) = delete;
  KeyedService& operator=(const KeyedService&) = delete;
  virtual ~KeyedService() = default;

  // Drops references to other services; the object is destroyed later.
  virtual void Shutdown() {}
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
