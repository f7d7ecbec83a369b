/*
 * Writes small sample files into a temporary folder and asks platform::isLauncherFile about each
 * one by its path. Every row pairs a file name and its leading bytes with the expected answer, so
 * names and contents are tried together. Rows are independent, and a wrong answer is reported with
 * the file's name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/desktop.h"

namespace {

TEST(Desktop, ProgramsScriptsAndLaunchersAreToldApartFromDocuments) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    // The ELF samples split their literal after \x7f because a hex escape swallows every hex digit
    // that follows, and E is one.
    QByteArray content;
    bool launcher;
  } cases[] = {
      {"w_main.srw", "$PBExportHeader$w_main.srw\r\nforward\r\n", false},
      {"notes.txt", "plain words\n", false},
      {"d_list.srd", "release 6;\r\ndatawindow(units=0)\r\n", false},
      {"picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0'), false},
      {"tool.exe", "MZ\x90" + QByteArray(61, '\0'), true},
      {"program.bin",
       QByteArray("\x7f"
                  "ELF\x02\x01\x01",
                  7) +
           QByteArray(57, '\0'),
       true},
      {"libx.so",
       QByteArray("\x7f"
                  "ELF\x02\x01\x01",
                  7) +
           QByteArray(57, '\0'),
       true},
      {"run.sh", "echo hello\n", true},
      {"readme", "#!/bin/sh\necho hello\n", true},      // a script by its content
      {"readme.txt", "#!/bin/sh\necho hello\n", true},  // whatever its name says
      {"start.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", true},
      {"setup.msi", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), true},
      {"app.jar", QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0'), true},
      {"script.py", "print('hello')\n", true},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    // Closed before the question, so that the bytes are flushed to disk.
    f.close();
    EXPECT_EQ(platform::isLauncherFile(path), c.launcher) << c.name;
  }
}

}  // namespace
