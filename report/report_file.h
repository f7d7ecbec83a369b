#pragma once
// Report files ("Powersoft Report (*.PSR)" in the dialogs): a report as it is
// shown, kept in a file of the program's own format, so that it opens again
// as it was: the definition (as its syntax), the rows in the order shown
// (filtered ones left out), the sort criteria, and the rows of every
// drop-down child with the child's definition. Where a report prints (its
// printer and print file) is never kept in a report file nor taken from one,
// and a file's copy count is held to 999. Report files of other programs are
// not read.
//
// The file: the 8 bytes "VKREPORT", then in Qt's data stream (version 6.0,
// big-endian) the format version (16 bits, 1), the syntax, the sort
// criteria, the rows, and the number of children followed by each child's
// column name, syntax and rows. Rows: their number, the number of columns and
// per column its type and length, whether it holds nulls (then a flag per
// row), and its values (texts as a length per row and the UTF-8 bytes).

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "report/report_definition.h"
#include "report/report_rowstore.h"

namespace report {

class Report;

// What a report file holds.
struct ReportFile {
  struct Child {
    QString column;  // the data column whose drop-down it is
    Definition definition;
    std::shared_ptr<RowStore> rows;
  };
  Definition definition;
  std::shared_ptr<RowStore> rows;
  QString sort;
  std::vector<Child> children;
};

// The first bytes of every report file.
inline constexpr char kReportFileMagic[] = "VKREPORT";

// Writes `bytes` as the whole of `path` through platform::os::openReplacement
// (never over a library or through a link onto one; the old file stays when
// the write fails). 1, or -1.
int replaceFileContents(const QString& path, const QByteArray& bytes);

// Writes `report` to `path` as replaceFileContents does. 1, or -1.
int writeReportFile(const Report& report, const QString& path);

// Reads and checks a whole report file; nothing, with `error` telling why,
// when it cannot be read or is not a report file of this program.
std::optional<ReportFile> readReportFile(const QString& path, QString* error);

}  // namespace report
