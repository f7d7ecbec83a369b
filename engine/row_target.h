#pragma once
// What a load hands its rows to: in the program a grid (grid_row_target,
// views/grid_rows.h), in tests and tools anything that keeps them. Rows are
// bound by position: element i becomes row i + 1, field k fills column k.

#include <memory>
#include <vector>

template <class Row>
class row_target {
 public:
  virtual ~row_target() = default;
  // Empties the target (the grid's Reset).
  virtual void reset() = 0;
  // Replaces the target's data with `rows`.
  virtual void set_rows(const std::vector<Row>& rows) = 0;
  // The same with rows the target may keep a share of instead of a copy, for
  // as long as it likes: the engine never changes rows it has shared (a later
  // load fills other memory while a share is held). Without an override, a
  // copy as set_rows() takes it.
  virtual void share_rows(std::shared_ptr<const std::vector<Row>> rows) { set_rows(*rows); }
};
