#pragma once
// Sort and filter of a row store: sort criteria ("col A, col2 D") and the
// sort by them, and the rows a filter condition lets pass.

#include <QString>
#include <functional>
#include <vector>

#include "report/report_expression.h"
#include "report/report_rowstore.h"

namespace report {

struct SortKey {
  int column = 0;  // 0-based data column
  bool descending = false;
};

// Parses criteria: items separated by commas, each a column name (or #n) and
// an optional direction A or D (ascending when missing). An empty text gives
// no keys. False, with `error` set, for an unknown column or direction.
bool parseSortCriteria(const QString& text, const std::function<int(const QString&)>& resolve,
                       int column_count, std::vector<SortKey>& keys, QString* error);

// Sorts `order` (physical row numbers) stably by `keys`. Nulls come first
// when ascending; texts compare byte for byte.
void sortRows(const RowStore& store, const std::vector<SortKey>& keys,
              std::vector<uint32_t>& order);

// One flag per physical row: 1 where `condition` is true (a null condition
// is false), evaluated over the whole store.
std::vector<uint8_t> filterRows(const RowStore& store, const Expression& condition);

}  // namespace report
