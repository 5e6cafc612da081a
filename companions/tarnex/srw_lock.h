// A lock over an SRWLOCK: it needs no set-up and leaves nothing behind when the library is
// unloaded (no threading library, no TLS index, no handle).
#pragma once

#include <windows.h>

namespace tarnex {

class SrwLock {
 public:
  SrwLock() = default;
  SrwLock(const SrwLock&) = delete;
  SrwLock& operator=(const SrwLock&) = delete;

  void lock() { AcquireSRWLockExclusive(&lock_); }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

// Holds the lock for the lifetime of the guard.
class LockGuard {
 public:
  explicit LockGuard(SrwLock& lock) : lock_(lock) { lock_.lock(); }
  ~LockGuard() { lock_.unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  SrwLock& lock_;
};

}  // namespace tarnex
