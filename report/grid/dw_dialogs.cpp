/*
 * Asks the user for sort keys or a filter condition in modal Qt dialogs, behind a provider that
 * can be swapped. Both dialogs start from the caller's string and write it back after OK alone, so
 * a cancel returns false and leaves the string as it was. Column indices into the definition tie
 * the parser, the combo boxes and the written names together. Callers reach the dialogs through
 * current(), which prefers an installed provider and otherwise falls back to one shared Qt
 * instance.
 */
#include "report/grid/dw_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "report/grid/datawindow.h"
#include "report/report_expression.h"

namespace report::grid {

namespace {

// "Title (name)" for the columns the grid shows, the bare name for the others.
QString columnLabel(const DataWindow& dw, int c) {
  // A negative titleIndex() means that the column has no title object. A title "Size" on the
  // column objsize gives "Size  (objsize)"; an empty title gives just "objsize".
  const Definition& d = dw.report().definition();
  const QString& name = d.columns[static_cast<size_t>(c)].name;
  const int t = d.titleIndex(name);
  const QString title = t < 0 ? QString() : d.objects[static_cast<size_t>(t)].text;
  return title.isEmpty() ? name : title + QStringLiteral("  (") + name + u')';
}

class QtDialogProvider : public DialogProvider {
 public:
  bool sortDialog(DataWindow& dw, QString& criteria) override {
    const Definition& d = dw.report().definition();
    // The dialog lives on the stack and the widgets become its children through the layouts, so
    // they go when the function returns; read them before that.
    QDialog dlg(&dw);
    dlg.setWindowTitle(QStringLiteral("Specify Sort Columns"));
    auto* lay = new QVBoxLayout(&dlg);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    std::vector<std::pair<QComboBox*, QComboBox*>> levels;
    std::vector<SortKey> current;
    parseSortCriteria(
        criteria, [&](const QString& n) { return d.columnIndex(n); },
        static_cast<int>(d.columns.size()), current, nullptr);
    // Two keys still give three rows, while five keys give five, so that confirming a long list
    // loses none of its keys.
    const int n_levels = std::max<int>(3, static_cast<int>(current.size()));
    for (int i = 0; i < n_levels; ++i) {
      auto* row = new QHBoxLayout;
      auto* col = new QComboBox;
      // The entry "(none)" carries -1 as its data and takes index 0, which moves column c to combo
      // index c + 1.
      col->addItem(QStringLiteral("(none)"), -1);
      for (int c = 0; c < static_cast<int>(d.columns.size()); ++c)
        col->addItem(columnLabel(dw, c), c);
      auto* dir = new QComboBox;
      dir->addItem(QStringLiteral("Ascending"));
      dir->addItem(QStringLiteral("Descending"));
      if (static_cast<size_t>(i) < current.size()) {
        col->setCurrentIndex(current[static_cast<size_t>(i)].column + 1);
        dir->setCurrentIndex(current[static_cast<size_t>(i)].descending ? 1 : 0);
      }
      col->setMinimumWidth(220);
      row->addWidget(col, 1);
      row->addWidget(dir);
      form->addRow(i == 0 ? QStringLiteral("Sort by") : QStringLiteral("Then by"), row);
      levels.emplace_back(col, dir);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    lay->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    QStringList items;
    for (auto& [col, dir] : levels) {
      const int c = col->currentData().toInt();
      // A level left at "(none)" is skipped wherever it stands, so a gap between two levels closes
      // up.
      if (c < 0) continue;
      // Names go out rather than titles, since the criteria are parsed by column name: "name A,
      // objsize D". With no level chosen the result is an empty string, and the call still returns
      // true.
      items << d.columns[static_cast<size_t>(c)].name +
                   (dir->currentIndex() == 1 ? QStringLiteral(" D") : QStringLiteral(" A"));
    }
    criteria = items.join(QStringLiteral(", "));
    return true;
  }

  bool filterDialog(DataWindow& dw, QString& filter) override {
    const Definition& d = dw.report().definition();
    QDialog dlg(&dw);
    dlg.setWindowTitle(QStringLiteral("Specify Filter"));
    dlg.resize(520, 320);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(new QLabel(QStringLiteral(
        "Rows are shown when the condition is true, e.g. objectname like '%w_%' and size > 1000")));
    auto* body = new QHBoxLayout;
    auto* edit = new QPlainTextEdit(filter);
    body->addWidget(edit, 2);
    auto* cols = new QListWidget;
    for (int c = 0; c < static_cast<int>(d.columns.size()); ++c) {
      auto* item = new QListWidgetItem(columnLabel(dw, c), cols);
      // The label may hold a title as well, so the bare name needed in an expression is kept apart
      // in the user data.
      item->setData(Qt::UserRole, d.columns[static_cast<size_t>(c)].name);
    }
    cols->setToolTip(QStringLiteral("Double-click a column to insert its name"));
    body->addWidget(cols, 1);
    lay->addLayout(body, 1);
    auto* status = new QLabel;
    status->setWordWrap(true);
    lay->addWidget(status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // ActionRole keeps this button from accepting or rejecting the dialog.
    auto* verify = buttons->addButton(QStringLiteral("&Verify"), QDialogButtonBox::ActionRole);
    lay->addWidget(buttons);
    QObject::connect(cols, &QListWidget::itemDoubleClicked, edit, [edit](QListWidgetItem* item) {
      edit->insertPlainText(item->data(Qt::UserRole).toString() + u' ');
      edit->setFocus();
    });
    Expression::Schema schema;
    // resolve yields a column's index and types is filled in the same column order, so the index
    // also finds the type.
    schema.resolve = [&d](const QString& n) { return d.columnIndex(n); };
    for (const auto& c : d.columns) schema.types.push_back(c.type);
    // Shared by Verify and OK. It captures locals by reference, which works because exec() does
    // not return until the dialog is done. An empty text passes, as it stands for no filter.
    auto check = [&]() {
      const QString text = edit->toPlainText().trimmed();
      if (text.isEmpty()) {
        status->setText(QStringLiteral("No filter: every row is shown."));
        return true;
      }
      QString error;
      auto e = Expression::parse(text, schema, &error);
      // Two failures meet here: a null result shows the parser's own message, while an expression
      // that parses but yields no boolean gets a fixed text.
      if (!e || !e->isBoolean()) {
        status->setText(e ? QStringLiteral("The expression is not a condition.") : error);
        return false;
      }
      status->setText(QStringLiteral("The expression is valid."));
      return true;
    };
    QObject::connect(verify, &QPushButton::clicked, &dlg, [&] { check(); });
    // OK goes through check() instead of straight to accept(), so a faulty expression keeps the
    // dialog open with the reason in the status label.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
      if (check()) dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    filter = edit->toPlainText().trimmed();
    return true;
  }
};

// Not owned: whoever installs a provider keeps it alive until another one or nullptr replaces it.
DialogProvider* g_provider = nullptr;

}  // namespace

DialogProvider& DialogProvider::current() {
  static QtDialogProvider qt;
  return g_provider ? *g_provider : qt;
}

void DialogProvider::setCurrent(DialogProvider* provider) {
  g_provider = provider;
}

}  // namespace report::grid
