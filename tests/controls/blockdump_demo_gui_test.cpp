// Not a test: with VENDRAK_BLOCKDUMP_DEMO set it opens the block dump window
// on a library for a look, and is skipped otherwise.
//   VENDRAK_BLOCKDUMP_DEMO=<library> or "fixture"
//   VENDRAK_BLOCKDUMP_OFFSET=<file offset>      (default: the first node)
//   VENDRAK_BLOCKDUMP_SECONDS=<seconds to stay open> (default 5)
//   QT_QPA_PLATFORM=xcb xvfb-run ... build/tests/controls/test_controls_blockdump_demo_gui
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "tests/controls/blockdump_util.h"

TEST(BlockDumpDemo, ShowsTheWindow) {
  const QString target = qEnvironmentVariable("VENDRAK_BLOCKDUMP_DEMO");
  if (target.isEmpty()) GTEST_SKIP() << "set VENDRAK_BLOCKDUMP_DEMO to look at the window";
  blockdump_test::LibraryFile file;
  std::string path = target.toStdString();
  uint32_t offset = 0;
  if (target == QStringLiteral("fixture")) {
    blockdump_test::writeLibrary(file);
    path = file.path;
    offset = file.lib.root_node();
  }
  bool ok = false;
  const uint32_t wanted = qEnvironmentVariable("VENDRAK_BLOCKDUMP_OFFSET").toUInt(&ok, 0);
  if (ok) offset = wanted;
  auto reader = std::make_shared<unv_block_reader>();
  reader->uf_set_filename(path);
  QPointer<w_blockdump> window;
  w_blockdump* w = w_blockdump::open(window, nullptr);
  w->cbx_autocolor->setChecked(true);
  w->wf_set_block_reader(reader);
  EXPECT_EQ(w->wf_read_block(static_cast<int32_t>(offset)), 1);
  w->move(40, 40);
  const int seconds = qEnvironmentVariableIntValue("VENDRAK_BLOCKDUMP_SECONDS");
  QTimer::singleShot((seconds > 0 ? seconds : 5) * 1000, qApp, &QApplication::quit);
  QApplication::exec();
  delete window.data();
}
