#pragma once
// A report's rows as a file: tab-separated text or CSV of the data columns,
// an HTML table of the columns shown, XML of the data columns, or a report
// file (report_file.h). Rows are taken as shown (sorted, filtered ones left
// out).

#include <QString>

namespace report {

class Report;

enum class SaveAsType { Text, CSV, HTMLTable, XML, PSReport };

// The file's text; `headers` puts the column names (HTML: the titles) first.
// A report file (PSReport) is no text: empty.
QString exportReport(const Report& report, SaveAsType type, bool headers);
// Writes it to `path` as UTF-8 (a report file as report_file.h writes it)
// through platform::os::openReplacement: never over a library or through a
// link onto one, and the old file stays unless the whole text was written.
// 1, or -1.
int saveReport(const Report& report, const QString& path, SaveAsType type, bool headers);

}  // namespace report
