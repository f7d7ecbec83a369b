/*
 * Writes the rows of a report as text in one of several formats and puts that text, or a report
 * file, in place of a file. saveReport sends a report file straight to its own writer and passes
 * the other types through exportReport, which builds the whole text in memory first. Text, CSV and
 * XML go by the data columns of the definition, while HTML goes by the display columns and their
 * displayed texts.
 */
#include "report/report_export.h"

#include "report/report.h"
#include "report/report_file.h"

namespace report {

namespace {

QString csvField(const QString& v) {
  // Quotes are added just where the value would break the row apart: a"b becomes "a""b", while
  // plain text stays as it is.
  if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r')) return v;
  QString q = v;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString xmlEscape(QString v) {
  // The ampersand goes first; replaced later, it would also hit the entities made below and turn
  // &lt; into &amp;lt;.
  v.replace(u'&', QStringLiteral("&amp;"));
  v.replace(u'<', QStringLiteral("&lt;"));
  v.replace(u'>', QStringLiteral("&gt;"));
  v.replace(u'"', QStringLiteral("&quot;"));
  // Control characters other than tab and line breaks are not allowed in XML.
  QString out;
  out.reserve(v.size());
  for (QChar c : v)
    out += (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ? QChar(u' ') : c;
  return out;
}

QString xmlName(const QString& name) {
  QString n = name;
  for (QChar& c : n)
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') c = u'_';
  // An XML name may not begin with a digit, '-' or '.', nor be empty: "1st price" has become
  // "1st_price" above and ends as "_1st_price".
  if (n.isEmpty() || n[0].isDigit() || n[0] == u'-' || n[0] == u'.') n.prepend(u'_');
  return n;
}

}  // namespace

QString exportReport(const Report& report, SaveAsType type, bool headers) {
  const Definition& def = report.definition();
  const std::vector<DisplayColumn>& display = report.displayColumns();
  const long rows = report.RowCount();
  const int ncol = static_cast<int>(def.columns.size());
  QString out;
  switch (type) {
    case SaveAsType::Text:
    case SaveAsType::CSV: {
      const QChar sep = type == SaveAsType::Text ? QChar(u'\t') : QChar(u',');
      auto field = [&](const QString& v) { return type == SaveAsType::CSV ? csvField(v) : v; };
      if (headers) {
        QStringList h;
        for (const auto& c : def.columns) h << field(c.name);
        out += h.join(sep) + QStringLiteral("\r\n");
      }
      for (long r = 1; r <= rows; ++r) {
        QStringList line;
        // Rows and columns count from 1 in GetItemString, whereas displayText below takes a row
        // from 1 and a display column from 0.
        for (int c = 1; c <= ncol; ++c) line << field(report.GetItemString(r, c));
        out += line.join(sep) + QStringLiteral("\r\n");
      }
      break;
    }
    case SaveAsType::HTMLTable: {
      // The columns shown, in screen order. One without a title whose cells
      // are all empty carries nothing (the entry dump's closing `rightend`)
      // and is left out.
      auto title = [&](const DisplayColumn& dc) {
        // A negative `header` marks a display column without a title object.
        return dc.header >= 0 ? def.objects[static_cast<size_t>(dc.header)].text : QString();
      };
      std::vector<int> shown;
      for (size_t c = 0; c < display.size(); ++c) {
        bool keep = !title(display[c]).isEmpty();
        // The scan ends at the first cell with text, so just the untitled columns that are empty
        // throughout cost a pass over all rows.
        for (long r = 1; r <= rows && !keep; ++r)
          keep = !report.displayText(r, static_cast<int>(c)).isEmpty();
        if (keep) shown.push_back(static_cast<int>(c));
      }
      out += QStringLiteral("<table>\r\n");
      if (headers) {
        out += QStringLiteral("<tr>");
        for (int c : shown)
          out += QStringLiteral("<th>") + xmlEscape(title(display[static_cast<size_t>(c)])) +
                 QStringLiteral("</th>");
        out += QStringLiteral("</tr>\r\n");
      }
      for (long r = 1; r <= rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c : shown)
          out += QStringLiteral("<td>") + xmlEscape(report.displayText(r, c)) +
                 QStringLiteral("</td>");
        out += QStringLiteral("</tr>\r\n");
      }
      out += QStringLiteral("</table>\r\n");
      break;
    }
    case SaveAsType::PSReport:
      break;  // a file of its own (report_file.h), no text
    case SaveAsType::XML: {
      // The data object's name becomes the root element and, with "_row" added, the element of
      // each row.
      const QString root = xmlName(report.dataObject().isEmpty() ? QStringLiteral("datawindow")
                                                                 : report.dataObject());
      out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<%1>\r\n").arg(root);
      for (long r = 1; r <= rows; ++r) {
        out += QStringLiteral(" <%1_row>\r\n").arg(root);
        for (int c = 1; c <= ncol; ++c) {
          const QString tag = xmlName(def.columns[static_cast<size_t>(c - 1)].name);
          // Both values go in with one arg() call, which replaces the markers in a single pass.
          // With two chained calls, a tag text holding "%2" would be filled in as well.
          out +=
              QStringLiteral("  <%1>%2</%1>\r\n").arg(tag, xmlEscape(report.GetItemString(r, c)));
        }
        out += QStringLiteral(" </%1_row>\r\n").arg(root);
      }
      out += QStringLiteral("</%1>\r\n").arg(root);
      break;
    }
  }
  return out;
}

int saveReport(const Report& report, const QString& path, SaveAsType type, bool headers) {
  // Must branch off before exportReport, whose text for this type is empty and would replace the
  // file with nothing.
  if (type == SaveAsType::PSReport) return writeReportFile(report, path);
  return replaceFileContents(path, exportReport(report, type, headers).toUtf8());
}

}  // namespace report
