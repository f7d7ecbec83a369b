#pragma once
// A stand-in for the extraction tool, for the tests of View Source: a shell
// script that writes a source named after the DataWindow into the folder it
// is given ("release 6;" CR LF "datawindow(name=<dw>) // <library>"); for
// the DataWindow "d_hangs" it runs until it is stopped.

#include <QString>

namespace views_test {

// Writes the script into `folder` and makes it the tool of gnv_app, with
// `folder` as "TempDir"; false when the script could not be written.
bool installStandInCarver(const QString& folder);

}  // namespace views_test
