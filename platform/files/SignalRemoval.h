#pragma once
// Files being built that must not outlive an interrupted run: while an object of this
// class lives, a signal that would end the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGQUIT, SIGXCPU, SIGXFSZ, and SIGABRT, SIGSEGV, SIGBUS, SIGFPE or SIGILL of a failing
// process) first
// removes its file and then takes its previous course (ending the process, as a rule). A
// signal the process ignores stays ignored. SIGKILL cannot be caught; stale files are
// swept by their next writer.
#include <QByteArray>

namespace files {

class SignalRemoval {
 public:
  // `name` inside the open folder `folder`; the folder descriptor must outlive this object.
  SignalRemoval(int folder, const QByteArray& name);
  ~SignalRemoval();
  SignalRemoval(const SignalRemoval&) = delete;
  SignalRemoval& operator=(const SignalRemoval&) = delete;

 private:
  int slot_;
};

}  // namespace files
