#pragma once
// Sort criteria ("col A, col2 D") and sorting a row store by them.

#include <QString>
#include <functional>
#include <vector>

#include "platform/dw/dw_rowstore.h"

namespace platform::dw {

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

}  // namespace platform::dw
