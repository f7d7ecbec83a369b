// Saves through a symbolic link in a sticky world-writable folder (/tmp, say)
// follow it only as the kernel's fs.protected_symlinks rule would: when the
// link is the user's own or belongs to the folder's owner. Planting another
// user's link takes the rights of root; without them every case here is
// skipped, and CTest counts the run as skipped (tests/services/CMakeLists.txt).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/os/os.h"
#include "services/nvo_app.h"
#include "services/unv_filesystem.h"
#include "tests/services/env_util.h"
#include "tests/support/fake_ui.h"

namespace {

using services_test::readFile;
using services_test::writeFile;
using testing_support::FakeUi;

constexpr uid_t kStranger = 4242;
constexpr uid_t kOtherStranger = 4343;

class ProtectedLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    ASSERT_TRUE(writeFile(dir.filePath("profile"), "mine"));
  }
  // A folder `name` owned by `owner` with `mode`, holding a link "notes.txt"
  // owned by `link_owner` that leads to the user's file "profile".
  QString plant(const QString& name, uid_t owner, mode_t mode, uid_t link_owner) {
    const QString folder = dir.filePath(name);
    const QByteArray native = QFile::encodeName(folder);
    EXPECT_EQ(::mkdir(native.constData(), 0700), 0);
    EXPECT_EQ(::chown(native.constData(), owner, owner), 0);
    EXPECT_EQ(::chmod(native.constData(), mode), 0);
    const QString link = folder + "/notes.txt";
    EXPECT_TRUE(QFile::link(dir.filePath("profile"), link));
    EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), link_owner, link_owner), 0);
    return link;
  }
  QTemporaryDir dir;
  FakeUi ui;
  FakeUi::Scope scope{ui};
};

TEST_F(ProtectedLinks, AStrangersLinkInASharedFolderIsNotFollowedBySaves) {
  struct Case {
    const char* what;
    uid_t folder_owner;
    mode_t mode;
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"a stranger's link in a shared folder", 0, 01777, kStranger, false},
      {"a stranger's link in another's shared folder", kOtherStranger, 01777, kStranger, false},
      {"my own link in a stranger's shared folder", kStranger, 01777, 0, true},
      {"the folder owner's link", kStranger, 01777, kStranger, true},
      {"a stranger's link in a folder that is not sticky", 0, 0777, kStranger, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString link = plant(QString("shared%1").arg(++n), c.folder_owner, c.mode, c.link_owner);
    const platform::os::WriteTarget target = platform::os::writeTarget(link);
    EXPECT_EQ(target.kind, c.followed ? platform::os::WriteTarget::Kind::RegularFile
                                      : platform::os::WriteTarget::Kind::Other)
        << c.what;
    for (bool append : {false, true}) {
      ASSERT_TRUE(writeFile(dir.filePath("profile"), "mine"));
      EXPECT_EQ(unv_filesystem().uf_filewrite(link, "planted", append), c.followed ? 1 : -1)
          << c.what;
      EXPECT_EQ(readFile(dir.filePath("profile")),
                c.followed ? (append ? "mineplanted" : "planted") : "mine")
          << c.what;
      EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.what;
    }
    // The report engine's writes (print to file, save as) are refused too.
    ASSERT_TRUE(writeFile(dir.filePath("profile"), "mine"));
    EXPECT_EQ(platform::os::openReplacement(link) != nullptr, c.followed) << c.what;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProtectedLinks, TheSettingsFileIsNotWrittenThroughAStrangersLink) {
  const QString link = plant("shared", 0, 01777, kStranger);
  ASSERT_TRUE(QFile::rename(link, QFileInfo(link).path() + "/vendrak.ini"));
  {
    nvo_app app(QFileInfo(link).path());
    EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/planted"), -1);
  }
  EXPECT_EQ(readFile(dir.filePath("profile")), "mine");
  // The user's own link there is written through.
  ASSERT_EQ(::lchown(QFile::encodeName(QFileInfo(link).path() + "/vendrak.ini").constData(), 0, 0),
            0);
  nvo_app app(QFileInfo(link).path());
  EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/opt/tool"), 1);
  EXPECT_EQ(readFile(dir.filePath("profile")), "mine\n[DW_Carver]\nLocation=/opt/tool\n");
}

TEST_F(ProtectedLinks, SaveAsOntoAStrangersLinkGivesTheSavesFailureMessage) {
  const QString link = plant("shared", 0, 01777, kStranger);
  ui.file_answers.push_back({1, link, {}});
  ui.message_answers = {1};  // replace it
  EXPECT_EQ(unv_filesystem().uf_blob_saveas("notes.txt", "notes.txt", "planted"), -1);
  EXPECT_EQ(readFile(dir.filePath("profile")), "mine");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Do you want to replace " + link + "?");
  EXPECT_EQ(ui.messages[1].title, "Save");
  EXPECT_EQ(ui.messages[1].text, "The file " + link + " could not be written.");
}

}  // namespace
