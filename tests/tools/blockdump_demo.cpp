// Shows the block dump window on a file, for looking at it and taking
// screenshots under Xvfb:
//
//   blockdump_demo FILE|fixture [OFFSET] [--autocolor]
//
// "fixture" writes a small library (a host file with a header, a free-space
// block, a node, data blocks and a trailer) to a temporary folder and starts
// at its first node; OFFSET (decimal, or hexadecimal with 0x) is the file
// offset of the block shown first, 0 by default. --autocolor ticks AutoColor
// before the first block is shown. The window stays until it is closed.

#include <QApplication>
#include <QPointer>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "tests/controls/blockdump_util.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  const bool autocolor = args.removeAll(QStringLiteral("--autocolor")) > 0;
  if (args.isEmpty()) {
    qWarning("usage: blockdump_demo FILE|fixture [OFFSET] [--autocolor]");
    return 2;
  }
  blockdump_test::LibraryFile fixture;
  std::string path = args[0].toStdString();
  uint32_t offset = 0;
  if (args[0] == QStringLiteral("fixture")) {
    blockdump_test::writeLibrary(fixture);
    path = fixture.path;
    offset = fixture.lib.root_node();
  }
  if (args.size() > 1) {
    bool ok = false;
    offset = args[1].toUInt(&ok, 0);
    if (!ok) {
      qWarning("OFFSET must be a number");
      return 2;
    }
  }
  auto reader = std::make_shared<unv_block_reader>();
  reader->uf_set_filename(path);
  QPointer<w_blockdump> window;
  w_blockdump* w = w_blockdump::open(window, nullptr);
  w->cbx_autocolor->setChecked(autocolor);
  w->wf_set_block_reader(reader);
  if (w->wf_read_block(static_cast<int32_t>(offset)) != 1)
    qWarning("no whole block at offset %u", offset);
  w->move(40, 40);
  return QApplication::exec();
}
