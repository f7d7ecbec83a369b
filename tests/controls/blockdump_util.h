#pragma once
// A small library file for the block dump tests: a host file with a header,
// a free-space block, a node, data blocks and a trailer, written to a
// temporary folder.

#include <QScrollBar>
#include <QTemporaryDir>
#include <string>

#include "tests/fixtures/library_builder.h"

namespace blockdump_test {

struct LibraryFile {
  QTemporaryDir dir;
  std::string path;
  fixtures::Library lib;
};

// Three entries with comments, behind 1,024 bytes of host code, with a trailer.
void writeLibrary(LibraryFile& file, uint32_t host_prefix = 1024);

// Presses and releases the left mouse button on one of the arrow buttons of
// a horizontal scroll bar, with the given modifier keys held.
void clickArrow(QScrollBar* bar, bool right, Qt::KeyboardModifiers mods = Qt::NoModifier);

}  // namespace blockdump_test
