#pragma once
// view_probe: drives the real grid commands of the library views offscreen and
// prints or writes what they give, so that they can be checked on any library.
//
//   view_probe export FILE ENTRY OUT   what Export Object writes for ENTRY
//   view_probe source FILE ENTRY       what View Source puts into the editor
//   view_probe filemon LOG             the file-monitor grid after the mapping
//   view_probe objectinfo FILE         the version-control sheet's rows
//   view_probe edit FILE OUT           FILE opened in the editor, saved as OUT
//   view_probe report FILE [--print]   FILE opened in the print preview
//
// Every dialog is answered by the scripted Ui below: message boxes are
// printed to stderr and answered with their first button.

#include <QStringList>

#include "tests/support/fake_ui.h"

namespace view_probe {

// The Ui the commands run under (installed by main()).
testing_support::FakeUi& ui();

// One command: its arguments after the command word; the exit code.
int run_export(const QStringList& args);
int run_source(const QStringList& args);
int run_filemon(const QStringList& args);
int run_objectinfo(const QStringList& args);
int run_edit(const QStringList& args);
int run_report(const QStringList& args);

}  // namespace view_probe
