#pragma once
// The five grid definitions of the library views, as data. Every grid control
// of the views finds them by name once register_grid_definitions() has run:
// it runs when the program starts, and again, changing nothing, in
// udw_base's constructor.

#include "report/report_definition.h"

report::Definition dw_lib_dump_objects();
report::Definition dw_lib_xref_block();
report::Definition dddw_lib_xref_objectid();
report::Definition dw_lib_object_info();
report::Definition dw_filemon();

// Registers the five by name; repeated calls do nothing.
void register_grid_definitions();
