/*
 * Checks how one entry's source is fetched from a library file as text. Each test builds a PBL in
 * a temporary folder, then asks views::libraryExport for an entry by name and kind and compares
 * the result. The kind selects the entry's extension, so entries that share a name stay apart. A
 * miss and an unreadable file both give an empty text.
 */
#include "views/library_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"

namespace {

class LibraryExport : public ::testing::Test {
 protected:
  QString write(const fixtures::LibraryBuilder& builder) {
    library_ = builder.write(path_.toStdString());
    return path_;
  }
  // Must stay ahead of path_, whose initializer calls it: members are initialized in declaration
  // order.
  QTemporaryDir dir_;
  QString path_ = dir_.filePath("app.pbl");
  fixtures::Library library_;
};

TEST_F(LibraryExport, TheSourceAfterTheCommentOfTheEntryOfThatNameAndKind) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "forward\r\nglobal type w_main from window\r\n", "main window");
  b.add_entry("w_main.win", "compiled");
  b.add_entry("w_main.sru", "a user object");
  // The length 12 is the ten characters of "release 6;" plus two bytes. In Windows-1252, 0x80 is
  // the euro sign; 0x81 has no character there and is expected as U+0081.
  b.add_entry("d_caf\xE9.srd", std::string("release 6;\x80\x81", 12));
  b.add_entry("W_BIG.SRW", std::string(1500, 'x') + "end");  // a chain of three blocks
  const QString path = write(b);
  using enum libexporttype;
  EXPECT_EQ(views::libraryExport(path, "w_main", exportwindow),
            "forward\r\nglobal type w_main from window\r\n");
  EXPECT_EQ(views::libraryExport(path, "w_main", exportuserobject), "a user object");
  EXPECT_EQ(views::libraryExport(path, QString::fromUtf8("d_caf\u00E9"), exportdatawindow),
            QString::fromUtf8("release 6;\u20AC\u0081"));
  // An entry whose name differs in case only, when there is no exact one.
  EXPECT_EQ(views::libraryExport(path, "w_big", exportwindow), QString(1500, 'x') + "end");
  EXPECT_EQ(views::libraryExport(path, "w_main", exportmenu), "");
  EXPECT_EQ(views::libraryExport(path, "w_mai", exportwindow), "");
}

TEST_F(LibraryExport, TheExactNameComesFirst) {
  fixtures::LibraryBuilder b;
  // Stored first on purpose: a search that took the first match regardless of case would return
  // "upper" for "w_main".
  b.add_entry("W_MAIN.SRW", "upper");
  b.add_entry("w_main.srw", "lower");
  const QString path = write(b);
  EXPECT_EQ(views::libraryExport(path, "w_main", libexporttype::exportwindow), "lower");
  EXPECT_EQ(views::libraryExport(path, "W_MAIN", libexporttype::exportwindow), "upper");
}

TEST_F(LibraryExport, WhatCannotBeReadGivesTheEmptyText) {
  EXPECT_EQ(
      views::libraryExport(dir_.filePath("missing.pbl"), "w_main", libexporttype::exportwindow),
      "");
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", std::string(1200, 's'));
  fixtures::Library lib = b.build();
  // The chain comes back to its first block.
  fixtures::set_next_block(lib.bytes, lib.entries[0].blocks[1], lib.entries[0].blocks[0]);
  lib.write(path_.toStdString());
  EXPECT_EQ(views::libraryExport(path_, "w_main", libexporttype::exportwindow), "");
}

}  // namespace
