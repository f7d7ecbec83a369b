/*
 * Reads the names from the grid's report through the shared helper.
 */
#include "tests/platform/dw_util.h"

namespace dw_test {

QStringList names(const platform::dw::DataWindow& dw) {
  return testing_support::names(dw.report());
}

}  // namespace dw_test
