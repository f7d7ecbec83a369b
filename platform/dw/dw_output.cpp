// Save-as and printing.
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

#include "platform/dw/datawindow.h"
#include "platform/dw/dw_view.h"
#include "platform/ui/ui.h"

namespace platform::dw {

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b,c becomes "a""b,c", while abc stays as it is.
QString csvField(const QString& v) {
  if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r')) return v;
  QString q = v;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString xmlEscape(QString v) {
  // The ampersand has to go first: replaced later, it would also hit the entities just written and
  // turn &lt; into &amp;lt;.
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

// Turns a name into a usable element name: characters other than letters, digits, '_', '-' and '.'
// become '_', and a '_' is put in front where the result is empty or starts with a digit, '-' or
// '.'. So "2nd col" gives "_2nd_col".
QString xmlName(const QString& name) {
  QString n = name;
  for (QChar& c : n)
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') c = u'_';
  if (n.isEmpty() || n[0].isDigit() || n[0] == u'-' || n[0] == u'.') n.prepend(u'_');
  return n;
}

}  // namespace

QString DataWindow::saveAsFilter() {
  // Descriptions and patterns alternate, separated by commas; several patterns of one entry are
  // separated by semicolons, so that they do not count as further entries.
  return QStringLiteral(
      "Text with headers (*.txt),*.txt,CSV (*.csv),*.csv,HTML Table (*.htm;*.html),*.htm;*.html,"
      "XML (*.xml),*.xml");
}

// Builds the whole export in memory. Text, CSV and XML go through the data columns of the
// definition with GetItemString, whereas HTML goes through the display columns with displayText,
// so its cells read as on screen. `headers` has no effect on XML, where the column names are the
// tags anyway.
QString DataWindow::exportText(SaveAsType type, bool headers) const {
  const long rows = RowCount();
  const int ncol = static_cast<int>(def_.columns.size());
  QString out;
  switch (type) {
    case SaveAsType::Text:
    case SaveAsType::CSV: {
      const QChar sep = type == SaveAsType::Text ? QChar(u'\t') : QChar(u',');
      auto field = [&](const QString& v) { return type == SaveAsType::CSV ? csvField(v) : v; };
      if (headers) {
        QStringList h;
        for (const auto& c : def_.columns) h << field(c.name);
        out += h.join(sep) + QStringLiteral("\r\n");
      }
      for (long r = 1; r <= rows; ++r) {
        QStringList line;
        // Rows and data columns are both 1-based for GetItemString, unlike the display columns
        // below, which count from 0.
        for (int c = 1; c <= ncol; ++c) line << field(GetItemString(r, c));
        out += line.join(sep) + QStringLiteral("\r\n");
      }
      break;
    }
    case SaveAsType::HTMLTable: {
      // The columns shown, in screen order. One without a title whose cells
      // are all empty carries nothing (the entry dump's closing `rightend`)
      // and is left out.
      auto title = [&](const DisplayColumn& dc) {
        return dc.header >= 0 ? def_.objects[static_cast<size_t>(dc.header)].text : QString();
      };
      std::vector<int> shown;
      for (size_t c = 0; c < display_.size(); ++c) {
        bool keep = !title(display_[c]).isEmpty();
        // The scan of a column without a title stops at its first cell with text; a titled column
        // is kept without looking at its cells.
        for (long r = 1; r <= rows && !keep; ++r)
          keep = !displayText(r, static_cast<int>(c)).isEmpty();
        if (keep) shown.push_back(static_cast<int>(c));
      }
      out += QStringLiteral("<table>\r\n");
      if (headers) {
        out += QStringLiteral("<tr>");
        for (int c : shown)
          out += QStringLiteral("<th>") + xmlEscape(title(display_[static_cast<size_t>(c)])) +
                 QStringLiteral("</th>");
        out += QStringLiteral("</tr>\r\n");
      }
      for (long r = 1; r <= rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c : shown)
          out += QStringLiteral("<td>") + xmlEscape(displayText(r, c)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\r\n");
      }
      out += QStringLiteral("</table>\r\n");
      break;
    }
    case SaveAsType::XML: {
      const QString root =
          xmlName(dataobject_.isEmpty() ? QStringLiteral("datawindow") : dataobject_);
      out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<%1>\r\n").arg(root);
      for (long r = 1; r <= rows; ++r) {
        out += QStringLiteral(" <%1_row>\r\n").arg(root);
        for (int c = 1; c <= ncol; ++c) {
          // GetItemString numbers this column c, but it sits at c - 1 in the definition's vector.
          const QString tag = xmlName(def_.columns[static_cast<size_t>(c - 1)].name);
          out += QStringLiteral("  <%1>%2</%1>\r\n").arg(tag, xmlEscape(GetItemString(r, c)));
        }
        out += QStringLiteral(" </%1_row>\r\n").arg(root);
      }
      out += QStringLiteral("</%1>\r\n").arg(root);
      break;
    }
  }
  return out;
}

// Returns 1 when the file is written, otherwise -1. QSaveFile writes to a temporary file and puts
// it in place only in commit(), so a failure on the way leaves an existing file at `path` as it
// was.
int DataWindow::SaveAs(const QString& path, SaveAsType type, bool headers) {
  if (path.isEmpty()) return -1;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return -1;
  const QByteArray bytes = exportText(type, headers).toUtf8();
  // A short write counts as a failure too, for example on a full disk.
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return -1;
  }
  return f.commit() ? 1 : -1;
}

// Asks for a name until it gets one that may be written, then picks the format by the suffix and
// hands over to the other SaveAs, always with headers. Returns -1 when the user gives up,
// otherwise that call's result.
int DataWindow::SaveAs() {
  Ui& ui = Ui::current();
  QString pathname,
      filename = dataobject_.isEmpty() ? QString() : dataobject_ + QStringLiteral(".txt");
  while (true) {
    if (ui.getFileSaveName(QStringLiteral("Save As"), pathname, filename, QStringLiteral("txt"),
                           saveAsFilter()) != 1)
      return -1;
    const QString suffix = QFileInfo(pathname).suffix().toLower();
    // A grid is never saved over a library file.
    if (suffix == u"pbl" || suffix == u"pbd" || suffix == u"exe" || suffix == u"dll") {
      ui.messageBox(QStringLiteral("Save As"), QStringLiteral("This File Suffix is not allowed"),
                    Icon::StopSign);
      continue;
    }
    if (QFileInfo::exists(pathname)) {
      const int answer =
          ui.messageBox(QStringLiteral("Save As"),
                        pathname + QStringLiteral(" already exists.\nDo you want to replace it?"),
                        Icon::Question, Buttons::YesNoCancel, 2);
      // Answer 2 goes back to the file dialog, 1 goes on to write, and anything else abandons the
      // save.
      if (answer == 2) continue;
      if (answer != 1) return -1;
    }
    break;
  }
  const QString suffix = QFileInfo(pathname).suffix().toLower();
  // A suffix not listed below, or none at all, is written as tab-separated text.
  SaveAsType type = SaveAsType::Text;
  if (suffix == u"csv")
    type = SaveAsType::CSV;
  else if (suffix == u"htm" || suffix == u"html")
    type = SaveAsType::HTMLTable;
  else if (suffix == u"xml")
    type = SaveAsType::XML;
  const int rc = SaveAs(pathname, type, true);
  if (rc != 1)
    ui.messageBox(QStringLiteral("Save As"), QStringLiteral("Cannot write ") + pathname,
                  Icon::StopSign);
  return rc;
}

// ----------------------------------------------------------------- printing

void DataWindow::renderPage(QPainter& p, const QRectF& target, long page) const {
  // Layout units to the target: the page's width in units maps to target's width.
  const PrintSettings& ps = def_.print;
  // The right edge of the furthest data object sets the page width; the titles are not measured.
  int right = 0;
  for (const auto& dc : display_) {
    const Object& o = def_.objects[static_cast<size_t>(dc.object)];
    right = std::max(right, o.x + o.width);
  }
  // At least 1, because the scale divides by it. With a right edge of 2000, margins of 100 each
  // and a target 1100 wide, s is 1100 / 2200 = 0.5.
  const double page_w_units = std::max(right + ps.margin_left + ps.margin_right, 1);
  const double s = target.width() / page_w_units;
  p.save();
  p.translate(target.topLeft());
  p.scale(s, s);
  // After the scaling, so the margins are given in layout units; the translation to the target
  // before it is in device units.
  p.translate(ps.margin_left, ps.margin_top);
  // A point is 1/72 inch, hence 384 / 72 layout units: a 12-point font is 64 units high and then
  // shrinks with the painter's scale.
  auto font = [](const Font& f) { return toQFont(f, 384.0 / 72.0); };  // 384 units to the inch
  auto align = [](Align a) {
    return a == Align::Right    ? Qt::AlignRight
           : a == Align::Center ? Qt::AlignHCenter
                                : Qt::AlignLeft;
  };
  for (const auto& dc : display_) {
    if (dc.header < 0) continue;
    const Object& h = def_.objects[static_cast<size_t>(dc.header)];
    p.setFont(font(h.font));
    p.setPen(Qt::black);
    p.drawText(QRectF(h.x, h.y, h.width, h.height),
               static_cast<int>(align(h.alignment) | Qt::AlignVCenter), h.text);
  }
  const long rpp = rowsPerPage();
  // Pages and rows count from 1: with 40 rows to the page, page 3 has rows 81 to 120, cut off at
  // the last row of the report.
  const long first = (page - 1) * rpp + 1, last = std::min(RowCount(), page * rpp);
  // Rows start below the header band and move down by the detail height; each object's own y is
  // added within its row.
  double y = def_.header_height;
  for (long r = first; r <= last; ++r, y += def_.detail_height) {
    for (size_t c = 0; c < display_.size(); ++c) {
      const Object& o = def_.objects[static_cast<size_t>(display_[c].object)];
      p.setFont(font(o.font));
      p.drawText(QRectF(o.x, y + o.y, o.width, o.height),
                 static_cast<int>(align(o.alignment) | Qt::AlignVCenter),
                 displayText(r, static_cast<int>(c)));
    }
  }
  p.restore();
}

// The pages to print in the order the range names them, repeats included: "2,1-2" gives 2, 1, 2.
// An empty range means every page.
std::vector<long> DataWindow::printPages() const {
  const PrintSettings& ps = def_.print;
  const long count = PageCount();
  std::vector<long> pages;
  const QString range = ps.page_range.trimmed();
  if (range.isEmpty()) {
    for (long p = 1; p <= count; ++p) pages.push_back(p);
  } else {
    for (const QString& item : range.split(u',', Qt::SkipEmptyParts)) {
      const QStringList ends = item.split(u'-');
      bool ok1 = false, ok2 = true;
      const long from = ends[0].trimmed().toLong(&ok1);
      const long to = ends.size() > 1 ? ends[1].trimmed().toLong(&ok2) : from;
      // An item that is not a number or a pair of numbers is passed over, such as "5-" or "1-2-3",
      // and the others still count.
      if (!ok1 || !ok2 || ends.size() > 2) continue;
      // Clipped to the pages there are: of 4 pages, "3-9" gives 3 and 4, and "7" gives none.
      for (long p = std::max(1L, from); p <= std::min(to, count); ++p) pages.push_back(p);
    }
  }
  if (ps.page_range_include != 0) {
    // Works on page numbers, not on places in the list: the range "2-5" with 1 leaves 2 and 4.
    const long keep = ps.page_range_include == 1 ? 0 : 1;  // 1: even pages, 2: odd pages
    pages.erase(
        std::remove_if(pages.begin(), pages.end(), [keep](long p) { return p % 2 != keep; }),
        pages.end());
  }
  return pages;
}

// Returns 1 on success and -1 on failure, also when the range leaves no page; that is checked
// before the painter starts, so no empty document is begun.
int DataWindow::Print(QPagedPaintDevice& device) const {
  const std::vector<long> pages = printPages();
  if (pages.empty()) return -1;
  const int copies = std::max(1, def_.print.copies);
  std::vector<long> sequence;
  // Pages 1 and 2 in two copies come out as 1, 2, 1, 2 when collated, otherwise as 1, 1, 2, 2.
  if (def_.print.collate) {
    for (int c = 0; c < copies; ++c) sequence.insert(sequence.end(), pages.begin(), pages.end());
  } else {
    for (long p : pages) sequence.insert(sequence.end(), static_cast<size_t>(copies), p);
  }
  QPainter painter;
  if (!painter.begin(&device)) return -1;
  const QRectF target(QPointF(0, 0), QSizeF(device.width(), device.height()));
  for (size_t i = 0; i < sequence.size(); ++i) {
    // The painter already stands on a first page after begin(), so a new one is asked for only
    // from the second on; otherwise the output would open with a blank sheet.
    if (i > 0 && !device.newPage()) return -1;
    renderPage(painter, target, sequence[i]);
  }
  return painter.end() ? 1 : -1;
}

}  // namespace platform::dw
