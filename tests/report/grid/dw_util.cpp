/*
 * Lists a grid's names by passing its report to the shared test helper.
 */
#include "tests/report/grid/dw_util.h"

namespace dw_test {

QStringList names(const report::grid::DataWindow& dw) {
  return testing_support::names(dw.report());
}

}  // namespace dw_test
