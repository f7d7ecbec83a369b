#pragma once
// The window layout units live in platform/ui, where the print preview uses
// them too.
#include "platform/ui/layout_units.h"
