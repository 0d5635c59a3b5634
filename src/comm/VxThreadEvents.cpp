#include "comm/VxThreadEvents.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

TVxWakeHandle::TVxWakeHandle() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("Cannot create an event handle: " + std::string(std::strerror(errno)));
}

TVxWakeHandle::~TVxWakeHandle() { close(fd_); }

void TVxWakeHandle::Raise() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof(one));
}

void TVxWakeHandle::Lower() const {
  // Reading an eventfd takes its whole count, so one read leaves it unreadable.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read_ = read(fd_, &count, sizeof(count));
}
