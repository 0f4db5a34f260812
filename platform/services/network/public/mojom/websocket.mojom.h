// Stand-in for the platform's generated
// services/network/public/mojom/websocket.mojom.h: the pipes a WebSocket
// handshake is made over. Their ends are only carried here, never bound, so the
// interfaces are named and not spelled out.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_WEBSOCKET_MOJOM_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_WEBSOCKET_MOJOM_H_

#include <string>

namespace network::mojom {

// The page's side of the handshake; dropping it unconnected is a failed
// connection for the page.
class WebSocketHandshakeClient;
class WebSocketAuthenticationHandler;
// The header client that the platform passes along with a socket's creation.
class TrustedHeaderClient;

struct HttpHeader {
  std::string name;
  std::string value;
};

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_WEBSOCKET_MOJOM_H_
