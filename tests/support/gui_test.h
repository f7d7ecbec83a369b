#pragma once
// Helpers for GUI tests.

#include "tests/support/fake_ui.h"

namespace testing_support {
// The FakeUi that gui_main installs for the whole run. Tests clear() it in
// their SetUp and script its answers.
FakeUi& globalUi();
}  // namespace testing_support
