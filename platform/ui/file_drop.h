#pragma once
// Files dropped on a window from the desktop's file manager: our layer over
// Qt's drag and drop, in the three steps the program works with.
//
//   dragAcceptFiles(window, true)   the window takes file drops;
//   (a drop)                        the window's `dropfiles(quint32)` event
//                                   runs with the drop's handle, once Qt's
//                                   drop handler has returned;
//   dragQueryFileCount / dragQueryFile(handle, i)   the dropped names;
//   dragFinish(handle)              releases the handle.
//
// A drop carries the local files of the drag's URLs (file:), in the drag's
// order, folders alike; other URLs are no files and are left out, and a drag
// that carries no local file is refused. The window takes drops of files
// over its children too, also over a child that takes drops itself (a text
// field, the editor), which keeps taking drags of text.
// Names are taken whole, whatever their length. A handle names its files
// until it is released; a handle whose window has gone, or has no
// `dropfiles` event, is released by this layer.

#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

using DropHandle = uint32_t;

// Starts (true) or ends (false) the window's taking file drops.
void dragAcceptFiles(QWidget* window, bool accept);
// Whether the window takes file drops.
bool acceptsFiles(const QWidget* window);

// The number of files the drop names; 0 for a handle that is not (or no
// longer) open.
uint32_t dragQueryFileCount(DropHandle handle);
// The name of file `index` (0-based) of the drop; empty when there is none.
QString dragQueryFile(DropHandle handle, uint32_t index);
// Releases the handle; a handle that is not open is left alone.
void dragFinish(DropHandle handle);

}  // namespace platform
