#include "platform/os/os.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace platform::os {

QString programFilePath() {
  if (!QCoreApplication::instance()) return QString();
  return QCoreApplication::applicationFilePath();
}

QString tempFolder() {
  QString path = QDir::tempPath();
  if (path.isEmpty() || !QFileInfo(path).isDir()) return QString();
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

namespace {

// Whether `path` (without a trailing '/', which would follow a link) is a
// folder, not a link to one, that only this user may enter.
bool isPrivateFolder(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString privateRunFolder() {
  static std::mutex guard;
  static QString folder;
  const std::lock_guard<std::mutex> lock(guard);
  if (!folder.isEmpty() && isPrivateFolder(folder.chopped(1))) return folder;
  folder.clear();
  const QString temp = tempFolder();
  if (temp.isEmpty()) return folder;
  // mkdtemp makes the folder with mode 0700 under a name nobody held.
  QByteArray pattern = QFile::encodeName(temp + QStringLiteral("vendrak-XXXXXX"));
  if (!::mkdtemp(pattern.data())) return folder;
  folder = QFile::decodeName(pattern) + QLatin1Char('/');
  return folder;
}

namespace {

// Creates a new file exclusively with owner-only access; -1 when the name is
// taken or the folder does not allow it.
int createExclusive(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  int fd;
  do {
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool writeAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

QString copyToUniqueFile(const QString& source, const QString& folder, const QString& prefix,
                         const QString& suffix) {
  if (folder.isEmpty()) return QString();
  // Only a regular file is copied, and opening it never waits: a FIFO or a
  // device in its place is refused, also one put there after a look at it.
  const int source_fd =
      ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source_fd < 0) return QString();
  struct stat st;
  QFile in;
  if (::fstat(source_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !in.open(source_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(source_fd);
    return QString();
  }
  QString dir = folder;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');

  QString target;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const quint64 r = QRandomGenerator::system()->generate64();
    target = dir + prefix + QString::number(r, 36).toUpper().right(8) + suffix;
    fd = createExclusive(target);
    if (fd < 0 && errno != EEXIST) return QString();
  }
  if (fd < 0) return QString();

  bool ok = true;
  QByteArray chunk;
  while (ok) {
    chunk = in.read(1 << 16);
    if (chunk.isEmpty()) {
      ok = in.error() == QFileDevice::NoError;
      break;
    }
    ok = writeAll(fd, chunk.constData(), chunk.size());
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    QFile::remove(target);
    return QString();
  }
  return target;
}

bool deleteFile(const QString& path) {
  if (path.isEmpty() || QFileInfo(path).isDir()) return false;
  return QFile::remove(path);
}

WriteTarget writeTarget(const QString& path) {
  WriteTarget target{path, WriteTarget::Kind::Other};
  // As many links as the system itself follows before it gives up.
  for (int links = 0; links <= 40; ++links) {
    const QByteArray native = QFile::encodeName(target.path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
      if (errno == ENOENT) target.kind = WriteTarget::Kind::Missing;
      return target;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode)) target.kind = WriteTarget::Kind::RegularFile;
      return target;
    }
    // We follow the link here, not the kernel, so its rule for links that
    // others planted in shared folders is applied here.
    struct stat folder;
    const QByteArray parent = QFile::encodeName(QFileInfo(target.path).path());
    if (::stat(parent.constData(), &folder) != 0 ||
        !mayFollowLink(::geteuid(), st.st_uid, folder.st_uid, folder.st_mode))
      return target;
    QByteArray link(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(native.constData(), link.data(), static_cast<size_t>(link.size()));
    if (n <= 0 || n >= link.size()) return target;  // unreadable, or changed meanwhile
    link.resize(n);
    const QString next = QFile::decodeName(link);
    // A relative link counts from the folder that holds it.
    target.path = QDir::isAbsolutePath(next) ? next : QFileInfo(target.path).path() + '/' + next;
  }
  target.kind = WriteTarget::Kind::Other;
  return target;
}

bool mayFollowLink(uid_t follower, uid_t link_owner, uid_t folder_owner, mode_t folder_mode) {
  if (link_owner == follower) return true;
  if ((folder_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link_owner == folder_owner;
}

bool isLibraryName(const QString& path) {
  const QString suffix = path.right(4).toLower();
  return suffix == u".pbl" || suffix == u".pbd" || suffix == u".exe" || suffix == u".dll";
}

std::unique_ptr<QSaveFile> openReplacement(const QString& path) {
  if (path.isEmpty() || isLibraryName(path)) return nullptr;
  const WriteTarget target = writeTarget(path);
  if (target.kind == WriteTarget::Kind::Other || isLibraryName(target.path)) return nullptr;
  auto file = std::make_unique<QSaveFile>(target.path);
  if (!file->open(QIODevice::WriteOnly)) return nullptr;
  return file;
}

int runHiddenAndWait(const QString& program, const QStringList& arguments, int timeout_ms) {
  if (program.isEmpty() || !QFileInfo(program).isAbsolute()) return -1;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // A group of its own, so that what it starts ends with it when it is killed.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start(QIODevice::NotOpen);
  if (!process.waitForStarted(-1)) return -1;
  if (process.waitForFinished(timeout_ms < 0 ? -1 : timeout_ms) ||
      process.state() == QProcess::NotRunning)
    return 1;
  const qint64 pid = process.processId();
  if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGKILL);
  process.kill();
  process.waitForFinished(-1);
  return -2;
}

}  // namespace platform::os
