// Start-up of the first copy: the globals in their order, the frame, and the
// file named by the first argument.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <map>

#include "platform/instance/instance_names.h"
#include "platform/mdi/mdi.h"
#include "services/globals.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "tests/fixtures/library_builder.h"
#include "tests/shell/shell_test_util.h"
#include "tests/support/gui_test.h"

namespace {

// Sets environment variables for its scope (an empty value unsets one) and
// gives them back their values afterwards.
class EnvScope {
 public:
  void set(const char* name, const QString& value) {
    if (!saved_.count(name))
      saved_[name] =
          qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, QFile::encodeName(value));
  }
  ~EnvScope() {
    for (const auto& [name, value] : saved_) {
      if (value)
        qputenv(name.c_str(), *value);
      else
        qunsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<QByteArray>> saved_;
};

// The mode bits of `path`'s own entry, and whether this user owns it.
unsigned modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid()) return 0;
  return st.st_mode & 07777;
}

TEST(StartUp, TheFirstCopyOpensTheFrameAndTheFileOfTheFirstArgumentWhole) {
  shell_test::instanceName();
  QTemporaryDir dir;
  // The blanks show that the argument is taken as one path and not split at spaces.
  const QString path = dir.filePath(QStringLiteral("with blanks.pbl"));
  fixtures::LibraryBuilder builder;
  builder.add_entry("w_main.srw", "forward");
  builder.write(path.toStdString());

  vendrak app;
  app.create();
  EXPECT_EQ(QCoreApplication::applicationName(), "vendrak");
  EXPECT_EQ(app.is_ddeappname, "murgalith");
  // Two arguments but one sheet: the checks below expect a single window, titled with the full
  // first path.
  app.open({path, QStringLiteral("ignored.pbl")});
  ASSERT_NE(gw_frame(), nullptr);
  ASSERT_NE(gnv_app, nullptr);
  ASSERT_NE(gnv_stringf, nullptr);
  ASSERT_NE(gnv_mnu_srv, nullptr);
  // The menu service, the MDI layer and the global must all refer to the same frame.
  EXPECT_EQ(gnv_mnu_srv->iw_frame, gw_frame());
  EXPECT_EQ(platform::mdi::frame(), gw_frame());
  EXPECT_EQ(gw_frame()->windowTitle(), "Vendrak");
  EXPECT_TRUE(gw_frame()->isVisible());
  EXPECT_TRUE(gw_frame()->windowState() & Qt::WindowMaximized);
  const QList<QMdiSubWindow*> windows = gw_frame()->mdi_1->subWindowList();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0]->widget()->windowTitle(), path);
  EXPECT_EQ(gw_frame()->activeSheet(), windows[0]->widget());

  // The frame is deleted before close() destroys the services. Its deletion must also reset both
  // global references to it, or later code would reach a dead window.
  delete gw_frame();
  EXPECT_EQ(gw_frame(), nullptr);
  EXPECT_EQ(platform::mdi::frame(), nullptr);
  app.close();
  EXPECT_EQ(gnv_stringf, nullptr);
  EXPECT_EQ(gnv_app, nullptr);
  app.close();  // nothing left to destroy: no failure
}

// An empty argument list still brings up the frame, with no sheet in it. The same order of ending
// applies: frame first, then close().
TEST(StartUp, WithoutArgumentsTheFrameOpensNoSheet) {
  shell_test::instanceName();
  vendrak app;
  app.open({});
  ASSERT_NE(gw_frame(), nullptr);
  EXPECT_TRUE(gw_frame()->mdi_1->subWindowList().isEmpty());
  delete gw_frame();
  app.close();
}

// Without XDG_RUNTIME_DIR, and with the folder in the temporary folder taken
// by another user first, a copy still starts: from a private folder under
// the user's home that no one else can make.
// The lock a copy takes is held until the process ends, so the folders of
// that test go only after it (a static object made before main()).
QTemporaryDir g_runtime_test_dir;

TEST(StartUp, ARuntimeFolderTakenByAnotherUserLeavesAPrivateOneInTheHome) {
  shell_test::instanceName();
  const QTemporaryDir& dir = g_runtime_test_dir;
  ASSERT_TRUE(dir.isValid());
  EnvScope env;
  env.set("XDG_RUNTIME_DIR", QString());
  env.set("TMPDIR", dir.filePath("tmp"));
  env.set("HOME", dir.filePath("home"));
  env.set("XDG_STATE_HOME", dir.filePath("state"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("tmp")));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
  const QByteArray taken =
      QFile::encodeName(dir.filePath("tmp/vendrak-runtime-") + QString::number(::geteuid()));
  ASSERT_EQ(::mkdir(taken.constData(), 0777), 0);
  // Another user's, or, without the rights to give it away, one that others
  // may enter: refused either way.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(taken.constData(), 4242, 4242), 0);
  }
  ASSERT_EQ(::chmod(taken.constData(), 0777), 0);

  testing_support::globalUi().clear();
  vendrak app;
  app.open({});
  ASSERT_NE(gw_frame(), nullptr);
  EXPECT_TRUE(gw_frame()->isVisible());
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
  EXPECT_EQ(platform::instance::runtimeDir(), dir.filePath("state/vendrak"));
  EXPECT_EQ(modeOf(dir.filePath("state/vendrak")), 0700u);
  delete gw_frame();
  app.close();

  // Without XDG_STATE_HOME (or with one that is not absolute): the home's
  // own state folder, made as needed.
  for (const QString& state : {QString(), QStringLiteral("relative/state")}) {
    env.set("XDG_STATE_HOME", state);
    EXPECT_EQ(platform::instance::runtimeDir(), dir.filePath("home/.local/state/vendrak"));
    EXPECT_EQ(modeOf(dir.filePath("home/.local/state/vendrak")), 0700u);
  }
  // A fallback that is not private is not used either.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("home/.local/state/vendrak")).constData(), 0755),
            0);
  EXPECT_EQ(platform::instance::runtimeDir(), "");
}

}  // namespace
