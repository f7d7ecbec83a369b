#pragma once
// The hand-over channel between copies of the program, in place of a DDE
// conversation: the running copy serves a service name and a topic on a
// local socket in the user's runtime folder; a further copy opens a channel
// to it and sends one execute text. Only the user who runs the server can
// connect: the socket is made for the user alone and every peer's user id is
// checked before anything it sends is read.
//
// On the wire (QDataStream, Qt 6.4 format): the client sends a magic number,
// the topic and the execute text; the server answers one qint32, 1 for an
// accepted execute and -1 for a refused one (an unknown topic). An accepted
// execute is handed on (remoteExec) only once the socket's handler has
// returned: what it opens may run an event loop of its own (a message box),
// in which the connection can end and its socket go.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

class HandOverServer : public QObject {
  Q_OBJECT

 public:
  explicit HandOverServer(QObject* parent = nullptr);
  ~HandOverServer() override;

  // Starts serving `service` with `topic` (and `item`, which the executes do
  // not use). 1 when serving, -1 when the channel could not be set up.
  int startServer(const QString& service, const QString& topic, const QString& item);
  // Stops serving; nothing when not serving.
  void stopServer();
  bool isServing() const;
  // The socket's path while serving.
  QString serverPath() const;
  // The user whose copies may hand over: this process's own (effective) user
  // unless set otherwise. Peers of any other user are dropped unread.
  void setPeerUser(uint uid) { peer_uid_ = uid; }

 signals:
  // An execute arrived: queued after it has been answered, so it runs once
  // the socket's handler has returned.
  void remoteExec(const QString& command);

 private:
  void onNewConnection();
  void onReadyRead(QLocalSocket* socket);

  std::unique_ptr<QLocalServer> server_;
  QString topic_;
  QString item_;
  uint peer_uid_;
};

class HandOverChannel {
 public:
  HandOverChannel();
  ~HandOverChannel();
  HandOverChannel(const HandOverChannel&) = delete;
  HandOverChannel& operator=(const HandOverChannel&) = delete;

  // Opens a channel to `service`/`topic`, trying again until `wait_ms` have
  // passed (a copy that is still starting has not begun to serve yet).
  // 1 when open, -1 when no server answered.
  int openChannel(const QString& service, const QString& topic, int wait_ms);
  // Sends `command` as an execute and waits for the answer: 1 accepted,
  // -1 refused, -2 no answer, -3 no open channel.
  int execRemote(const QString& command);
  void closeChannel();

 private:
  std::unique_ptr<QLocalSocket> socket_;
  QString topic_;
};

// The socket path of `service`.
QString handOverPath(const QString& service);

}  // namespace platform
