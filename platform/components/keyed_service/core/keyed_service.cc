/*
 * Gives services with nothing to release an empty Shutdown() to inherit.
 */
#include "components/keyed_service/core/keyed_service.h"

KeyedService::KeyedService() = default;
KeyedService::~KeyedService() = default;

void KeyedService::Shutdown() {}
