#include "platform/dw/datawindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/dw/dw_expression.h"
#include "platform/dw/dw_view.h"

namespace platform::dw {

namespace {
std::vector<std::pair<ColType, int>> typesOf(const Definition& def) {
  std::vector<std::pair<ColType, int>> t;
  for (const auto& c : def.columns) t.emplace_back(c.type, c.length);
  return t;
}

QString stripZone(QString f) {
  f.remove(QLatin1Char('t'));
  return f.trimmed();
}

QString toQ(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

// ------------------------------------------------------------------ child

DataWindowChild::DataWindowChild(Definition def, QObject* parent)
    : QObject(parent), def_(std::move(def)) {
  own_ = std::make_shared<RowStore>(typesOf(def_));
  store_ = own_;
}

void DataWindowChild::setStore(std::shared_ptr<RowStore> store) {
  for (auto& c : connections_) disconnect(c);
  connections_.clear();
  store_ = store ? store : own_;
  // The grid of the column shows the list's rows: it repaints when they change.
  auto repaint = [this] {
    if (auto* owner = qobject_cast<DataWindow*>(parent()); owner && owner->table_)
      owner->table_->viewport()->update();
  };
  RowStore* s = store_.get();
  connections_.push_back(connect(s, &RowStore::dataReset, this, repaint));
  connections_.push_back(connect(s, &RowStore::rowsAppended, this, repaint));
  connections_.push_back(connect(s, &RowStore::cellChanged, this, repaint));
}

QString DataWindowChild::GetItemString(long row, const QString& column) const {
  const int c = def_.columnIndex(column);
  if (c < 0 || row < 1 || static_cast<size_t>(row) > store_->primary().size()) return {};
  const uint32_t r = store_->primary()[static_cast<size_t>(row - 1)];
  if (store_->isNull(r, c)) return {};
  if (store_->column(c).type == ColType::Char) return toQ(store_->text(r, c));
  return QString::number(store_->integer(r, c));
}

long DataWindowChild::Reset() {
  if (store_ != own_) return -1;
  own_->reset();
  return 1;
}

// ----------------------------------------------------------------- control

DataWindow::DataWindow(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  own_store_ = std::make_shared<RowStore>(std::vector<std::pair<ColType, int>>{});
  store_ = own_store_;
  table_ = new DwTable(this);
  header_ = new DwHeader(this, table_);
  table_->setHorizontalHeader(header_);
  table_->setVerticalHeader(new DwRowHeader(this, table_));
  table_->verticalHeader()->hide();
  model_ = new DwModel(this);
  table_->setModel(model_);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(table_);
  setFocusProxy(table_);
  // A double-click on a column's edge fits the column to what it shows.
  connect(header_, &QHeaderView::sectionHandleDoubleClicked, table_,
          &QTableView::resizeColumnToContents);
  connect(header_, &QHeaderView::sectionResized, this, [this](int idx, int, int size) {
    if (!redraw_off_) columnResizedByUser(idx, size);
  });
  const QLocale loc = QLocale::system();
  date_format_ = loc.dateFormat(QLocale::ShortFormat);
  time_format_ = stripZone(loc.timeFormat(QLocale::LongFormat));
  connectStore();
}

DataWindow::~DataWindow() {
  // The view goes first: while it is torn down it still asks for the layout.
  delete table_;
  table_ = nullptr;
  header_ = nullptr;
  for (auto& c : store_connections_) disconnect(c);
  // Secondaries keep the rows they were shown.
  for (auto& s : secondaries_)
    if (s) s->primary_of_ = nullptr;
  secondaries_.clear();
  if (primary_of_) {
    auto& s = primary_of_->secondaries_;
    s.erase(std::remove(s.begin(), s.end(), QPointer<DataWindow>(this)), s.end());
  }
}

QWidget* DataWindow::GetParent() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    if (name.startsWith(QLatin1String("w_"))) return w;
  }
  return parentWidget();
}

int DataWindow::setDataObject(const QString& name) {
  auto def = findDefinition(name);
  if (!def) return -1;
  ShareDataOff();
  dataobject_ = name;
  def_ = std::move(*def);
  display_.clear();
  computes_.clear();
  children_.clear();
  child_column_.clear();
  for (size_t c = 0; c < def_.columns.size(); ++c) {
    const ColumnDef& col = def_.columns[c];
    if (col.dddw_name.isEmpty()) continue;
    auto child_def = findDefinition(col.dddw_name);
    if (!child_def) continue;
    children_.emplace_back(new DataWindowChild(std::move(*child_def), this));
    child_column_.push_back(static_cast<int>(c));
  }
  sort_keys_.clear();
  sort_text_.clear();
  filter_text_.clear();
  own_store_ = std::make_shared<RowStore>(typesOf(def_));
  setStore(own_store_);
  applyDefinition();
  return 1;
}

void DataWindow::applyDefinition() {
  computes_.clear();
  computes_.resize(def_.objects.size());
  for (size_t i = 0; i < def_.objects.size(); ++i) {
    const Object& o = def_.objects[i];
    if (o.type != ObjType::Compute) continue;
    computes_[i] = compile(o.expression, nullptr);
  }
  rebuildDisplay();
}

void DataWindow::rebuildDisplay() {
  const std::vector<QString> old_names = display_names_;
  display_.clear();
  for (size_t i = 0; i < def_.objects.size(); ++i) {
    const Object& o = def_.objects[i];
    if (o.band != Band::Detail || !o.visible) continue;
    if (o.type != ObjType::Column && o.type != ObjType::Compute) continue;
    DisplayColumn dc;
    dc.object = static_cast<int>(i);
    dc.data_column = o.type == ObjType::Column ? o.column - 1 : -1;
    dc.header = def_.objectIndex(QString(o.name + QLatin1String("_t")));
    display_.push_back(dc);
  }
  std::stable_sort(display_.begin(), display_.end(),
                   [this](const DisplayColumn& a, const DisplayColumn& b) {
                     return def_.objects[static_cast<size_t>(a.object)].x <
                            def_.objects[static_cast<size_t>(b.object)].x;
                   });
  display_names_.clear();
  for (const auto& dc : display_)
    display_names_.push_back(def_.objects[static_cast<size_t>(dc.object)].name);
  // Only a change of the columns shown resets the model (and the scroll position).
  if (display_names_ != old_names || model_->columnCount() != static_cast<int>(display_.size()))
    model_->refresh();
  applyGeometry();
}

int DataWindow::unitsToPixelsX(int units) const {
  return static_cast<int>(std::lround(units / unitsPerPixel(Axis::X) * def_.zoom / 100.0));
}

int DataWindow::unitsToPixelsY(int units) const {
  return static_cast<int>(std::lround(units / unitsPerPixel(Axis::Y) * def_.zoom / 100.0));
}

namespace {
int fontHeight(const Font& f, int zoom) {
  return QFontMetrics(screenFont(f, zoom)).height();
}
}  // namespace

int DataWindow::headerPixelHeight() const {
  if (def_.header_height <= 0) return 0;
  int fh = 0;
  for (const auto& dc : display_)
    if (dc.header >= 0)
      fh = std::max(fh, fontHeight(def_.objects[static_cast<size_t>(dc.header)].font, def_.zoom));
  return std::max(unitsToPixelsY(def_.header_height),
                  fh + static_cast<int>(std::lround(10 * def_.zoom / 100.0)));
}

int DataWindow::rowPixelHeight() const {
  int fh = 0;
  for (const auto& dc : display_)
    fh = std::max(fh, fontHeight(def_.objects[static_cast<size_t>(dc.object)].font, def_.zoom));
  return std::max(unitsToPixelsY(def_.detail_height),
                  fh + static_cast<int>(std::lround(7 * def_.zoom / 100.0)));
}

void DataWindow::applyGeometry() {
  ++redraw_off_;  // section resizes below are not the user's
  const int hh = headerPixelHeight();
  header_->setFixedHeight(hh);
  header_->setVisible(hh > 0);
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setDefaultSectionSize(rowPixelHeight());
  for (size_t i = 0; i < display_.size(); ++i)
    header_->resizeSection(
        static_cast<int>(i),
        std::max(4, unitsToPixelsX(def_.objects[static_cast<size_t>(display_[i].object)].width)));
  // The detail band is transparent over the grid's background.
  QPalette pal = table_->palette();
  const QColor bg = toColor(def_.color, palette());
  if (bg.isValid()) pal.setColor(QPalette::Base, bg);
  table_->setPalette(pal);
  --redraw_off_;
  header_->viewport()->update();
  table_->viewport()->update();
}

void DataWindow::columnResizedByUser(int display_index, int new_pixels) {
  if (display_index < 0 || static_cast<size_t>(display_index) >= display_.size()) return;
  const DisplayColumn& dc = display_[static_cast<size_t>(display_index)];
  Object& o = def_.objects[static_cast<size_t>(dc.object)];
  const int units =
      static_cast<int>(std::lround(new_pixels * unitsPerPixel(Axis::X) * 100.0 / def_.zoom));
  const int delta = units - o.width;
  if (delta == 0) return;
  const int x0 = o.x;
  const int right = o.x + o.width;  // lines within the column stay where they are
  for (Object& other : def_.objects) {
    if (other.type == ObjType::Line) {
      if (other.x1 >= right) other.x1 += delta;
      if (other.x2 >= right) other.x2 += delta;
    } else if (other.x > x0) {
      other.x += delta;
    }
  }
  o.width = units;
  if (dc.header >= 0) def_.objects[static_cast<size_t>(dc.header)].width = units;
  header_->viewport()->update();
}

// ------------------------------------------------------------------ store

void DataWindow::connectStore() {
  for (auto& c : store_connections_) disconnect(c);
  store_connections_.clear();
  RowStore* s = store_.get();
  auto refresh = [this] {
    if (current_row_ > RowCount()) current_row_ = RowCount();
    if (current_row_ == 0 && RowCount() > 0) current_row_ = 1;
    model_->refresh();
    if (current_row_ > 0) placeCurrent(current_row_, 0);
  };
  store_connections_.push_back(connect(s, &RowStore::dataReset, this, refresh));
  store_connections_.push_back(connect(s, &RowStore::orderChanged, this, refresh));
  store_connections_.push_back(connect(s, &RowStore::rowsAppended, this, refresh));
  store_connections_.push_back(connect(s, &RowStore::cellChanged, this, [this](uint32_t, int) {
    if (!redraw_off_) table_->viewport()->update();
  }));
}

void DataWindow::setStore(std::shared_ptr<RowStore> store) {
  store_ = std::move(store);
  connectStore();
  current_row_ = RowCount() > 0 ? 1 : 0;
  model_->refresh();
}

void DataWindow::afterRowsReplaced() {
  current_row_ = RowCount() > 0 ? 1 : 0;
}

long DataWindow::RowCount() const {
  return static_cast<long>(store_->primary().size());
}
long DataWindow::FilteredCount() const {
  return static_cast<long>(store_->filteredCount());
}

long DataWindow::Reset() {
  store_->reset();
  current_row_ = 0;
  return 1;
}

int DataWindow::resolveColumn(const QString& name) const {
  const QString n = name.trimmed();
  if (n.startsWith(u'#')) {
    bool ok = false;
    const int c = n.mid(1).toInt(&ok) - 1;
    return ok && c >= 0 && c < static_cast<int>(def_.columns.size()) ? c : -1;
  }
  return def_.columnIndex(n);
}

long DataWindow::physicalRow(long row) const {
  if (row < 1 || row > RowCount()) return -1;
  return store_->primary()[static_cast<size_t>(row - 1)];
}

long DataWindow::ImportString(const QString& text) {
  if (text.isEmpty()) return -2;
  if (def_.columns.empty()) return -1;
  const QByteArray utf8 = text.toUtf8();
  std::string_view all(utf8.constData(), static_cast<size_t>(utf8.size()));
  long n = 0;
  size_t pos = 0;
  const int ncol = static_cast<int>(def_.columns.size());
  // Imported rows are added in one go; the model is told once at the end.
  QSignalBlocker block(store_.get());
  while (pos < all.size()) {
    size_t eol = all.find('\n', pos);
    if (eol == std::string_view::npos) eol = all.size();
    std::string_view line = all.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const uint32_t r = store_->appendRow();
    size_t fpos = 0;
    for (int c = 0; c < ncol; ++c) {
      size_t tab = line.find('\t', fpos);
      const bool last = tab == std::string_view::npos;
      if (last) tab = line.size();
      if (fpos <= line.size()) store_->setFromText(r, c, line.substr(fpos, tab - fpos));
      fpos = last ? line.size() + 1 : tab + 1;
      if (last) {
        for (int rest = c + 1; rest < ncol; ++rest)
          if (store_->column(rest).type == ColType::Char) store_->setText(r, rest, {});
        break;
      }
    }
    ++n;
  }
  block.unblock();
  emit store_->rowsAppended();
  return n > 0 ? n : -1;
}

long DataWindow::ImportFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  auto text = QString::fromUtf8(bytes);
  if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
  return ImportString(text);
}

long DataWindow::InsertRow(long before) {
  if (def_.columns.empty()) return -1;
  const uint32_t r = store_->appendRow();
  (void)before;  // rows are added at the end of the display order
  return static_cast<long>(std::find(store_->primary().begin(), store_->primary().end(), r) -
                           store_->primary().begin()) +
         1;
}

QString DataWindow::GetItemString(long row, int column) const {
  const long phys = physicalRow(row);
  if (phys < 0 || column < 1 || column > static_cast<int>(def_.columns.size())) return {};
  const int c = column - 1;
  const auto r = static_cast<uint32_t>(phys);
  if (store_->isNull(r, c)) return {};
  switch (store_->column(c).type) {
    case ColType::Char:
      return toQ(store_->text(r, c));
    case ColType::Long:
    case ColType::ULong:
      return QString::number(store_->integer(r, c));
    case ColType::Number:
      return QString::number(store_->number(r, c), 'g', 15);
    case ColType::DateTime: {
      const DateTime d = unpackDateTime(store_->integer(r, c));
      return QStringLiteral("%1-%2-%3 %4:%5:%6")
          .arg(d.year, 4, 10, QLatin1Char('0'))
          .arg(d.month, 2, 10, QLatin1Char('0'))
          .arg(d.day, 2, 10, QLatin1Char('0'))
          .arg(d.hour, 2, 10, QLatin1Char('0'))
          .arg(d.minute, 2, 10, QLatin1Char('0'))
          .arg(d.second, 2, 10, QLatin1Char('0'));
    }
    case ColType::Time:
      return QTime::fromMSecsSinceStartOfDay(static_cast<int>(store_->integer(r, c)))
          .toString(QStringLiteral("HH:mm:ss"));
  }
  return {};
}

QString DataWindow::GetItemString(long row, const QString& column) const {
  return GetItemString(row, resolveColumn(column) + 1);
}

std::optional<double> DataWindow::GetItemNumber(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0 || store_->isNull(static_cast<uint32_t>(phys), c)) return std::nullopt;
  if (store_->column(c).type == ColType::Char) {
    bool ok = false;
    const double d = toQ(store_->text(static_cast<uint32_t>(phys), c)).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
  }
  return store_->number(static_cast<uint32_t>(phys), c);
}

std::optional<DateTime> DataWindow::GetItemDateTime(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0 || store_->column(c).type != ColType::DateTime ||
      store_->isNull(static_cast<uint32_t>(phys), c))
    return std::nullopt;
  return unpackDateTime(store_->integer(static_cast<uint32_t>(phys), c));
}

std::optional<QTime> DataWindow::GetItemTime(long row, const QString& column) const {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0 || store_->column(c).type != ColType::Time ||
      store_->isNull(static_cast<uint32_t>(phys), c))
    return std::nullopt;
  return QTime::fromMSecsSinceStartOfDay(
      static_cast<int>(store_->integer(static_cast<uint32_t>(phys), c)));
}

int DataWindow::SetItem(long row, const QString& column, const QString& value) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  const QByteArray utf8 = value.toUtf8();
  if (store_->column(c).type == ColType::Char) {
    store_->setText(static_cast<uint32_t>(phys), c,
                    std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    return 1;
  }
  return store_->setFromText(static_cast<uint32_t>(phys), c,
                             std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())))
             ? 1
             : -1;
}

int DataWindow::SetItem(long row, const QString& column, double value) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  store_->setNumber(static_cast<uint32_t>(phys), c, value);
  return 1;
}

int DataWindow::SetItemNull(long row, const QString& column) {
  const long phys = physicalRow(row);
  const int c = resolveColumn(column);
  if (phys < 0 || c < 0) return -1;
  store_->setNull(static_cast<uint32_t>(phys), c);
  return 1;
}

DataWindowChild* DataWindow::childFor(int data_column) const {
  for (size_t i = 0; i < child_column_.size(); ++i)
    if (child_column_[i] == data_column) return children_[i].get();
  return nullptr;
}

QString DataWindow::formatValue(const Object& obj, uint32_t phys, int c) const {
  if (obj.type == ObjType::Compute) {
    const auto idx = static_cast<size_t>(&obj - def_.objects.data());
    return idx < computes_.size() && computes_[idx] ? computes_[idx]->evalText(*store_, phys)
                                                    : QString();
  }
  if (c < 0 || c >= store_->columnCount() || store_->isNull(phys, c)) return {};
  const RowStore::Column& col = store_->column(c);
  const ColumnDef& cd = def_.columns[static_cast<size_t>(c)];
  if (DataWindowChild* child = childFor(c)) {
    const int dc = child->definition().columnIndex(cd.dddw_datacolumn);
    const int vc = child->definition().columnIndex(cd.dddw_displaycolumn);
    const RowStore& cs = child->store();
    if (dc >= 0 && vc >= 0 && dc < cs.columnCount() && vc < cs.columnCount()) {
      const int64_t hit = col.type == ColType::Char ? cs.findText(dc, col.text(phys))
                                                    : cs.findNumber(dc, store_->integer(phys, c));
      if (hit >= 0) {
        const auto hr = static_cast<uint32_t>(hit);
        if (cs.column(vc).type == ColType::Char) return toQ(cs.text(hr, vc));
        return QString::number(cs.integer(hr, vc));
      }
    }
  }
  QString text;
  switch (col.type) {
    case ColType::Char:
      text = toQ(col.text(phys));
      break;
    case ColType::Long:
    case ColType::ULong:
      text = QString::number(store_->integer(phys, c));
      break;
    case ColType::Number:
      text = QString::number(col.f64[phys], 'g', 15);
      break;
    case ColType::DateTime: {
      const DateTime d = unpackDateTime(col.i64[phys]);
      const QDateTime qdt(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
      const QLocale loc = QLocale::system();
      const QString f = obj.format.trimmed().toLower();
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
      const QTime t = QTime::fromMSecsSinceStartOfDay(col.i32[phys]);
      const QString f = obj.format.trimmed().toLower();
      text = f == u"[general]" ? t.toString(QStringLiteral("HH:mm:ss"))
                               : QLocale::system().toString(t, time_format_);
      break;
    }
  }
  if (!cd.values.empty()) {
    for (const CodeValue& v : cd.values)
      if (v.data == text) return v.display;
  }
  return text;
}

QString DataWindow::displayText(long row, int column) const {
  const long phys = physicalRow(row);
  if (phys < 0 || column < 0 || static_cast<size_t>(column) >= display_.size()) return {};
  const DisplayColumn& dc = display_[static_cast<size_t>(column)];
  return formatValue(def_.objects[static_cast<size_t>(dc.object)], static_cast<uint32_t>(phys),
                     dc.data_column);
}

int DataWindow::SetRow(long row) {
  if (row < 1 || row > RowCount()) return -1;
  placeCurrent(row, std::max(0, table_->currentIndex().column()));
  current_row_ = row;
  return 1;
}

void DataWindow::placeCurrent(long row, int display_index) {
  // The row focus indicator marks the current row; the selection is the
  // user's. It stays while it holds the new current row and goes otherwise,
  // so that no highlight points at another row than the one commands take.
  QItemSelectionModel* selection = table_->selectionModel();
  const int r = static_cast<int>(row - 1);
  selection->setCurrentIndex(model_->index(r, display_index), selection->isRowSelected(r, {})
                                                                  ? QItemSelectionModel::NoUpdate
                                                                  : QItemSelectionModel::Clear);
}

int DataWindow::ScrollToRow(long row) {
  if (RowCount() == 0) return -1;
  row = std::clamp(row, 1L, RowCount());
  table_->scrollTo(model_->index(static_cast<int>(row - 1), 0), QAbstractItemView::PositionAtTop);
  return SetRow(row);
}

long DataWindow::firstVisibleRow() const {
  if (RowCount() == 0) return 0;
  const int r = table_->rowAt(0);
  return r < 0 ? 1 : r + 1;
}

int DataWindow::SetRowFocusIndicator(RowFocusIndicator indicator) {
  indicator_ = indicator;
  table_->verticalHeader()->setVisible(indicator == RowFocusIndicator::Hand);
  return 1;
}

void DataWindow::cellActivated(long row, int) {
  if (row == current_row_) return;
  current_row_ = row;
  table_->verticalHeader()->viewport()->update();
  rowfocuschanged(row);
  emit rowFocusChanged(row);
  editaction();
}

// ----------------------------------------------------------------- sort, filter

std::unique_ptr<Expression> DataWindow::compile(const QString& text, QString* error) const {
  Expression::Schema schema;
  schema.resolve = [this](const QString& n) { return resolveColumn(n); };
  for (const auto& c : def_.columns) schema.types.push_back(c.type);
  return Expression::parse(text, schema, error);
}

int DataWindow::SetSort(const QString& criteria) {
  QString text = criteria;
  if (criteria.isNull()) {
    if (def_.columns.empty()) return -1;
    QString chosen = sort_text_;
    if (!DialogProvider::current().sortDialog(*this, chosen)) return -1;
    text = chosen;
  }
  std::vector<SortKey> keys;
  if (!parseSortCriteria(
          text, [this](const QString& n) { return resolveColumn(n); },
          static_cast<int>(def_.columns.size()), keys, nullptr))
    return -1;
  sort_keys_ = std::move(keys);
  // The criteria as the grid describes them: "name A, name2 D".
  QStringList items;
  for (const SortKey& k : sort_keys_)
    items << def_.columns[static_cast<size_t>(k.column)].name +
                 (k.descending ? QStringLiteral(" D") : QStringLiteral(" A"));
  sort_text_ = items.join(QStringLiteral(", "));
  return 1;
}

int DataWindow::Sort() {
  if (def_.columns.empty()) return -1;
  if (sort_keys_.empty()) {
    emit sortApplied();
    return 1;
  }
  std::vector<uint32_t> order = store_->order();
  sortRows(*store_, sort_keys_, order);
  store_->setOrder(std::move(order));
  for (auto& s : secondaries_)
    if (s) s->sort_keys_ = sort_keys_, s->sort_text_ = sort_text_;
  emit sortApplied();
  return 1;
}

int DataWindow::SetFilter(const QString& filter) {
  QString text = filter;
  if (filter.isNull()) {
    if (def_.columns.empty()) return -1;
    QString chosen = filter_text_;
    if (!DialogProvider::current().filterDialog(*this, chosen)) return -1;
    text = chosen;
  }
  if (!text.trimmed().isEmpty()) {
    auto e = compile(text, nullptr);
    if (!e || !e->isBoolean()) return -1;
  }
  filter_text_ = text.trimmed();
  return 1;
}

int DataWindow::Filter() {
  if (def_.columns.empty()) return -1;
  const size_t n = store_->physicalCount();
  std::vector<uint8_t> pass(n, 1);
  if (!filter_text_.isEmpty()) {
    auto e = compile(filter_text_, nullptr);
    if (!e) return -1;
    std::vector<uint32_t> all(n);
    for (uint32_t i = 0; i < n; ++i) all[i] = i;
    e->evalMask(*store_, all.data(), n, pass.data());
  }
  store_->setPass(std::move(pass));
  emit filterApplied();
  return 1;
}

// ----------------------------------------------------------------- sharing

int DataWindow::ShareData(DataWindow& secondary) {
  if (&secondary == this || secondary.def_.columns.size() != def_.columns.size()) return -1;
  for (size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].type != secondary.def_.columns[i].type) return -1;
  secondary.ShareDataOff();
  secondary.primary_of_ = this;
  secondary.setStore(store_);
  secondaries_.push_back(&secondary);
  return 1;
}

int DataWindow::RowsCopyTo(DataWindow& target) const {
  if (&target == this || target.def_.columns.size() != def_.columns.size()) return -1;
  for (size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].type != target.def_.columns[i].type) return -1;
  target.ShareDataOff();
  target.own_store_ = store_->copyRows(store_->primary());
  target.setStore(target.own_store_);
  target.afterRowsReplaced();
  return 1;
}

int DataWindow::ShareData(DataWindowChild& child) {
  const Definition& cd = child.definition();
  if (cd.columns.size() != def_.columns.size()) return -1;
  for (size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].type != cd.columns[i].type) return -1;
  child.setStore(store_);
  child.shared_from_ = this;
  shared_children_.push_back(&child);
  if (auto* owner = qobject_cast<DataWindow*>(child.parent()); owner && owner->table_)
    owner->table_->viewport()->update();
  return 1;
}

int DataWindow::ShareDataOff() {
  // As a primary: every secondary gets an empty store of its own again.
  for (auto& s : secondaries_) {
    if (!s) continue;
    s->primary_of_ = nullptr;
    s->own_store_ = std::make_shared<RowStore>(typesOf(s->def_));
    s->setStore(s->own_store_);
  }
  secondaries_.clear();
  // Children of other grids that share this grid's rows.
  for (auto& ch : shared_children_) {
    if (!ch || ch->shared_from_ != this) continue;
    ch->setStore(nullptr);
    ch->shared_from_ = nullptr;
    if (auto* owner = qobject_cast<DataWindow*>(ch->parent()); owner && owner->table_)
      owner->table_->viewport()->update();
  }
  shared_children_.clear();
  // As a secondary: back to rows of its own.
  if (primary_of_) {
    auto& s = primary_of_->secondaries_;
    s.erase(std::remove(s.begin(), s.end(), QPointer<DataWindow>(this)), s.end());
    primary_of_ = nullptr;
    own_store_ = std::make_shared<RowStore>(typesOf(def_));
    setStore(own_store_);
  }
  return 1;
}

int DataWindow::GetChild(const QString& column, DataWindowChild*& child) {
  const int c = resolveColumn(column);
  child = c < 0 ? nullptr : childFor(c);
  return child ? 1 : -1;
}

// ----------------------------------------------------------------- drop-down

bool DataWindow::isDropDownColumn(int display_index) const {
  if (display_index < 0 || static_cast<size_t>(display_index) >= display_.size()) return false;
  const int c = display_[static_cast<size_t>(display_index)].data_column;
  return c >= 0 && childFor(c) != nullptr;
}

int DataWindow::showDropDown(long row, int display_index) {
  if (!isDropDownColumn(display_index) || physicalRow(row) < 0) return -1;
  const int c = display_[static_cast<size_t>(display_index)].data_column;
  DataWindowChild* child = childFor(c);
  if (popup_) popup_->close();
  auto* frame = new QFrame(this, Qt::Popup);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* lay = new QVBoxLayout(frame);
  lay->setContentsMargins(1, 1, 1, 1);
  auto* list = new DataWindow(frame);
  list->def_ = child->definition();
  list->dataobject_ = child->definition().name;
  list->setStore(child->store_);
  list->applyDefinition();
  list->setFrameShape(QFrame::NoFrame);
  lay->addWidget(list);
  // The row whose data column holds the cell's value is the current one.
  const ColumnDef& cd = def_.columns[static_cast<size_t>(c)];
  const int dc = child->definition().columnIndex(cd.dddw_datacolumn);
  const auto phys = static_cast<uint32_t>(physicalRow(row));
  if (dc >= 0 && !store_->isNull(phys, c)) {
    const RowStore& cs = child->store();
    const int64_t hit = store_->column(c).type == ColType::Char
                            ? cs.findText(dc, store_->text(phys, c))
                            : cs.findNumber(dc, store_->integer(phys, c));
    if (hit >= 0) {
      const auto& prim = cs.primary();
      const auto it = std::find(prim.begin(), prim.end(), static_cast<uint32_t>(hit));
      if (it != prim.end()) list->ScrollToRow(static_cast<long>(it - prim.begin()) + 1);
    }
  }
  int width = 0;
  for (size_t i = 0; i < list->display_.size(); ++i)
    width += list->table_->columnWidth(static_cast<int>(i));
  const QRect cell = table_->visualRect(model_->index(static_cast<int>(row - 1), display_index));
  width = std::max(width + table_->verticalScrollBar()->sizeHint().width() + 4, cell.width());
  const int visible = static_cast<int>(std::min<long>(12, std::max<long>(1, list->RowCount())));
  frame->resize(width, visible * list->rowPixelHeight() + list->headerPixelHeight() + 4);
  frame->move(table_->viewport()->mapToGlobal(cell.bottomLeft()));
  frame->show();
  list->setFocus();
  popup_ = frame;
  return 1;
}

// ----------------------------------------------------------------- pointer

void DataWindow::mouseEventAt(QPoint pos, int kind) {
  pointer_ = pos;
  const QString obj = objectAt(pos);
  const QString name = obj.section(u'\t', 0, 0);
  const long row = obj.section(u'\t', 1).toLong();
  const QString band = bandAt(pos).section(u'\t', 0, 0);
  const long event_row = band == u"header" ? 0 : row;
  if (kind == 0 && event_row > 0 && band == u"detail") {
    const QPoint vp = table_->viewport()->mapFrom(this, pos);
    const int col = table_->columnAt(vp.x());
    const QRect cell = table_->visualRect(model_->index(static_cast<int>(event_row - 1), col));
    if (isDropDownColumn(col) && vp.x() >= cell.right() - 16) showDropDown(event_row, col);
  }
  switch (kind) {
    case 0:
      clicked(pos.x(), pos.y(), event_row, name);
      break;
    case 1:
      doubleclicked(pos.x(), pos.y(), event_row, name);
      break;
    case 2:
      rbuttondown(pos.x(), pos.y(), event_row, name);
      break;
    default:
      break;
  }
}

QString DataWindow::objectAt(QPoint pos) const {
  const QPoint hp = header_->mapFrom(this, pos);
  if (header_->isVisible() && header_->rect().contains(hp)) {
    const long row = firstVisibleRow();
    // Lines first: they lie over the texts.
    for (const Object& o : def_.objects) {
      if (o.type != ObjType::Line || o.band != Band::Header) continue;
      const QPointF a = table_->headerUnitsToPixels(o.x1, o.y1),
                    b = table_->headerUnitsToPixels(o.x2, o.y2);
      const QPointF d = b - a, p = QPointF(hp) - a;
      const double len2 = QPointF::dotProduct(d, d);
      const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p, d) / len2, 0.0, 1.0) : 0.0;
      const QPointF q = a + t * d - QPointF(hp);
      if (QPointF::dotProduct(q, q) <= 4.0) return o.name + u'\t' + QString::number(row);
    }
    const int idx = header_->logicalIndexAt(hp.x());
    if (idx >= 0 && static_cast<size_t>(idx) < display_.size() &&
        display_[static_cast<size_t>(idx)].header >= 0)
      return def_.objects[static_cast<size_t>(display_[static_cast<size_t>(idx)].header)].name +
             u'\t' + QString::number(row);
    return QString();
  }
  const QPoint vp = table_->viewport()->mapFrom(this, pos);
  if (!table_->viewport()->rect().contains(vp)) return QString();
  const int r = table_->rowAt(vp.y());
  const int c = table_->columnAt(vp.x());
  if (r < 0 || c < 0) return QString();
  return def_.objects[static_cast<size_t>(display_[static_cast<size_t>(c)].object)].name + u'\t' +
         QString::number(r + 1);
}

QString DataWindow::bandAt(QPoint pos) const {
  const QPoint hp = header_->mapFrom(this, pos);
  if (header_->isVisible() && header_->rect().contains(hp))
    return QStringLiteral("header\t") + QString::number(firstVisibleRow());
  const QPoint vp = table_->viewport()->mapFrom(this, pos);
  if (!table_->viewport()->rect().contains(vp)) return QString();
  const int r = table_->rowAt(vp.y());
  return QStringLiteral("detail\t") + QString::number(r < 0 ? 0 : r + 1);
}

QString DataWindow::GetObjectAtPointer() const {
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return objectAt(p);
}

QString DataWindow::GetBandAtPointer() const {
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return bandAt(p);
}

int DataWindow::SetRedraw(bool redraw) {
  if (!redraw) {
    ++redraw_off_;
    table_->setUpdatesEnabled(false);
  } else {
    redraw_off_ = 0;
    table_->setUpdatesEnabled(true);
    header_->viewport()->update();
    table_->viewport()->update();
  }
  return 1;
}

void DataWindow::focusReceived() {
  getfocus();
}

void DataWindow::applyZoom(int zoom) {
  def_.zoom = zoom;
  applyGeometry();
  emit zoomChanged(zoom);
}

// ----------------------------------------------------------------- events

void DataWindow::clicked(int, int, long, const QString&) {}
void DataWindow::doubleclicked(int, int, long, const QString&) {}
void DataWindow::rbuttondown(int, int, long, const QString&) {}
void DataWindow::getfocus() {}
void DataWindow::rowfocuschanged(long) {}
void DataWindow::editaction() {}

// ----------------------------------------------------------------- edit commands

int DataWindow::copy() {
  const QModelIndex i = table_->currentIndex();
  if (!i.isValid()) return -1;
  QApplication::clipboard()->setText(displayText(i.row() + 1, i.column()));
  return 1;
}
int DataWindow::cut() {
  return copy();
}
int DataWindow::paste() {
  return 0;
}
int DataWindow::clear() {
  return 0;
}
int DataWindow::undo() {
  return 0;
}
QString DataWindow::selectedtext() const {
  const QModelIndex i = table_->currentIndex();
  return i.isValid() ? displayText(i.row() + 1, i.column()) : QString();
}
int DataWindow::selecttext(long, long) {
  return table_->currentIndex().isValid() ? 1 : 0;
}

}  // namespace platform::dw
