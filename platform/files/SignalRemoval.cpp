#include "platform/files/SignalRemoval.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace files {

namespace {

// The signals that end a process by default: sent (an interrupt, a closed terminal or
// pipe, a resource limit reached) or raised by a failure of the process itself (an
// abort, a crash).
constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT, SIGXCPU,
                            SIGXFSZ, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kSlots = 64;

struct Slot {
  std::atomic<bool> used{false};
  int folder = -1;
  char name[NAME_MAX + 16] = {};  // room for a companion's suffix ("-journal")
};

// A signal handler reaches only static storage, so the files to remove live in one
// table of the process; the handlers are installed while it holds a file.
struct Registry {
  Slot entries[kSlots];
  std::mutex mutex;
  int count = 0;
  bool installed[kSignalCount] = {};
  struct sigaction saved[kSignalCount] {};
};

Registry& registry() {
  static Registry instance;
  return instance;
}

extern "C" void removeAndGoOn(int signalNumber) {
  Registry& r = registry();
  for (Slot& slot : r.entries)
    if (slot.used.load(std::memory_order_acquire)) ::unlinkat(slot.folder, slot.name, 0);
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] != signalNumber) continue;
    ::sigaction(signalNumber, &r.saved[i], nullptr);
    // Delivered with the previous handling once this one returns; a crash signal raised by
    // a faulting instruction comes back with it too.
    ::raise(signalNumber);
  }
}

void install(Registry& r) {
  struct sigaction action {};
  action.sa_handler = removeAndGoOn;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction previous {};
    ::sigaction(kSignals[i], nullptr, &previous);
    r.installed[i] = previous.sa_handler != SIG_IGN;
    if (r.installed[i]) ::sigaction(kSignals[i], &action, &r.saved[i]);
  }
}

void uninstall(Registry& r) {
  for (int i = 0; i < kSignalCount; ++i)
    if (r.installed[i]) ::sigaction(kSignals[i], &r.saved[i], nullptr);
}

}  // namespace

SignalRemoval::SignalRemoval(int folder, const QByteArray& name) : slot_(-1) {
  if (name.size() >= NAME_MAX + 16) throw std::length_error("nome de arquivo temporário longo demais");
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  for (int i = 0; i < kSlots && slot_ < 0; ++i) {
    if (r.entries[i].used.load(std::memory_order_relaxed)) continue;
    slot_ = i;
  }
  if (slot_ < 0) throw std::runtime_error("arquivos demais em gravação ao mesmo tempo");
  Slot& slot = r.entries[slot_];
  slot.folder = folder;
  std::memcpy(slot.name, name.constData(), name.size());
  slot.name[name.size()] = '\0';
  slot.used.store(true, std::memory_order_release);
  if (r.count++ == 0) install(r);
}

SignalRemoval::~SignalRemoval() {
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  r.entries[slot_].used.store(false, std::memory_order_release);
  if (--r.count == 0) uninstall(r);
}

}  // namespace files
