/*
 * Checks that a DataWindow's source is fetched by running an external tool and reading the file it
 * writes. Most cases write a shell script in place of the tool, name it in the settings file,
 * construct the application and call of_get_dw_source(). They then compare the returned text, the
 * arguments the script recorded, the messages shown and what is left in the output folder. The
 * settings must be written before the application is constructed, as it reads them then. The last
 * test drives the process runner directly.
 */
#include "services/unv_dw_carver_ifc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "services/nvo_app.h"
#include "tests/services/env_util.h"
#include "tests/support/fake_ui.h"
#include "tests/support/test_files.h"

namespace {

using services_test::readFile;
using services_test::TmpDirEnv;
using services_test::writeFile;
using testing_support::FakeUi;

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: a'b becomes 'a'\''b'.
QString shellQuoted(const QString& s) {
  QString q = s;
  q.replace("'", "'\\''");
  return "'" + q + "'";
}

// A stand-in for the extraction tool: records its arguments, one per line, and
// writes "<-o><-dw>.srd" with the payload file's content when there is one,
// else a short source naming the DataWindow. With `write_result` false it
// writes nothing.
QString makeFakeTool(const QString& folder, const QString& record, const QString& payload,
                     bool write_result = true) {
  QDir().mkpath(folder);
  // The space in the name shows that the program's path is taken whole and not split into words.
  const QString path = folder + "/dw carver.sh";
  QByteArray script = "#!/bin/sh\n";
  script += "rec=" + shellQuoted(record).toUtf8() + "\n";
  // The record is emptied first and then filled, so it describes the latest run only. It exists as
  // soon as the script has started, which lets a test prove that the tool never ran.
  script += ": > \"$rec\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec\"; done\n";
  // An option with a value shifts once in its branch and once at the end of the loop; other words
  // shift once.
  script +=
      "dw=; out=\nwhile [ $# -gt 0 ]; do case \"$1\" in -dw) dw=$2; shift;; -o) out=$2; "
      "shift;; esac; shift; done\n";
  if (write_result) {
    // The payload is looked for when the script runs, not when it is written. The folder in -o has
    // to end in '/', because folder and name are joined without a separator.
    script += "if [ -f " + shellQuoted(payload).toUtf8() + " ]; then cat " +
              shellQuoted(payload).toUtf8() + " > \"${out}${dw}.srd\"; else printf " +
              "'release 10;\\ndatawindow(name=%s)\\n' \"$dw\" > \"${out}${dw}.srd\"; fi\n";
  }
  EXPECT_TRUE(writeFile(path, script));
  // Without the execute permission the script could not be started as a program.
  QFile::setPermissions(path,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

class Carver : public ::testing::Test {
 protected:
  // The paths below are built from this folder in their initializers, so it must stay declared
  // before them.
  QTemporaryDir root;
  FakeUi ui;
  FakeUi::Scope scope{ui};
  QString program = root.filePath("program");
  QString tools = root.filePath("my tools");
  QString out = root.filePath("out dir");
  QString record = root.filePath("args.txt");
  QString payload = root.filePath("payload.srd");

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(out));
  }
  void settings(const QString& location, const QString& tempdir) {
    ASSERT_TRUE(writeFile(program + "/vendrak.ini", "[DW_Carver]\r\nLocation=" + location.toUtf8() +
                                                        "\r\nTempDir=" + tempdir.toUtf8() +
                                                        "\r\n"));
  }
  QStringList recordedArguments() const {
    // Only the newline after the last argument is removed, so an empty last argument would still
    // be counted. An argument that itself held a newline would show up as two.
    QString text = QString::fromUtf8(readFile(record));
    if (text.endsWith('\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
  std::vector<QString> messageTexts() const {
    std::vector<QString> texts;
    for (const auto& m : ui.messages) {
      // Title and button are checked for each message here, so the tests compare only the texts.
      EXPECT_EQ(m.title, "DW Carver Config");
      EXPECT_EQ(m.buttons, platform::Buttons::OK);
      texts.push_back(m.text);
    }
    return texts;
  }
};

TEST_F(Carver, RunsTheToolWithOneArgumentPerValueAndReadsItsResult) {
  settings(makeFakeTool(tools, record, payload), out);  // "TempDir" without a trailing '/'
  nvo_app app(program);
  QString syntax = "previous";
  // Spaces and both kinds of quotes would break the path apart if a shell saw it; the tool must
  // receive it unchanged as args[1].
  const QString library = root.filePath("My Libs/a b's \"lib\".pbl");
  EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source(library, "d_orders", syntax), 1);
  EXPECT_EQ(syntax, "release 10;\ndatawindow(name=d_orders)\n");
  EXPECT_TRUE(ui.messages.empty());

  const QStringList args = recordedArguments();
  // The count is asserted because the lines below index the list up to 7.
  ASSERT_EQ(args.size(), 8) << args.join('|').toStdString();
  EXPECT_EQ(args[0], "-i");
  EXPECT_EQ(args[1], library);
  EXPECT_EQ(args[2], "-dw");
  EXPECT_EQ(args[3], "d_orders");
  EXPECT_EQ(args[4], "-o");
  EXPECT_EQ(args[6], "-f");
  EXPECT_EQ(args[7], "Export");
  // The output folder is this run's own, inside "TempDir", ends in '/' and
  // is gone with its result file afterwards.
  const QString run_folder = args[5];
  EXPECT_TRUE(run_folder.endsWith('/'));
  // The '/' has to be cut off first: for "/out/run/" absolutePath() gives "/out/run", and only for
  // "/out/run" does it give the parent "/out".
  EXPECT_EQ(QFileInfo(run_folder.chopped(1)).absolutePath(), QDir(out).absolutePath());
  EXPECT_FALSE(QFileInfo::exists(run_folder));
  EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(Carver, LargeResultComesBackWhole) {
  QByteArray big;
  // The numbered lines make a lost, repeated or misplaced part show up in the comparison.
  for (int i = 0; big.size() < 200000; ++i) big += "column(name=c" + QByteArray::number(i) + ")\n";
  ASSERT_TRUE(writeFile(payload, big));
  settings(makeFakeTool(tools, record, payload), out + "/");
  nvo_app app(program);
  QString syntax;
  app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_big", syntax);
  EXPECT_EQ(syntax.toUtf8(), big);
}

TEST_F(Carver, EmptyTempDirUsesThePlatformFolder) {
  // TMPDIR is changed before the application is constructed, since is_temp is already filled in
  // when the constructor returns.
  TmpDirEnv env(out);
  settings(makeFakeTool(tools, record, payload), "");
  nvo_app app(program);
  EXPECT_EQ(app.inv_dw_carver_ifc->is_temp, out + "/");
  EXPECT_EQ(app.inv_dw_carver_ifc->of_output_folder(), out + "/");  // no second '/'
  QString syntax;
  app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_x", syntax);
  EXPECT_FALSE(syntax.isEmpty());
  const QStringList args = recordedArguments();
  ASSERT_EQ(args.size(), 8);
  EXPECT_TRUE(args[5].startsWith(out + "/vk-dwc-"));
}

TEST_F(Carver, MissingToolIsReportedAndGivesNoText) {
  ASSERT_TRUE(QDir().mkpath(tools));  // a folder is no tool
  // No setting at all, a path that does not exist and an existing folder must all end in the same
  // message.
  for (const QString& location : {QString(), root.filePath("nowhere/dw_carver.exe"), tools}) {
    ui.clear();
    settings(location, out);
    nvo_app app(program);
    QString syntax = "previous";
    // The call returns 1 even without a tool. The caller learns of the failure from the message
    // and from the text, which is emptied rather than left at "previous".
    EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_orders", syntax), 1);
    EXPECT_TRUE(syntax.isEmpty());
    EXPECT_EQ(messageTexts(), std::vector<QString>{"DW_Carver.EXE not found"})
        << location.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
  }
}

TEST_F(Carver, MissingTempFolderIsReported) {
  const QString missing = root.filePath("no such folder");
  settings(makeFakeTool(tools, record, payload), missing);
  nvo_app app(program);
  QString syntax = "previous";
  EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_orders", syntax), 1);
  EXPECT_TRUE(syntax.isEmpty());
  // The tool exists in this case, so the folder is the only thing reported.
  EXPECT_EQ(messageTexts(), std::vector<QString>{"Temp Directory <" + missing + ">not exists"});
  EXPECT_FALSE(QFileInfo::exists(missing));  // nothing was made there

  // "TempDir" empty and no temporary folder from the platform either; the
  // missing tool is reported after it.
  ui.clear();
  // A TMPDIR that leads to no existing folder counts as having no temporary folder.
  TmpDirEnv env(missing);
  settings("", "");
  nvo_app none(program);
  none.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_orders", syntax);
  EXPECT_TRUE(syntax.isEmpty());
  EXPECT_EQ(messageTexts(),
            (std::vector<QString>{"Temp Directory not set.", "DW_Carver.EXE not found"}));
}

TEST_F(Carver, NamesThatReachOutsideTheFolderRunNothing) {
  settings(makeFakeTool(tools, record, payload), out);
  // A name such as "../x", followed from the run's own folder, would lead to this file; it must be
  // neither read nor replaced.
  ASSERT_TRUE(writeFile(out + "/x.srd", "someone else's file"));
  nvo_app app(program);
  // Separators of both kinds, a drive prefix and ".." are refused, even in "x..y", where the dots
  // lead nowhere.
  for (const char* name : {"..\\x", "C:x", "a/b", "..", "../x", "x..y"}) {
    QString syntax = "previous";
    EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", name, syntax), 1);
    EXPECT_TRUE(syntax.isEmpty()) << name;
  }
  EXPECT_FALSE(QFileInfo::exists(record));  // the tool never ran
  EXPECT_EQ(readFile(out + "/x.srd"), "someone else's file");
  EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"x.srd"});
}

TEST_F(Carver, AnOldResultIsNeverReadAsThisRunsResult) {
  settings(makeFakeTool(tools, record, payload, /*write_result=*/false), out);
  // The old file lies in "TempDir" itself, whereas the run looks for its result in a folder of its
  // own below it.
  ASSERT_TRUE(writeFile(out + "/d_orders.srd", "stale source of an earlier run"));
  nvo_app app(program);
  QString syntax = "previous";
  EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_orders", syntax), 1);
  EXPECT_EQ(recordedArguments().size(), 8);  // it ran, and wrote nothing
  EXPECT_TRUE(syntax.isEmpty());
  // The text is empty but not null: isEmpty() holds for both, so the difference needs its own
  // check.
  EXPECT_FALSE(syntax.isNull());
}

TEST_F(Carver, NewSettingsTakeEffectOnIniChanged) {
  const QString first = makeFakeTool(tools, record, payload);
  settings(first, out);
  nvo_app app(program);
  const QString other_record = root.filePath("other.txt");
  // The second tool writes to another record, so the records tell which of the two has run.
  const QString second = makeFakeTool(root.filePath("second tool"), other_record, payload);
  ASSERT_EQ(app.uf_setprofilestring("DW_Carver", "Location", second), 1);
  QString syntax;
  app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_a", syntax);
  EXPECT_TRUE(QFileInfo::exists(record));
  // Changing the file alone does not switch tools; the location read at construction stays in use
  // until ue_ini_changed().
  EXPECT_FALSE(QFileInfo::exists(other_record));
  app.ue_ini_changed();
  app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_a", syntax);
  EXPECT_TRUE(QFileInfo::exists(other_record));
}

TEST_F(Carver, AToolThatDoesNotEndIsStoppedAfterTheLimitAndReported) {
  // The tool writes a part of its result, starts a child and waits for it.
  const QString tool = tools + "/hangs.sh", pids = root.filePath("pids");
  ASSERT_TRUE(QDir().mkpath(tools));
  // The script counts on the fixed order of arguments: $4 is the name after -dw and $6 the folder
  // after -o. It notes its own process id and that of the sleeping child.
  ASSERT_TRUE(writeFile(tool,
                        "#!/bin/sh\nout=$6\nprintf 'release' > \"${out}$4.srd\"\n"
                        "sleep 30 & echo $$ $! > " +
                            shellQuoted(pids).toUtf8() + "\nwait\n"));
  QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  settings(tool, out);
  nvo_app app(program);
  // Must stay well below the child's 30 seconds. 1500 ms appears as "1.5 s" in the message.
  app.inv_dw_carver_ifc->il_run_limit_ms = 1500;
  int waits = 0;
  QString syntax = "previous";
  // The run is handed to the caller's function, which has to call it; the count shows that this
  // happens once.
  EXPECT_EQ(app.inv_dw_carver_ifc->of_get_dw_source("/lib.pbl", "d_a", syntax,
                                                    [&waits](const std::function<void()>& run) {
                                                      ++waits;
                                                      run();
                                                    }),
            -1);
  EXPECT_EQ(waits, 1);  // the caller's wait ran the tool
  // The part already written, "release", is not passed on as a result.
  EXPECT_EQ(syntax, "");
  EXPECT_EQ(messageTexts(),
            std::vector<QString>{"DW_Carver.EXE was stopped: it had not ended after 1.5 s."});
  EXPECT_EQ(ui.messages[0].icon, platform::Icon::Exclamation);
  const QList<QByteArray> started = readFile(pids).trimmed().split(' ');
  ASSERT_EQ(started.size(), 2);
  // Both the script and its child must be gone; ending the script alone would leave the sleep
  // running.
  for (const QByteArray& pid : started)
    EXPECT_TRUE(testing_support::processEnded(pid.toLongLong())) << pid.data();
  EXPECT_TRUE(QDir(out).isEmpty());
}

TEST(RunAndWait, ModesAndMissingArguments) {
  n_runandwait runner;
  EXPECT_EQ(runner.of_run("/bin/true", {}, n_runandwait::windowstate::hidden), 1);
  // Only the hidden mode is carried out here; another mode or a missing argument gives no value at
  // all, which differs from the -1 of a program that could not be started.
  EXPECT_EQ(runner.of_run("/bin/true", {}, n_runandwait::windowstate::normal), std::nullopt);
  EXPECT_EQ(runner.of_run(QString(), {}, n_runandwait::windowstate::hidden), std::nullopt);
  EXPECT_EQ(runner.of_run("/bin/true", {}, std::optional<int>()), std::nullopt);
  // /bin/false ends with exit code 1, and the call still gives the same 1 as for /bin/true: it
  // means that the program ran to its end.
  EXPECT_EQ(runner.of_run("/bin/false", {}, n_runandwait::sw_hide), 1);  // exit code not read
  EXPECT_EQ(runner.of_run("/no/such/program", {}, n_runandwait::sw_hide), -1);
  EXPECT_EQ(runner.of_run("true", {}, n_runandwait::sw_hide), -1);  // never looked up
  // It waits: the file exists once the call has returned.
  QTemporaryDir dir;
  const QString marker = dir.filePath("done");
  // After -c and the script, "sh" fills $0, so the marker's path becomes $1.
  EXPECT_EQ(runner.of_run("/bin/sh", {"-c", "sleep 0.2; : > \"$1\"", "sh", marker},
                          n_runandwait::sw_hide),
            1);
  EXPECT_TRUE(QFileInfo::exists(marker));
  // A limit ends a run that outlasts it.
  EXPECT_EQ(runner.of_run("/bin/sleep", {"30"}, n_runandwait::windowstate::hidden, 200), -2);
  EXPECT_EQ(runner.of_run("/bin/true", {}, n_runandwait::windowstate::hidden, 5000), 1);
}

}  // namespace
