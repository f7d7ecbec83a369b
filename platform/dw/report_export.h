#pragma once
// A report's rows as a file: tab-separated text or CSV of the data columns,
// an HTML table of the columns shown, or XML of the data columns. Rows are
// taken as shown (sorted, filtered ones left out).

#include <QString>

namespace platform::dw {

class Report;

enum class SaveAsType { Text, CSV, HTMLTable, XML };

// The file's text; `headers` puts the column names (HTML: the titles) first.
QString exportReport(const Report& report, SaveAsType type, bool headers);
// Writes it to `path` as UTF-8, replacing the file only when the whole text
// was written. 1, or -1.
int saveReport(const Report& report, const QString& path, SaveAsType type, bool headers);

}  // namespace platform::dw
