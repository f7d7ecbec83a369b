/*
 * Tests nvo_app on real files in temporary folders: how it finds its program folder, reads and
 * writes vendrak.ini there, caches the temporary folder and hands settings to inv_dw_carver_ifc.
 * The constructor already reads the settings and asks for the temporary folder, so a test must
 * prepare the file and TMPDIR before it makes the object. Later changes reach the object only
 * through the calls checked here.
 */
#include "services/nvo_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "services/n_appinfo.h"
#include "tests/services/env_util.h"

namespace {

using services_test::readFile;
using services_test::TmpDirEnv;

// ASSERT_TRUE needs a function returning void. On failure it leaves only this helper: the test is
// marked failed but goes on.
void writeFile(const QString& path, const QByteArray& data) {
  ASSERT_TRUE(services_test::writeFile(path, data));
}

TEST(AppPath, ProgramFolderAndSettingsFile) {
  struct Case {
    const char* program;
    const char* path;
    const char* file;
  } cases[] = {
      {"/opt/tools/lib/vendrak", "/opt/tools/lib", "vendrak"},
      {"/vendrak", "", "vendrak"},  // the root folder: the settings file is /vendrak.ini
  };
  // For "/vendrak" the path is empty, and "" + "/vendrak.ini" still names the file in the root
  // folder.
  for (const auto& c : cases) {
    QString path = "unchanged", file = "unchanged";
    ASSERT_TRUE(n_appinfo::uf_split_program_path(c.program, path, file));
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(file, c.file);
    nvo_app app(path);
    EXPECT_EQ(app.is_path, c.path);
    EXPECT_EQ(app.is_inifile, QString(c.path) + "/vendrak.ini");
  }
  QString path = "keep", file = "keep";
  // An empty program path is refused and the outputs keep their values, so a caller can set
  // defaults first.
  EXPECT_FALSE(n_appinfo::uf_split_program_path("", path, file));
  EXPECT_EQ(path, "keep");

  nvo_app trailing("/opt/tools/");
  EXPECT_EQ(trailing.is_path, "/opt/tools");
  EXPECT_EQ(trailing.is_inifile, "/opt/tools/vendrak.ini");
}

TEST(AppPath, RunningProgramOrCurrentFolder) {
  {
    // No application object: the program cannot be determined.
    nvo_app app;
    // Must run before the QCoreApplication below exists; the folder then falls back to the current
    // one and the handle stays 0.
    EXPECT_EQ(app.is_path, QDir::currentPath());
    EXPECT_EQ(app.is_inifile, QDir::currentPath() + "/vendrak.ini");
    EXPECT_EQ(app.iul_handle, 0u);
  }
  // QCoreApplication keeps references to argc and argv, so they are declared first to outlive it.
  int argc = 1;
  char name[] = "services_test";
  char* argv[] = {name, nullptr};
  QCoreApplication qapp(argc, argv);
  nvo_app app;
  EXPECT_EQ(app.is_path, QCoreApplication::applicationDirPath());
  EXPECT_EQ(app.is_filename, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  EXPECT_EQ(app.is_inifile, QCoreApplication::applicationDirPath() + "/vendrak.ini");
  EXPECT_NE(app.iul_handle, 0u);
}

TEST(AppSettings, MissingFileThenFirstWriteCreatesIt) {
  QTemporaryDir dir;
  nvo_app app(dir.path());
  EXPECT_EQ(app.uf_profilestring("DW_Carver", "Location", ""), "");
  EXPECT_EQ(app.uf_profilestring("DW_Carver", "Location", "dflt"), "dflt");
  // Reading a missing file gives the default and must not create it; only the write does.
  EXPECT_FALSE(QFileInfo::exists(app.is_inifile));
  EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/opt/dw_carver"), 1);
  EXPECT_EQ(readFile(dir.filePath("vendrak.ini")), "[DW_Carver]\nLocation=/opt/dw_carver\n");
  // Section and key are found without regard to case.
  EXPECT_EQ(app.uf_profilestring("dw_carver", "location", ""), "/opt/dw_carver");
}

TEST(AppSettings, ReplacingAKeyLeavesTheRestAlone) {
  QTemporaryDir dir;
  const QByteArray before =
      "; Vendrak\r\n[DW_Carver]\r\nLocation = /old\r\nTempDir=\r\n\r\n[w_s_library_dump]\r\n"
      "dw_1_grid_layout=a 10 b 20 \r\n";
  writeFile(dir.filePath("vendrak.ini"), before);
  nvo_app app(dir.path());
  EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/new"), 1);
  // Compared byte by byte: the comment, the CRLF ends, the blanks around "=" and the trailing
  // blank must survive; only the value changes.
  QByteArray expected = before;
  expected.replace("Location = /old", "Location = /new");
  EXPECT_EQ(readFile(dir.filePath("vendrak.ini")), expected);
}

TEST(AppSettings, UnwritableFileGivesMinusOne) {
  QTemporaryDir dir;
  // The folder does not exist and the write does not create it; reading still gives the default.
  nvo_app app(dir.filePath("no/such/folder"));
  EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "x"), -1);
  EXPECT_EQ(app.uf_profilestring("DW_Carver", "Location", "d"), "d");
}

TEST(AppSettings, WrittenOnlyIntoARegularFileThatIsNoLibrary) {
  // The settings file as a link to a library, a dangling link to one, a
  // FIFO, a link to the FIFO: -1, and nothing changes. A link to a settings
  // file elsewhere is written through.
  QTemporaryDir dir;
  const QString lib = dir.filePath("app.pbl"), fifo = dir.filePath("fifo");
  writeFile(lib, "library");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The upper-case suffix shows that a library is known by its name in either case, even before
  // the file exists.
  const QString targets[] = {lib, dir.filePath("new.PBL"), fifo};
  for (const QString& target : targets) {
    // A new folder for each target, since QFile::link fails when the link's name is taken.
    QTemporaryDir program;
    ASSERT_TRUE(QFile::link(target, program.filePath("vendrak.ini")));
    nvo_app app(program.path());
    EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "x"), -1) << target.toStdString();
    // The link itself must remain: replacing it with a regular file would also leave the target
    // untouched.
    EXPECT_TRUE(QFileInfo(program.filePath("vendrak.ini")).isSymLink());
  }
  EXPECT_EQ(readFile(lib), "library");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.PBL")));
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  QTemporaryDir program;
  ASSERT_TRUE(QDir().mkdir(program.filePath("ini")));
  // A relative target counts from the link's own folder, so ini/../vendrak.ini is the file beside
  // "ini".
  ASSERT_TRUE(QFile::link("../vendrak.ini", program.filePath("ini/vendrak.ini")));
  {
    // ini/vendrak.ini links to ../vendrak.ini, which is not there yet.
    nvo_app app(program.filePath("ini"));
    EXPECT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/opt/tool"), 1);
  }
  EXPECT_EQ(readFile(program.filePath("vendrak.ini")), "[DW_Carver]\nLocation=/opt/tool\n");
  EXPECT_TRUE(QFileInfo(program.filePath("ini/vendrak.ini")).isSymLink());
}

TEST(AppTempDir, CachedUntilTheFolderGoesAway) {
  QTemporaryDir first_root, second_root;
  const QString first = first_root.filePath("first");
  const QString second = second_root.filePath("second");
  ASSERT_TRUE(QDir().mkdir(first));
  ASSERT_TRUE(QDir().mkdir(second));
  // Set before `program` and `app` are made. QTemporaryDir also follows TMPDIR, so the program
  // folder lies inside `first` and goes with it below; from then on the app can only read
  // defaults.
  TmpDirEnv env(first);
  QTemporaryDir program;
  nvo_app app(program.path());
  // Construction asked for it already ("TempDir" is empty).
  EXPECT_EQ(app.is_tempdir, first + "/");
  EXPECT_EQ(app.uf_get_vendrak_tempdir(), first + "/");

  env.set(second);
  // The cached folder is kept while it exists, even though TMPDIR now names another.
  EXPECT_EQ(app.uf_get_vendrak_tempdir(), first + "/");  // not asked again
  ASSERT_TRUE(QDir(first).removeRecursively());
  EXPECT_EQ(app.uf_get_vendrak_tempdir(), second + "/");  // asked again

  // A platform that gives no folder leaves an empty cache, asked at every call.
  env.set(second_root.filePath("missing"));
  nvo_app none(program.path());
  EXPECT_EQ(none.uf_get_vendrak_tempdir(), "");
  EXPECT_EQ(none.is_tempdir, "");
  env.set(second);
  EXPECT_EQ(none.uf_get_vendrak_tempdir(), second + "/");
}

TEST(AppBridge, SettingsReadAtConstructionAndOnIniChanged) {
  QTemporaryDir dir;
  writeFile(dir.filePath("vendrak.ini"), "[DW_Carver]\nLocation=/a/tool\nTempDir=/a/out\n");
  nvo_app app(dir.path());
  // Asserted rather than expected, because the lines below dereference it.
  ASSERT_TRUE(app.inv_dw_carver_ifc);
  EXPECT_EQ(app.inv_dw_carver_ifc->inv_app, &app);
  EXPECT_EQ(app.inv_dw_carver_ifc->is_filename, "/a/tool");
  EXPECT_EQ(app.inv_dw_carver_ifc->is_temp, "/a/out");

  ASSERT_EQ(app.uf_setprofilestring("DW_Carver", "Location", "/b/tool"), 1);
  ASSERT_EQ(app.uf_setprofilestring("DW_Carver", "TempDir", ""), 1);
  EXPECT_EQ(app.inv_dw_carver_ifc->is_filename, "/a/tool");  // held until told
  // Called by name, as the preferences window does.
  ASSERT_TRUE(QMetaObject::invokeMethod(&app, "ue_ini_changed"));
  EXPECT_EQ(app.inv_dw_carver_ifc->is_filename, "/b/tool");
  // An empty TempDir falls back to the app's temporary folder, which ends in a slash; "/a/out"
  // above was taken as written.
  EXPECT_EQ(app.inv_dw_carver_ifc->is_temp, app.uf_get_vendrak_tempdir());
  EXPECT_TRUE(app.inv_dw_carver_ifc->is_temp.endsWith('/'));
}

}  // namespace
