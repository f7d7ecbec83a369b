#include "platform/instance/single_instance_lock.h"

#include <QLockFile>
#include <map>
#include <memory>

#include "platform/instance/instance_names.h"

namespace platform {

namespace {
// The locks this process holds, kept until it ends.
std::map<QString, std::unique_ptr<QLockFile>>& heldLocks() {
  static std::map<QString, std::unique_ptr<QLockFile>> locks;
  return locks;
}
}  // namespace

bool SingleInstanceLock::alreadyHeld(const QString& name) {
  if (instance::runtimeDir().isEmpty()) return false;
  const QString path = instance::runtimePath(name, QStringLiteral(".lock"));
  auto& locks = heldLocks();
  if (locks.count(path)) return false;
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
  if (lock->tryLock(0)) {
    locks.emplace(path, std::move(lock));
    return false;
  }
  return lock->error() == QLockFile::LockFailedError;
}

}  // namespace platform
