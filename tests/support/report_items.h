#pragma once
// A small report definition and rows for the tests of the report engine and
// of the grid control, and report files crafted as an attacker would.

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <string>

#include "report/report.h"

namespace testing_support {

// "t_items": name char(20) "Name", size long "Size", kind char(4) "Kind",
// stamp datetime (hidden), offset ulong "Offset".
report::Definition itemsDefinition();
void registerItems();

struct Item {
  std::string name;
  int32_t size = 0;
  std::string kind;
  std::optional<report::DateTime> stamp;
  uint32_t offset = 0;
};
const report::RowBinder<Item>& itemBinder();

// The values of column "name" in the report's display order.
QStringList names(const report::Report& report);

// The bytes of a report file whose definition has `columns` columns of
// `type` (syntax: "long", "datetime", "char(10)" ...) and `print` as the
// datawindow's further attributes, and whose rows claim `rows` rows; the
// first column's head follows, then zeros up to `size` bytes. Without rows
// the file is whole (every column's head, no drop-down children).
QByteArray craftedReportFile(int columns, const QString& type, quint32 rows, qsizetype size,
                             const QString& print = {});

}  // namespace testing_support
