/*
 * Writes small sample files into a temporary folder and checks which of them
 * platform::isDocumentFile accepts. Each row pairs a name with its content, so the table covers
 * pairs that agree, pairs that contradict each other, and a file with nothing in it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/desktop.h"

namespace {

TEST(Desktop, OnlyDocumentsToLookAtAreHandedToTheDesktop) {
  QTemporaryDir dir;
  // The literal is split after \x7f because a hex escape swallows each hex digit that follows, and
  // the E of ELF is one. The 7 given bytes and 57 zeros make 64.
  const QByteArray elf = QByteArray(
                             "\x7f"
                             "ELF\x02\x01\x01",
                             7) +
                         QByteArray(57, '\0');
  // Neither half of a row decides alone: notes2.txt has a document's name but program bytes, and
  // clean.bat is plain text under a script's name; both are refused. A QByteArray made from a bare
  // literal ends at its first zero byte, which is why the png and jpg contents carry explicit
  // lengths.
  const struct {
    const char* name;
    QByteArray content;
    bool document;
  } cases[] = {
      {"notes.txt", "plain words\n", true},
      {"table.csv", "a,b\n1,2\n", true},
      {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(17, '\0'), true},
      {"photo.jpg", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11), true},
      {"icon.gif", "GIF89a\x01\0\x01\0\0\0\0", true},
      {"report.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", true},
      {"letter.rtf", "{\\rtf1\\ansi hello}", true},
      {"page.html", "<html><body>hello</body></html>\n", true},
      {"data.xml", "<?xml version=\"1.0\"?><a/>\n", true},
      {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n", true},
      // Text under a name the desktop knows no type for: it may be anything
      // (a batch file, say), so it is not handed over.
      {"w_main.srw", "$PBExportHeader$w_main.srw\r\nforward\r\n", false},
      {"d_list.srd", "release 6;\r\ndatawindow(units=0)\r\n", false},
      {"readme", "plain words\n", false},
      {"empty.txt", "", false},
      // Programs, scripts, launchers, installers, whatever their name says.
      {"tool.exe", "MZ\x90" + QByteArray(61, '\0'), false},
      {"program.bin", elf, false},
      {"libx.so", elf, false},
      {"notes2.txt", elf, false},
      {"run.sh", "echo hello\n", false},
      {"readme.txt", "#!/bin/sh\necho hello\n", false},
      {"start.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", false},
      {"setup.msi", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), false},
      {"app.jar", QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0'), false},
      {"script.py", "print('hello')\n", false},
      {"code.js", "alert(1)\n", false},
      {"app.jnlp",
       "<?xml version=\"1.0\"?>\n<jnlp spec=\"1.0\"><application-desc main-class=\"x\"/></jnlp>\n",
       false},
      {"app.flatpakref", "[Flatpak Ref]\nName=org.example.App\nUrl=https://example.org/repo\n",
       false},
      {"package.deb", "!<arch>\ndebian-binary   0           0     0     100644  4         `\n2.0\n",
       false},
      {"settings.reg", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\x]\r\n", false},
      {"hello.vbs", "MsgBox \"hello\"\r\n", false},
      {"clean.bat", "@echo off\r\ndel *.*\r\n", false},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    // QFile buffers writes, so the file must be closed before it is judged by path. Otherwise it
    // could still look empty, and the rows expecting false would pass for the wrong reason.
    f.close();
    EXPECT_EQ(platform::isDocumentFile(path), c.document) << c.name;
  }
}

}  // namespace
