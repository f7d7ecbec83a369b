#include "tests/platform/named_event_probe_util.h"
