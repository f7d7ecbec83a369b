/*
 * Passes a command text from one copy of the program to another over a local socket. On the
 * serving side startServer listens, onNewConnection filters peers by user id, and onReadyRead
 * parses the request, answers it and queues remoteExec. On the sending side openChannel must
 * succeed before execRemote, which writes the request and blocks until the answer or a timeout.
 * The server works from signals and needs a running event loop; the client uses blocking waits
 * instead.
 */
#include "platform/instance/handover_channel.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include "platform/instance/instance_names.h"

namespace platform {

namespace {

constexpr quint32 kMagic = 0x564B4831;  // "VKH1"
constexpr qint64 kMaxRequest = 256 * 1024;
// Used on both sides: the server's limit on a connection, and the client's limit on writing and,
// separately, on waiting for the answer.
constexpr int kPeerTimeoutMs = 5000;

// True when the peer on `socket` runs as user `uid`.
bool peerIsUser(const QLocalSocket* socket, uint uid) {
  const qintptr fd = socket->socketDescriptor();
  if (fd < 0) return false;
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == uid;
}

}  // namespace

QString handOverPath(const QString& service) {
  return instance::runtimePath(service, QStringLiteral(".sock"));
}

HandOverServer::HandOverServer(QObject* parent) : QObject(parent), peer_uid_(geteuid()) {}

HandOverServer::~HandOverServer() {
  stopServer();
}

int HandOverServer::startServer(const QString& service, const QString& topic, const QString& item) {
  stopServer();
  topic_ = topic;
  item_ = item;
  if (instance::runtimeDir().isEmpty()) return -1;
  const QString path = handOverPath(service);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // The caller holds the single-instance lock, so a socket left at the path
  // belongs to a copy that has died.
  QLocalServer::removeServer(path);
  if (!server->listen(path)) return -1;
  connect(server.get(), &QLocalServer::newConnection, this, &HandOverServer::onNewConnection);
  // Stored only once listening has succeeded, so after a failure isServing stays false and
  // serverPath empty.
  server_ = std::move(server);
  return 1;
}

void HandOverServer::stopServer() {
  if (!server_) return;
  server_->close();
  server_.reset();
}

bool HandOverServer::isServing() const {
  return server_ && server_->isListening();
}

QString HandOverServer::serverPath() const {
  return server_ ? server_->fullServerName() : QString();
}

void HandOverServer::onNewConnection() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!peerIsUser(socket, peer_uid_)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // A peer that says nothing is dropped.
    QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
    // Bytes that came in before readyRead was connected raise no new signal by themselves, so they
    // are handled here.
    if (socket->bytesAvailable() > 0) onReadyRead(socket);
  }
}

void HandOverServer::onReadyRead(QLocalSocket* socket) {
  if (socket->bytesAvailable() > kMaxRequest) {
    socket->abort();
    return;
  }
  QDataStream in(socket);
  in.setVersion(QDataStream::Qt_6_4);
  // A request may arrive in pieces: a failed commit rewinds the stream, so the next readyRead
  // parses again from the magic number.
  in.startTransaction();
  quint32 magic = 0;
  QString topic;
  QString command;
  in >> magic >> topic >> command;
  if (!in.commitTransaction()) return;  // wait for the rest
  if (magic != kMagic) {
    socket->abort();
    return;
  }
  const bool accepted = topic == topic_;
  QDataStream out(socket);
  out.setVersion(QDataStream::Qt_6_4);
  out << qint32(accepted ? 1 : -1);
  socket->flush();
  // One execute per connection: whatever follows is not read.
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  // The command is captured by value because the locals are gone when the queued call runs; with
  // this as context the call is dropped if the server object goes first.
  if (accepted)
    QMetaObject::invokeMethod(
        this, [this, command] { emit remoteExec(command); }, Qt::QueuedConnection);
}

HandOverChannel::HandOverChannel() = default;
HandOverChannel::~HandOverChannel() {
  closeChannel();
}

int HandOverChannel::openChannel(const QString& service, const QString& topic, int wait_ms) {
  closeChannel();
  if (instance::runtimeDir().isEmpty()) return -1;
  const QString path = handOverPath(service);
  QDeadlineTimer deadline(wait_ms);
  for (;;) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->waitForConnected(500)) {
      socket_ = std::move(socket);
      topic_ = topic;
      return 1;
    }
    // Tested after the attempt, so a wait_ms of 0 still tries once; an attempt of up to 500 ms and
    // the pause can overrun the deadline a little.
    if (deadline.hasExpired()) return -1;
    QThread::msleep(100);
  }
}

int HandOverChannel::execRemote(const QString& command) {
  if (!socket_) return -3;
  {
    QDataStream out(socket_.get());
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << topic_ << command;
  }
  // waitForBytesWritten is also false when nothing is left to write, so only bytes still pending
  // count as a failure.
  if (!socket_->waitForBytesWritten(kPeerTimeoutMs) && socket_->bytesToWrite() > 0) return -2;
  QDataStream in(socket_.get());
  in.setVersion(QDataStream::Qt_6_4);
  QDeadlineTimer deadline(kPeerTimeoutMs);
  while (socket_->bytesAvailable() < qint64(sizeof(qint32))) {
    if (deadline.hasExpired() || !socket_->waitForReadyRead(int(deadline.remainingTime())))
      return -2;
  }
  qint32 result = 0;
  in >> result;
  return result == 1 ? 1 : -1;
}

void HandOverChannel::closeChannel() {
  if (!socket_) return;
  socket_->disconnectFromServer();
  if (socket_->state() != QLocalSocket::UnconnectedState) socket_->waitForDisconnected(1000);
  socket_.reset();
}

}  // namespace platform
