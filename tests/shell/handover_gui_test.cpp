// The hand-over of a further start to the running copy: the execute text and
// its parse, the channel, and the real program started as the second copy.
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/instance/handover_channel.h"
#include "platform/instance/instance_names.h"
#include "shell/nvo_dde_conversion.h"
#include "shell/vendrak.h"
#include "shell/w_dde_client.h"
#include "shell/w_genapp_frame.h"
#include "tests/shell/shell_test_util.h"
#include "views/busy_load.h"

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// Each row gives the text, the result and the two outputs. The split is at the first blank outside
// the trimmed text. A quoted name runs from the first to the last quote of the rest, so "a"b.pbl"
// gives a"b.pbl. A rest without quotes is only trimmed, and a lone quote leaves the name empty.
TEST(DdeConversion, SplitsTheActionWordFromTheFileName) {
  const struct {
    const char* command;
    int result;
    const char* action;
    const char* filename;
  } cases[] = {
      {"C:\\x\\a.pbl", 1, "C:\\x\\a.pbl", ""},
      {"  \"C:\\x\\a.pbl\"  ", 1, "\"C:\\x\\a.pbl\"", ""},
      {"FileOpen \"C:\\My Files\\a.pbl\"", 1, "FileOpen", "C:\\My Files\\a.pbl"},
      {"FileOpen \"  /my dir/a.pbl \" tail", 1, "FileOpen", "/my dir/a.pbl"},
      {"open  C:\\My Files\\a.pbl ", 1, "open", "C:\\My Files\\a.pbl"},
      {"\"C:\\My Files\\a.pbl\"", 1, "\"C:\\My", ""},  // one quote in the rest
      {"go \"a\"b.pbl\"", 1, "go", "a\"b.pbl"},
      {"", -1, "untouched", "untouched"},
      {"    ", -1, "untouched", "untouched"},
  };
  nvo_dde_conversion parser;
  for (const auto& c : cases) {
    // Seeded with a marker, so a row with result -1 also proves that a failed parse leaves its
    // outputs alone.
    QString action = QStringLiteral("untouched");
    QString path;
    // Successful rows start from an empty name, so those that expect no file name hold whether the
    // parser clears it or leaves it.
    QString name = c.result == -1 ? QStringLiteral("untouched") : QString();
    EXPECT_EQ(parser.of_parse_action(QString::fromUtf8(c.command), action, path, name), c.result)
        << c.command;
    EXPECT_EQ(action, QString::fromUtf8(c.action)) << c.command;
    EXPECT_EQ(name, QString::fromUtf8(c.filename)) << c.command;
    // The folder is not split off: it stays in the name, as the row with C:\My Files\a.pbl shows.
    EXPECT_TRUE(path.isEmpty());
  }
  // A null string, where the empty row of the table passes an empty but non-null one; both give
  // -1.
  QString a, p, n;
  EXPECT_EQ(parser.of_parse_action(QString(), a, p, n), -1);
}

TEST(DdeClient, SendsTheFileAbsoluteAndQuoted) {
  EXPECT_EQ(w_dde_client::uf_execute_text(QString()), "");
  EXPECT_EQ(w_dde_client::uf_execute_text(QStringLiteral("/a b/c.pbl")), "FileOpen \"/a b/c.pbl\"");
  // A relative name is resolved in the process that sends it, because the running copy may have
  // another current directory.
  EXPECT_EQ(w_dde_client::uf_execute_text(QStringLiteral("c d.pbl")),
            QStringLiteral("FileOpen \"") + QDir::currentPath() + QStringLiteral("/c d.pbl\""));
  // A name in quotes is the same file as without them, as the first copy
  // would open it.
  EXPECT_EQ(w_dde_client::uf_execute_text(QStringLiteral("\"/a b/c.pbl\"")),
            "FileOpen \"/a b/c.pbl\"");
  EXPECT_EQ(w_dde_client::uf_execute_text(QStringLiteral("'c.pbl'")),
            QStringLiteral("FileOpen \"") + QDir::currentPath() + QStringLiteral("/c.pbl\""));
  // What the running copy makes of it is the path, blanks and all.
  nvo_dde_conversion parser;
  // Round trip: the quotes added by the sender are what keep "/a b/c.pbl" in one piece when the
  // parser splits at blanks.
  QString action, path, name;
  parser.of_parse_action(w_dde_client::uf_execute_text(QStringLiteral("/a b/c.pbl")), action, path,
                         name);
  EXPECT_EQ(name, "/a b/c.pbl");
}

// The frame of the base fixture serves the channel on this thread, while a child process or a
// second thread acts as the client. Every wait for an answer must therefore keep processing events
// here.
class HandOverTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // This process is the running copy: it holds the lock.
    vendrak app;
    // False means that no other copy holds the lock. It has to stay held after this local object
    // is gone, since the copies started later in the tests must find it taken.
    ASSERT_FALSE(app.is_running(vendrak::cs_mutex_name));
    ASSERT_FALSE(app.is_running(vendrak::cs_mutex_name));  // still ours
  }

  // Starts the real program as a further copy in `cwd` and waits for it to
  // end while this copy serves; its exit code, or -1 when it did not end.
  int runSecondCopy(const QStringList& args, const QString& cwd,
                    const std::function<void(qint64)>& meanwhile = {}) {
    QProcess second;
    second.setProgram(QStringLiteral(VENDRAK_BINARY_DIR "/app/vendrak"));
    second.setArguments(args);
    second.setWorkingDirectory(cwd);
    second.start();
    if (!second.waitForStarted(5000)) return -1;
    QElapsedTimer clock;
    clock.start();
    // The child waits for an answer that only this thread's event loop can give, so one long
    // waitForFinished would stall both sides. Short turns of 20 ms alternate between serving and
    // watching the child, for 20 seconds at most.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
      if (meanwhile) meanwhile(clock.elapsed());
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      second.waitForFinished(20);
    }
    if (second.state() != QProcess::NotRunning) {
      // Killed and then waited for, so that the QProcess is not destroyed with its child still
      // running.
      second.kill();
      second.waitForFinished();
      return -1;
    }
    settle();
    // A crash also gives -1, as the exit code means something only after a normal exit.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }
};

TEST_F(HandOverTest, ASecondStartHandsItsFileToTheRunningCopyAndEnds) {
  const QString path = writeLibrary(QStringLiteral("my lib.pbl"));
  // A relative name with a blank, as the system split it: one argument.
  EXPECT_EQ(runSecondCopy({QStringLiteral("my lib.pbl")}, dir_.path()), 0);
  ASSERT_EQ(sheets().size(), 1);
  // The title is the absolute path although only "my lib.pbl" was passed: the second copy resolved
  // it against its own working directory.
  EXPECT_EQ(sheets()[0]->windowTitle(), path);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(HandOverTest, AFileThatCannotBeOpenedIsReportedAfterTheHandOverHasEnded) {
  // The message box's own event loop runs while the user reads it: the
  // second copy ends meanwhile and its connection goes.
  ui().on_message = [](const platform::MessageBoxCall&) {
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
  };
  // Two ways to fail: a folder that exists under a library's name, and a path where nothing
  // exists.
  const QString folder = dir_.filePath(QStringLiteral("folder.pbl"));
  ASSERT_TRUE(QDir().mkdir(folder));
  for (const QString& name : {folder, dir_.filePath(QStringLiteral("missing.pbl"))}) {
    // Messages add up over the rounds, so the count of one below needs a fresh list.
    ui().messages.clear();
    // The exit code tells only that the hand-over worked; the failure to open is reported by the
    // running copy.
    EXPECT_EQ(runSecondCopy({name}, dir_.path()), 0);
    settle();
    ASSERT_EQ(ui().messages.size(), 1u) << name.toStdString();
    EXPECT_EQ(ui().messages[0].title, "FileOpen");
    EXPECT_EQ(ui().messages[0].text, "Cannot open file " + name);
  }
}

TEST_F(HandOverTest, ASecondStartWithoutAFileOpensNothing) {
  EXPECT_EQ(runSecondCopy({}, dir_.path()), 0);
  EXPECT_TRUE(sheets().isEmpty());
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(HandOverTest, ASecondStartWaitsForACopyThatIsStillStarting) {
  const QString path = writeLibrary(QStringLiteral("late.pbl"));
  // The lock stays held but nobody listens, which is how a copy that is still starting looks from
  // outside.
  frame_->dde_server().stopServer();
  bool started = false;
  const int code = runSecondCopy({path}, dir_.path(), [&](qint64 elapsed) {
    // The callback runs on every turn of the wait loop; the flag lets the server start only once.
    if (!started && elapsed > 1500) {
      started = true;
      ASSERT_EQ(
          frame_->dde_server().startServer(QStringLiteral("murgalith"), QStringLiteral("System"),
                                           QStringLiteral("FileOpen")),
          1);
    }
  });
  // Had the second copy given up before 1500 ms, the loop would have ended with the flag still
  // false.
  EXPECT_TRUE(started);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(sheets()[0]->windowTitle(), path);
}

TEST_F(HandOverTest, NoServerGivesTheOpenChannelError) {
  w_dde_client client(QStringLiteral("nobody-serves-this"), 300);
  client.open(QStringLiteral("/x/a.pbl"));
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "DDE Client Error");
  // The text holds this placeholder literally, not the service name given to the client.
  EXPECT_EQ(ui().messages[0].text, "Error on Open Channel for <vendrak.is_ddeappname>!");
}

TEST_F(HandOverTest, TheChannelAnswersEachExecuteAndRefusesOtherTopics) {
  const QString path = writeLibrary(QStringLiteral("thread.pbl"));
  // Zero stands for "no answer yet" in both; the answers are 1 and -1.
  int accepted = 0;
  int refused = 0;
  std::thread client([&] {
    platform::HandOverChannel channel;
    // Opening with a foreign topic succeeds, and the refusal comes as the answer to the execute.
    if (channel.openChannel(QStringLiteral("murgalith"), QStringLiteral("Other"), 2000) == 1)
      refused = channel.execRemote(QStringLiteral("FileOpen \"") + path + QLatin1Char('"'));
    channel.closeChannel();
    if (channel.openChannel(QStringLiteral("murgalith"), QStringLiteral("System"), 2000) == 1)
      accepted = channel.execRemote(path);
  });
  QElapsedTimer clock;
  clock.start();
  while ((accepted == 0 || refused == 0) && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  client.join();
  settle();
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(accepted, 1);
  ASSERT_EQ(sheets().size(), 1);  // only the accepted execute opened a sheet
  EXPECT_EQ(sheets()[0]->windowTitle(), path);
}

TEST_F(HandOverTest, AHandOverDuringALoadIsAnsweredAtOnceAndOpensOnceTheLoadHasEnded) {
  const QString path = writeLibrary(QStringLiteral("waits.pbl"));
  std::atomic<int> answer{0};
  int answered_during = 0;
  // A start value that cannot pass the check for 0 by accident.
  size_t sheets_during = 99;
  std::thread client;
  // Fires inside the event loop of run_busy, so the client connects while the load is running. It
  // gets its own thread because waiting for the answer here would block the loop that has to give
  // it.
  QTimer::singleShot(30, [&] {
    client = std::thread([&] {
      platform::HandOverChannel channel;
      if (channel.openChannel(QStringLiteral("murgalith"), QStringLiteral("System"), 2000) == 1)
        answer = channel.execRemote(path);
    });
  });
  // Another sheet's load, long enough for the busy dialog.
  views::run_busy(
      frame_, "Loading",
      [&] {
        // The load lasts until the answer is there, up to 200 times 10 ms. If the answer came only
        // after the load, this would run out and answered_during would be 0.
        for (int i = 0; i < 200 && answer == 0; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Leaves time for a sheet opened too early to show up in the count below.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answered_during = answer;
      },
      10);
  // Counted before settle(), which lets the postponed open run.
  sheets_during = sheets().size();
  client.join();
  EXPECT_EQ(answered_during, 1);
  EXPECT_EQ(sheets_during, 0u);
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(sheets()[0]->windowTitle(), path);
}

TEST_F(HandOverTest, AnotherUsersConnectionIsDroppedUnread) {
  // The server takes this process's user for another's: its own channel is
  // then a stranger's.
  frame_->dde_server().setPeerUser(geteuid() + 1);
  const QString path = writeLibrary(QStringLiteral("stranger.pbl"));
  // Zero means still waiting, -100 that the channel did not open, so -2 can only come from the
  // execute.
  std::atomic<int> result{0};
  std::thread client([&] {
    platform::HandOverChannel channel;
    result = channel.openChannel(QStringLiteral("murgalith"), QStringLiteral("System"), 2000) == 1
                 ? channel.execRemote(path)
                 : -100;
  });
  QElapsedTimer clock;
  clock.start();
  while (result == 0 && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  client.join();
  settle();
  EXPECT_EQ(result, -2);  // connected, then dropped without an answer
  EXPECT_TRUE(sheets().isEmpty());

  // The user it serves is answered as before.
  frame_->dde_server().setPeerUser(geteuid());
  // Reset, or the loop below would end at once on the -2 of the first client.
  result = 0;
  std::thread own([&] {
    platform::HandOverChannel channel;
    if (channel.openChannel(QStringLiteral("murgalith"), QStringLiteral("System"), 2000) == 1)
      result = channel.execRemote(QString());
  });
  clock.restart();
  while (result == 0 && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  own.join();
  EXPECT_EQ(result, 1);
}

TEST_F(HandOverTest, TheChannelIsTheUsersAlone) {
  struct stat st {};
  const QByteArray dir = QFile::encodeName(platform::instance::runtimeDir());
  ASSERT_EQ(stat(dir.constData(), &st), 0);
  // The mask covers the rights of group and others: mode 0700 gives 0, while 0755 would give 055.
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, geteuid());
  const QByteArray socket = QFile::encodeName(frame_->dde_server().serverPath());
  ASSERT_EQ(stat(socket.constData(), &st), 0) << socket.constData();
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  // The instance name in the path keeps the sockets of differently named instances apart.
  EXPECT_TRUE(frame_->dde_server().serverPath().contains(shell_test::instanceName()));
}

}  // namespace
