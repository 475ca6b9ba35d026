// The socket under the window's messages: sends and receives that go on after an interrupt,
// and a send to a helper that has gone reports it instead of raising SIGPIPE.
#include "urna/graphics/window_sdl_protocol.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

bool sendAll(int channel, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = send(channel, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool receiveAll(int channel, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = recv(channel, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool readable(int channel, int milliseconds) {
  pollfd ready{channel, POLLIN, 0};
  int got = 0;
  do {
    got = poll(&ready, 1, milliseconds);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}
