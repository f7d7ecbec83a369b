/*
 * Holds a report's definition and the row store it shows, with the state between them: current
 * row, sort keys, filter text and page. A new definition goes through load(), which ends sharing,
 * rebuilds what is derived from the definition and attaches a store. Reading a value turns a shown
 * row, counted from 1, into a physical row of the store. Sort() and Filter() change the store's
 * order and pass flags rather than its values. Reports that share rows hold the same store, so
 * such a change reaches all of them through its signals.
 */
#include "report/report.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>

#include "report/report_expression.h"
#include "report/report_import.h"
#include "report/report_properties.h"
#include "report/report_syntax.h"

namespace report {

namespace {
// Takes the time zone mark out of a time format: "HH:mm:ss t" becomes "HH:mm:ss".
QString stripZone(QString f) {
  f.remove(QLatin1Char('t'));
  return f.trimmed();
}
}  // namespace

Report::Report(QObject* parent) : QObject(parent) {
  // A store without columns, so that store_ is never null: the other methods use it without a
  // check.
  own_store_ = std::make_shared<RowStore>(std::vector<std::pair<ColType, int>>{});
  attachStore(own_store_);
  const QLocale loc = QLocale::system();
  date_format_ = loc.dateFormat(QLocale::ShortFormat);
  time_format_ = stripZone(loc.timeFormat(QLocale::LongFormat));
}

Report::~Report() {
  // The store may live on in another report, and its connections run lambdas that use this object,
  // so they are cut before the members go.
  for (auto& c : store_connections_) disconnect(c);
  // Secondaries keep the rows they were shown.
  for (auto& s : secondaries_)
    if (s) s->primary_of_ = nullptr;
  if (primary_of_) {
    auto& s = primary_of_->secondaries_;
    s.erase(std::remove(s.begin(), s.end(), QPointer<Report>(this)), s.end());
  }
}

// ------------------------------------------------------------- definition

int Report::setDataObject(const QString& name) {
  if (name.isEmpty()) {
    load(Definition(), name, nullptr);  // no definition: no columns, no rows
    return 1;
  }
  if (name.endsWith(QLatin1String(".psr"), Qt::CaseInsensitive)) {
    auto contents = readReportFile(name, nullptr);
    // A file that can't be read, like an unknown name below, returns before load(), so the report
    // keeps its present definition and rows.
    if (!contents) return -1;
    setContents(std::move(*contents), name);
    return 1;
  }
  auto def = findDefinition(name);
  if (!def) return -1;
  load(std::move(*def), name, nullptr);
  return 1;
}

int Report::Create(const QString& syntax, QString* error) {
  auto def = parseDefinitionSyntax(syntax, error);
  if (!def) return -1;
  // A definition made from syntax has no name, so dataobject_ becomes empty.
  load(std::move(*def), QString(), nullptr);
  return 1;
}

void Report::setContents(ReportFile contents, const QString& name) {
  contents.definition.print.preview = true;
  // Where the report prints stays as the user set it.
  takePropertiesNotInReportFiles(contents.definition, def_);
  load(std::move(contents.definition), name, std::move(contents.rows), &contents.children);
  // Only the criteria are taken over here. Sort() isn't called, so the rows keep the order they
  // came in.
  if (!contents.sort.isEmpty()) SetSort(contents.sort);
  current_row_ = RowCount() > 0 ? 1 : 0;
}

int Report::setDefinition(Definition def, std::shared_ptr<RowStore> rows) {
  if (rows) {
    const auto types = def.columnTypes();
    // Rows are accepted only if they match the columns in number and, one by one, in type. This is
    // checked before anything changes, so a refusal leaves the report as it was.
    if (rows->columnCount() != static_cast<int>(types.size())) return -1;
    for (size_t i = 0; i < types.size(); ++i)
      if (rows->column(static_cast<int>(i)).type != types[i].first) return -1;
  }
  // Copied first, because def is moved from in the call below and its name could be gone by the
  // time it is read.
  const QString name = def.name;
  load(std::move(def), name, std::move(rows));
  return 1;
}

void Report::load(Definition def, const QString& name, std::shared_ptr<RowStore> rows,
                  std::vector<ReportFile::Child>* children) {
  // Has to come before the new definition: secondaries must not stay on rows that are about to be
  // replaced, and a report that is itself a secondary must leave its primary.
  ShareDataOff();
  dataobject_ = name;
  def_ = std::move(def);
  // 0 stands for no page chosen; currentPageFirstRow() then works it out from the first row shown.
  page_first_row_ = 0;
  createChildren(children);
  sort_keys_.clear();
  sort_text_.clear();
  filter_text_.clear();
  // Expressions name columns, which are resolved against def_, so this needs the new definition in
  // place.
  compileComputes();
  rebuildDisplay();
  own_store_ = std::make_shared<RowStore>(def_.columnTypes());
  // attachStore() and not setStore(), so storeReplaced() isn't sent for these rows; the
  // layoutChanged() below covers columns and rows together.
  attachStore(rows ? std::move(rows) : own_store_);
  emit layoutChanged(LayoutChange::Columns);
}

void Report::createChildren(std::vector<ReportFile::Child>* given) {
  // children_ and child_column_ run in parallel and hold only columns whose list was found. With
  // lists on columns 1 and 4, child_column_ is {1, 4}, so a child's position is not its column;
  // childFor() translates.
  children_.clear();
  child_column_.clear();
  for (size_t c = 0; c < def_.columns.size(); ++c) {
    const ColumnDef& col = def_.columns[c];
    if (col.dddw_name.isEmpty()) continue;
    // A child that comes with the definition (a report file's), else the
    // registry's.
    ReportFile::Child* with = nullptr;
    if (given)
      for (ReportFile::Child& g : *given)
        if (g.column.compare(col.name, Qt::CaseInsensitive) == 0) with = &g;
    // The definition and the rows are moved out of the given child, which is of no further use to
    // the caller.
    auto child_def = with ? std::optional<Definition>(std::move(with->definition))
                          : findDefinition(col.dddw_name);
    if (!child_def) continue;
    auto child = std::make_unique<DataWindowChild>(std::move(*child_def));
    if (with) child->takeRows(std::move(with->rows));
    // What the column shows follows the list's rows.
    connect(child.get(), &DataWindowChild::rowsChanged, this, &Report::valuesChanged);
    children_.push_back(std::move(child));
    child_column_.push_back(static_cast<int>(c));
  }
}

void Report::compileComputes() {
  computes_.clear();
  // One slot for each object, so that an object's index is also its expression's. Slots of other
  // objects stay null, and formatValue() shows a null slot as empty text.
  computes_.resize(def_.objects.size());
  for (size_t i = 0; i < def_.objects.size(); ++i) {
    const Object& o = def_.objects[i];
    if (o.type == ObjType::Compute) computes_[i] = compile(o.expression, nullptr);
  }
}

// Collects the visible columns and computes of the detail band from left to right, and tells
// whether their names or their order differ from the last time.
bool Report::rebuildDisplay() {
  display_.clear();
  for (size_t i = 0; i < def_.objects.size(); ++i) {
    const Object& o = def_.objects[i];
    if (o.band != Band::Detail || !o.visible) continue;
    if (o.type != ObjType::Column && o.type != ObjType::Compute) continue;
    DisplayColumn dc;
    dc.object = static_cast<int>(i);
    // Object columns count from 1, data columns from 0; -1 marks a compute, which has no data
    // column.
    dc.data_column = o.type == ObjType::Column ? o.column - 1 : -1;
    dc.header = def_.titleIndex(o.name);
    display_.push_back(dc);
  }
  // Stable, so objects at the same x keep the order of the definition.
  std::stable_sort(display_.begin(), display_.end(),
                   [this](const DisplayColumn& a, const DisplayColumn& b) {
                     return def_.objects[static_cast<size_t>(a.object)].x <
                            def_.objects[static_cast<size_t>(b.object)].x;
                   });
  std::vector<QString> names;
  for (const DisplayColumn& dc : display_)
    names.push_back(def_.objects[static_cast<size_t>(dc.object)].name);
  // After the swap names holds the former list and display_names_ the new one. Moving "b" in front
  // of "a" turns a, b into b, a and returns true.
  std::swap(names, display_names_);
  return names != display_names_;
}

// Sets the width of an object and its partner, and shifts what lies to the right by the
// difference. A column at x 100 going from width 50 to 80 moves an object at 160 to 190 and a line
// end at 150 to 180, while a line end at 149 stays.
void Report::setColumnWidth(int object, int units) {
  if (object < 0 || static_cast<size_t>(object) >= def_.objects.size()) return;
  const Object& o = def_.objects[static_cast<size_t>(object)];
  // A line has two end points and no width to set.
  if (o.type == ObjType::Line) return;
  const ObjectProperty* width = findObjectProperty(u"width", o.type);
  units = std::clamp(units, width->bounds.min, width->bounds.max);
  // The cell's title, or the cell of a title (its name without the "_t").
  int partner = def_.titleIndex(o.name);
  if (partner < 0 && o.name.endsWith(QLatin1String("_t"), Qt::CaseInsensitive)) {
    partner = def_.objectIndex(QStringView(o.name).chopped(2));
    if (partner >= 0 && def_.objects[static_cast<size_t>(partner)].type == ObjType::Line)
      partner = -1;
  }
  // Positions are whole numbers of 32 bits: one moved beyond them stays at
  // the end.
  const int64_t delta = int64_t{units} - o.width;
  auto moved = [delta](int& position) {
    position = static_cast<int>(std::clamp<int64_t>(position + delta, INT_MIN, INT_MAX));
  };
  // The old left and right edges decide what moves, so they are taken before the loop and the
  // object's own width is written only after it.
  const int x0 = o.x;
  const int64_t right = int64_t{o.x} + o.width;  // lines within the column stay where they are
  // A partner of another width counts as a change even when the object itself already has the
  // width asked for.
  bool changed = delta != 0;
  for (size_t i = 0; i < def_.objects.size(); ++i) {
    Object& other = def_.objects[i];
    if (static_cast<int>(i) == object) continue;
    if (static_cast<int>(i) == partner) {
      changed = changed || other.width != units;
      other.width = units;
    } else if (other.type == ObjType::Line) {
      if (other.x1 >= right) moved(other.x1);
      if (other.x2 >= right) moved(other.x2);
    } else if (other.x > x0) {
      moved(other.x);
    }
  }
  def_.objects[static_cast<size_t>(object)].width = units;
  // While modifying_ is above 0 the change is made but not announced here.
  if (changed && modifying_ == 0) emit layoutChanged(LayoutChange::Paint);
}

// Compares the number and the types of the columns in order. Names don't matter, so reports that
// name their columns differently can share rows.
bool Report::fitsColumns(const Definition& other) const {
  if (other.columns.size() != def_.columns.size()) return false;
  for (size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].type != other.columns[i].type) return false;
  return true;
}

// ------------------------------------------------------------------- store

void Report::attachStore(std::shared_ptr<RowStore> store) {
  // Signals of the former store must stop, since another report may still be changing it.
  for (auto& c : store_connections_) disconnect(c);
  store_connections_.clear();
  store_ = std::move(store);
  RowStore* s = store_.get();
  auto refresh = [this] {
    // Keeps the current row within the rows shown. On row 8 of 10, a filter that leaves 5 moves it
    // to 5 and one that leaves none to 0; when rows come back it becomes 1.
    if (current_row_ > RowCount()) current_row_ = RowCount();
    if (current_row_ == 0 && RowCount() > 0) current_row_ = 1;
    emit rowsChanged();
  };
  store_connections_.push_back(connect(s, &RowStore::dataReset, this, refresh));
  store_connections_.push_back(connect(s, &RowStore::orderChanged, this, refresh));
  store_connections_.push_back(connect(s, &RowStore::rowsAppended, this, refresh));
  // A changed cell leaves the number and order of rows alone, so only the values are announced.
  store_connections_.push_back(
      connect(s, &RowStore::cellChanged, this, [this](uint32_t, int) { emit valuesChanged(); }));
  // Attaching starts at the first row and sends nothing; telling the views is left to the caller.
  current_row_ = RowCount() > 0 ? 1 : 0;
}

void Report::setStore(std::shared_ptr<RowStore> store) {
  attachStore(std::move(store));
  emit storeReplaced();
}

long Report::Reset() {
  store_->reset();
  current_row_ = 0;
  return 1;
}

// Gives a data column counted from 0, or -1. "#3" means the third column, index 2; "#0", a number
// past the last column or a "#" without a number gives -1.
int Report::resolveColumn(const QString& name) const {
  const QString n = name.trimmed();
  if (n.startsWith(u'#')) {
    bool ok = false;
    const int c = n.mid(1).toInt(&ok) - 1;
    return ok && c >= 0 && c < static_cast<int>(def_.columns.size()) ? c : -1;
  }
  return def_.columnIndex(n);
}

// Maps a shown row, counted from 1, to its row in the store. A row outside 1 to RowCount() gives
// -1, which the callers test before touching the store.
long Report::physicalRow(long row) const {
  if (row < 1 || row > RowCount()) return -1;
  return store_->shownRow(static_cast<size_t>(row - 1));
}

long Report::ImportString(const QString& text) {
  // -2 means no text, -1 no columns or no line imported; otherwise the result is the number of
  // rows added.
  if (text.isEmpty()) return -2;
  if (def_.columns.empty()) return -1;
  // The fields handed to the callback are views, so these bytes have to live until the import is
  // done.
  const QByteArray utf8 = text.toUtf8();
  long n = 0;
  const int ncol = static_cast<int>(def_.columns.size());
  // Imported rows are added in one go; the views are told once at the end.
  QSignalBlocker block(store_.get());
  forEachImportLine(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ncol,
                    [&](std::span<const std::string_view> fields) {
                      const uint32_t r = store_->appendRow();
                      const int given = static_cast<int>(fields.size());
                      // The result isn't looked at: a field that doesn't convert neither stops the
                      // import nor lowers the count.
                      for (int c = 0; c < given; ++c) store_->setFromText(r, c, fields[c]);
                      // A short line leaves its last text columns as empty text; columns of other
                      // types stay as appendRow() made them. With four columns and two fields,
                      // this loop visits columns 2 and 3.
                      for (int rest = given; rest < ncol; ++rest)
                        if (store_->column(rest).type == ColType::Char)
                          store_->setText(r, rest, {});
                      ++n;
                    });
  block.unblock();
  // Signals held back by the blocker are lost, not queued, so the one that refreshes the attached
  // reports is sent by hand, after unblocking.
  emit store_->rowsAppended();
  return n > 0 ? n : -1;
}

long Report::ImportFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  auto text = QString::fromUtf8(bytes);
  // Bytes that aren't valid UTF-8 decode to the replacement character. A single one has the whole
  // file read again as Latin-1, where each byte is a character.
  if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
  return ImportString(text);
}

long Report::InsertRow(long before) {
  if (def_.columns.empty()) return -1;
  const uint32_t r = store_->appendRow();
  (void)before;  // rows are added at the end of the display order
  // shownIndexOf() counts from 0, so index 0 is row 1.
  const int64_t at = store_->shownIndexOf(r);
  return at < 0 ? RowCount() + 1 : static_cast<long>(at) + 1;
}

// ------------------------------------------------------------------ values

QString Report::GetItemString(long row, int column) const {
  const long phys = physicalRow(row);
  // Here columns count from 1, unlike the indexes of resolveColumn(). A null value and a cell that
  // doesn't exist both give an empty string.
  if (phys < 0 || column < 1 || column > static_cast<int>(def_.columns.size())) return {};
  const int c = column - 1;
  const auto r = static_cast<uint32_t>(phys);
  if (store_->isNull(r, c)) return {};
  switch (store_->column(c).type) {
    case ColType::Char:
      return toQString(store_->text(r, c));
    case ColType::Long:
    case ColType::ULong:
      return QString::number(store_->integer(r, c));
    case ColType::Number:
      // 15 significant digits hide the rounding of doubles: 0.1 + 0.2 reads 0.3.
      return QString::number(store_->number(r, c), 'g', 15);
    case ColType::DateTime: {
      const DateTime d = unpackDateTime(store_->integer(r, c));
      // A fixed form, whatever the locale and the object's format: month 3 is written 03 and hour
      // 9 is written 09.
      return QStringLiteral("%1-%2-%3 %4:%5:%6")
          .arg(d.year, 4, 10, QLatin1Char('0'))
          .arg(d.month, 2, 10, QLatin1Char('0'))
          .arg(d.day, 2, 10, QLatin1Char('0'))
          .arg(d.hour, 2, 10, QLatin1Char('0'))
          .arg(d.minute, 2, 10, QLatin1Char('0'))
          .arg(d.second, 2, 10, QLatin1Char('0'));
    }
    case ColType::Time:
      // Times are stored as milliseconds since midnight: 3600000 gives 01:00:00.
      return QTime::fromMSecsSinceStartOfDay(static_cast<int>(store_->integer(r, c)))
          .toString(QStringLiteral("HH:mm:ss"));
  }
  return {};
}

QString Report::GetItemString(long row, const QString& column) const {
  // An unknown name resolves to -1 and so becomes column 0, which the other overload answers with
  // an empty string.
  return GetItemString(row, resolveColumn(column) + 1);
}

std::optional<double> Report::GetItemNumber(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0 || store_->isNull(static_cast<uint32_t>(phys), c)) return std::nullopt;
  // Text is read as a number if all of it is one, blanks around it aside: " 12.5 " gives 12.5, "12
  // kg" gives nothing.
  if (store_->column(c).type == ColType::Char) {
    bool ok = false;
    const double d =
        toQString(store_->text(static_cast<uint32_t>(phys), c)).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
  }
  return store_->number(static_cast<uint32_t>(phys), c);
}

std::optional<DateTime> Report::GetItemDateTime(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  // The order of the tests matters: the row and column are known to exist before the store is
  // asked about them.
  if (phys < 0 || c < 0 || store_->column(c).type != ColType::DateTime ||
      store_->isNull(static_cast<uint32_t>(phys), c))
    return std::nullopt;
  return unpackDateTime(store_->integer(static_cast<uint32_t>(phys), c));
}

std::optional<QTime> Report::GetItemTime(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0 || store_->column(c).type != ColType::Time ||
      store_->isNull(static_cast<uint32_t>(phys), c))
    return std::nullopt;
  return QTime::fromMSecsSinceStartOfDay(
      static_cast<int>(store_->integer(static_cast<uint32_t>(phys), c)));
}

int Report::SetItem(long row, const QString& column, const QString& value) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  const QByteArray utf8 = value.toUtf8();
  const std::string_view bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
  // A text column takes the bytes as they are; for other types the text has to convert, and -1
  // tells that it didn't.
  if (store_->column(c).type == ColType::Char) {
    store_->setText(static_cast<uint32_t>(phys), c, bytes);
    return 1;
  }
  return store_->setFromText(static_cast<uint32_t>(phys), c, bytes) ? 1 : -1;
}

int Report::SetItem(long row, const QString& column, double value) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  store_->setNumber(static_cast<uint32_t>(phys), c, value);
  return 1;
}

int Report::SetItemNull(long row, const QString& column) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  store_->setNull(static_cast<uint32_t>(phys), c);
  return 1;
}

DataWindowChild* Report::childFor(int data_column) const {
  for (size_t i = 0; i < child_column_.size(); ++i)
    if (child_column_[i] == data_column) return children_[i].get();
  return nullptr;
}

// Makes the text a cell shows, trying in turn the compute's expression, the column's drop-down
// list, the plain value in the object's format and the column's code table.
QString Report::formatValue(const Object& obj, uint32_t phys, int c) const {
  if (obj.type == ObjType::Compute) {
    // The index comes from the object's address, so obj must be an element of def_.objects itself;
    // a copy would give a meaningless index.
    const auto idx = static_cast<size_t>(&obj - def_.objects.data());
    return idx < computes_.size() && computes_[idx] ? computes_[idx]->evalText(*store_, phys)
                                                    : QString();
  }
  if (c < 0 || c >= store_->columnCount() || store_->isNull(phys, c)) return {};
  const ColType type = store_->column(c).type;
  const ColumnDef& cd = def_.columns[static_cast<size_t>(c)];
  // The stored value is looked up in the list's data column and the text comes from its display
  // column: a stored 3 shows as "Open" if the list pairs the two. Without a match the value is
  // shown as if there were no list.
  if (DataWindowChild* child = childFor(c)) {
    const int dc = child->definition().columnIndex(cd.dddw_datacolumn);
    const int vc = child->definition().columnIndex(cd.dddw_displaycolumn);
    const RowStore& cs = child->store();
    if (dc >= 0 && vc >= 0 && dc < cs.columnCount() && vc < cs.columnCount()) {
      const int64_t hit = type == ColType::Char ? cs.findText(dc, store_->text(phys, c))
                                                : cs.findNumber(dc, store_->integer(phys, c));
      if (hit >= 0) {
        const auto hr = static_cast<uint32_t>(hit);
        if (cs.column(vc).type == ColType::Char) return toQString(cs.text(hr, vc));
        return QString::number(cs.integer(hr, vc));
      }
    }
  }
  QString text;
  switch (type) {
    case ColType::Char:
      text = toQString(store_->text(phys, c));
      break;
    case ColType::Long:
    case ColType::ULong:
      text = QString::number(store_->integer(phys, c));
      break;
    case ColType::Number:
      text = QString::number(store_->number(phys, c), 'g', 15);
      break;
    case ColType::DateTime: {
      const DateTime d = unpackDateTime(store_->integer(phys, c));
      const QDateTime qdt(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
      const QLocale loc = QLocale::system();
      const QString f = obj.format.trimmed().toLower();
      // Three formats follow the system's locale, compared without regard to case; any other, or
      // none, gives the fixed form at the end.
      if (f == u"[shortdate] [time]")
        text = loc.toString(qdt, date_format_ + u' ' + time_format_);
      else if (f == u"[shortdate]")
        text = loc.toString(qdt.date(), date_format_);
      else if (f == u"[time]")
        text = loc.toString(qdt.time(), time_format_);
      else
        text = qdt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      break;
    }
    case ColType::Time: {
      const QTime t = QTime::fromMSecsSinceStartOfDay(static_cast<int>(store_->integer(phys, c)));
      const QString f = obj.format.trimmed().toLower();
      text = f == u"[general]" ? t.toString(QStringLiteral("HH:mm:ss"))
                               : QLocale::system().toString(t, time_format_);
      break;
    }
  }
  // The codes are compared with the text formatted above, not with the stored value, so a change
  // to that formatting also changes which codes match. The first match wins.
  if (!cd.values.empty()) {
    for (const CodeValue& v : cd.values)
      if (v.data == text) return v.display;
  }
  return text;
}

QString Report::displayText(long row, int column) const {
  const long phys = physicalRow(row);
  // The column is a position among the displayed columns, counted from 0, while the row counts
  // from 1.
  if (phys < 0 || column < 0 || static_cast<size_t>(column) >= display_.size()) return {};
  const DisplayColumn& dc = display_[static_cast<size_t>(column)];
  return formatValue(def_.objects[static_cast<size_t>(dc.object)], static_cast<uint32_t>(phys),
                     dc.data_column);
}

int Report::SetRow(long row) {
  // A row out of range leaves the current row alone. No signal is sent for a change either.
  if (row < 1 || row > RowCount()) return -1;
  current_row_ = row;
  return 1;
}

// ------------------------------------------------------------ sort, filter

std::unique_ptr<Expression> Report::compile(const QString& text, QString* error) const {
  Expression::Schema schema;
  schema.resolve = [this](const QString& n) { return resolveColumn(n); };
  // One type for each data column, in order, so that the index given by resolve also finds its
  // type.
  for (const auto& c : def_.columns) schema.types.push_back(c.type);
  return Expression::parse(text, schema, error);
}

int Report::SetSort(const QString& criteria) {
  if (criteria.isNull()) return -1;
  // Parsed into a list of its own, so criteria that don't parse leave the former keys in force.
  std::vector<SortKey> keys;
  if (!parseSortCriteria(
          criteria, [this](const QString& n) { return resolveColumn(n); },
          static_cast<int>(def_.columns.size()), keys, nullptr))
    return -1;
  sort_keys_ = std::move(keys);
  // The criteria as the report describes them: "name A, name2 D".
  QStringList items;
  // Written from the keys and not from the caller's text, so columns appear under their names in
  // the definition and the direction is always given.
  for (const SortKey& k : sort_keys_)
    items << def_.columns[static_cast<size_t>(k.column)].name +
                 (k.descending ? QStringLiteral(" D") : QStringLiteral(" A"));
  sort_text_ = items.join(QStringLiteral(", "));
  return 1;
}

int Report::Sort() {
  if (def_.columns.empty()) return -1;
  // Without keys the rows stay in their present order, but the sort is still announced.
  if (sort_keys_.empty()) {
    emit sortApplied();
    return 1;
  }
  std::vector<uint32_t> order = store_->order();
  sortRows(*store_, sort_keys_, order);
  store_->setOrder(std::move(order));
  // The order belongs to the store the secondaries share, so they take over the keys and the text
  // that describe it.
  for (auto& s : secondaries_)
    if (s) s->sort_keys_ = sort_keys_, s->sort_text_ = sort_text_;
  emit sortApplied();
  return 1;
}

int Report::SetFilter(const QString& filter) {
  if (filter.isNull()) return -1;
  // Compiled only to check it: the filter must parse and yield true or false. Blank text is
  // accepted and means no filter. Nothing is hidden or shown until Filter() is called.
  if (!filter.trimmed().isEmpty()) {
    auto e = compile(filter, nullptr);
    if (!e || !e->isBoolean()) return -1;
  }
  filter_text_ = filter.trimmed();
  return 1;
}

int Report::Filter() {
  if (def_.columns.empty()) return -1;
  if (filter_text_.isEmpty()) {
    // One flag for each physical row, all set, so that rows hidden by an earlier filter show
    // again.
    store_->setPass(std::vector<uint8_t>(store_->physicalCount(), 1));
  } else {
    // SetFilter() keeps only the text, so it is compiled again, against the columns as they are
    // now.
    auto e = compile(filter_text_, nullptr);
    if (!e) return -1;
    store_->setPass(filterRows(*store_, *e));
  }
  emit filterApplied();
  return 1;
}

// ----------------------------------------------------------------- sharing

int Report::ShareData(Report& secondary) {
  if (&secondary == this || !fitsColumns(secondary.def_)) return -1;
  // Takes the secondary off any primary it had, this one included, so it is never listed twice,
  // and parts it from secondaries of its own.
  secondary.ShareDataOff();
  secondary.primary_of_ = this;
  // The store itself is shared, not copied: a change made through either report is seen by both.
  secondary.setStore(store_);
  secondaries_.push_back(&secondary);
  return 1;
}

int Report::RowsCopyTo(Report& target) const {
  if (&target == this || !fitsColumns(target.def_)) return -1;
  target.ShareDataOff();
  // Copies only the rows shown, so those filtered out here don't reach the target. The copy is the
  // target's own, and later changes on one side don't show on the other.
  target.own_store_ = store_->copyRows(store_->shownRows());
  target.setStore(target.own_store_);
  target.current_row_ = target.RowCount() > 0 ? 1 : 0;
  return 1;
}

int Report::ShareData(DataWindowChild& child) {
  if (!fitsColumns(child.definition())) return -1;
  // The child also records this report as its source; ShareDataOff() compares it, and so leaves
  // alone a child that has since taken rows from elsewhere.
  child.shareRows(store_, this);
  shared_children_.push_back(&child);
  return 1;
}

int Report::ShareDataOff() {
  // As a primary: every secondary gets an empty store of its own again.
  for (auto& s : secondaries_) {
    // A secondary destroyed in the meantime leaves a null pointer behind.
    if (!s) continue;
    s->primary_of_ = nullptr;
    s->own_store_ = std::make_shared<RowStore>(s->def_.columnTypes());
    s->setStore(s->own_store_);
  }
  secondaries_.clear();
  // Children of other reports that share this report's rows.
  for (auto& ch : shared_children_)
    if (ch && ch->sharedFrom() == this) ch->shareRows(nullptr, nullptr);
  shared_children_.clear();
  // As a secondary: back to rows of its own.
  if (primary_of_) {
    // The list is reached through primary_of_, so the entry is removed before that pointer is
    // cleared.
    auto& s = primary_of_->secondaries_;
    s.erase(std::remove(s.begin(), s.end(), QPointer<Report>(this)), s.end());
    primary_of_ = nullptr;
    own_store_ = std::make_shared<RowStore>(def_.columnTypes());
    setStore(own_store_);
  }
  return 1;
}

int Report::GetChild(const QString& column, DataWindowChild*& child) {
  const int c = resolveColumn(column);
  // The report owns the child. The pointer handed out holds until the next load(), which makes the
  // children anew.
  child = c < 0 ? nullptr : childFor(c);
  return child ? 1 : -1;
}

DataWindowChild* Report::dropDownChild(int display_index) const {
  if (display_index < 0 || static_cast<size_t>(display_index) >= display_.size()) return nullptr;
  // A compute has no data column and therefore no list.
  const int c = display_[static_cast<size_t>(display_index)].data_column;
  return c < 0 ? nullptr : childFor(c);
}

// Finds the row of the drop-down list that matches the cell, counted from 1 in the order the list
// shows, or 0 for none.
long Report::dropDownRow(long row, int display_index) const {
  DataWindowChild* child = dropDownChild(display_index);
  const long phys_row = physicalRow(row);
  if (!child || phys_row < 0) return 0;
  const int c = display_[static_cast<size_t>(display_index)].data_column;
  const int dc =
      child->definition().columnIndex(def_.columns[static_cast<size_t>(c)].dddw_datacolumn);
  const auto phys = static_cast<uint32_t>(phys_row);
  if (dc < 0 || store_->isNull(phys, c)) return 0;
  const RowStore& cs = child->store();
  // The same lookup as in formatValue(), so the row found is the one whose text the cell shows.
  const int64_t hit = store_->column(c).type == ColType::Char
                          ? cs.findText(dc, store_->text(phys, c))
                          : cs.findNumber(dc, store_->integer(phys, c));
  if (hit < 0) return 0;
  // The match is a physical row of the list; one that the list's own filter hides has no shown
  // position and counts as none.
  const int64_t at = cs.shownIndexOf(static_cast<uint32_t>(hit));
  return at < 0 ? 0 : static_cast<long>(at) + 1;
}

// ------------------------------------------------------------------- pages

long Report::firstRowShown() const {
  // A host, if there is one, knows what is scrolled into view; without it all rows count as shown.
  if (host_) return host_->firstRowShown();
  return RowCount() > 0 ? 1 : 0;
}

long Report::lastRowShown() const {
  return host_ ? host_->lastRowShown() : RowCount();
}

Paper Report::paper() const {
  return host_ ? host_->paper(def_.print) : ReportPages::defaultPaper(def_.print);
}

ReportPages Report::pages() const {
  // Worked out anew at each call, so it can't lag behind a change of definition, row count or
  // paper. The scrolling methods keep one copy for all their questions.
  return ReportPages(def_, RowCount(), paper());
}

long Report::pageOfRow(long row) const {
  // A row below 1 asks for the page being shown.
  if (row < 1) row = currentPageFirstRow();
  return pages().pageOfRow(row);
}

long Report::currentPageFirstRow() const {
  if (RowCount() == 0) return 0;
  // The page chosen by scrolling counts only in preview and while its first row still exists. If
  // that is row 41 and a filter leaves 30 rows, the page of the first row shown is used.
  if (def_.print.preview && page_first_row_ > 0 && page_first_row_ <= RowCount())
    return page_first_row_;
  const long first = firstRowShown();
  return def_.print.preview ? pages().firstRowOfPage(pages().pageOfRow(first)) : first;
}

long Report::ScrollNextPage() {
  if (RowCount() == 0) return -1;
  const ReportPages p = pages();
  // The page is found again from its first row, as no page number is stored. At the last page -1
  // is returned and the position stays.
  const long page = p.pageOfRow(currentPageFirstRow());
  if (page >= p.pageCount()) return -1;
  page_first_row_ = p.firstRowOfPage(page + 1);
  return page + 1;
}

long Report::ScrollToPage(long page) {
  if (RowCount() == 0) return -1;
  const ReportPages p = pages();
  // A page out of range goes to the nearest end: of 5 pages, 9 gives 5 and 0 gives 1. The result
  // is the page reached.
  page = std::clamp(page, 1L, p.pageCount());
  page_first_row_ = p.firstRowOfPage(page);
  return page;
}

long Report::ScrollPriorPage() {
  if (RowCount() == 0) return -1;
  const ReportPages p = pages();
  const long page = p.pageOfRow(currentPageFirstRow());
  if (page <= 1) return -1;
  page_first_row_ = p.firstRowOfPage(page - 1);
  return page - 1;
}

}  // namespace report
