#pragma once
// The library export of a source entry: the source text of one entry of a
// library, found by its name without the source extension and its kind. It reads
// the library through the engine: the entry list, then the entry's data
// chain, of which the part after the entry's comment is the source. The
// libraries that the engine reads hold their sources as single-byte ANSI text
// (platform/text/ansi.h).
//
// Only the library is read, never written. Any thread may call it.

#include <QString>

#include "engine/unv_pbtypes.h"

namespace views {

// The source of the entry named `as_objectname` plus the source extension of
// `type` (an entry whose name differs only in case when there is no exact
// one) in the library `as_library`. The empty text when the library cannot be
// read, holds no such entry, or its data chain cannot be read whole.
QString libraryExport(const QString& as_library, const QString& as_objectname, libexporttype type);

}  // namespace views
