/*
 * Two constant tables describe the items; the constructor turns each row into one QAction, stores
 * it in the member the row points to and puts it in the menu, on the toolbar, or both. Actions
 * with a button are collected while the menus are built and reach the toolbar afterwards, sorted
 * by their order number. From then on a triggered item leaves as a named event of the window. The
 * mf_ functions work the other way and change checked and enabled states, which the toolbar shows
 * too, since it holds the same actions.
 */
#include "preview/m_printpreview.h"

#include <QMainWindow>
#include <QMenuBar>
#include <algorithm>
#include <vector>

#include "platform/mdi/named_event.h"
#include "platform/print/print.h"
#include "platform/ui/toolbar_pictures.h"

namespace {

// One item of the menu as it is stored.
struct Item {
  // Points to the class member that receives the action, so that one loop can fill them all.
  QAction* m_printpreview::*member;
  const char* name;
  // The part after the tab is only the display of the key; the key that works is `shortcut`, so
  // the two have to be changed together.
  const char* text;
  QKeySequence shortcut;
  const char* microhelp;
  const char* picture;  // none: no button
  // Label and tooltip, parted at the first comma: "Open,Open Report" gives the label "Open" and
  // the tooltip "Open Report". Read only when there is a picture.
  const char* toolbar_text;
  // The place among the buttons of both tables together, gaps allowed; 0 where there is no button.
  int order;
  bool space;  // a gap before the button
};

}  // namespace

// `window` must not be null: its menu bar is used at once. As the QObject parent it also deletes
// this object.
m_printpreview::m_printpreview(QMainWindow* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("m_printpreview"));
  QMenuBar* bar = window->menuBar();
  m_file = bar->addMenu(QStringLiteral("&File"));
  m_file->setObjectName(QStringLiteral("m_file"));
  m_view = bar->addMenu(QStringLiteral("&View"));
  m_view->setObjectName(QStringLiteral("m_view"));
  m_hilfe = bar->addMenu(QStringLiteral("?"));
  m_hilfe->setObjectName(QStringLiteral("m_hilfe"));

  using M = m_printpreview;
  // The rows stand in menu order, and the toolbar may differ: Close comes before Save as here, but
  // its order 3 puts its button after the one with 2.
  const Item file[] = {
      {&M::m_open, "m_open", "&Open...\tCtrl+O", QKeySequence(Qt::CTRL | Qt::Key_O), "Open Report",
       "Custom050!", "Open,Open Report", 1, false},
      {&M::m_close,
       "m_close",
       "&Close",
       {},
       "Close Report",
       "Custom039!",
       "Close,Close Report",
       3,
       false},
      {&M::m_sep_1_1, "m_sep_1_1", "-", {}, "", nullptr, "", 0, false},
      {&M::m_saveas, "m_saveas", "Save &as...\tCtrl+S", QKeySequence(Qt::CTRL | Qt::Key_S),
       "Save Report", "SaveAs!", "Save,Save Report", 2, false},
      {&M::m_sep_1_2, "m_sep_1_2", "-", {}, "", nullptr, "", 0, false},
      {&M::m_printer_setup,
       "m_printer_setup",
       "Printer &Setup...",
       {},
       "Printer Setup",
       nullptr,
       "",
       0,
       false},
      {&M::m_print_dialog, "m_print_dialog", "&Print...\tCtrl+P",
       QKeySequence(Qt::CTRL | Qt::Key_P), "Print Report with additional Options", nullptr,
       "Print,Print Report", 0, false},
      {&M::m_print,
       "m_print",
       "&Print",
       {},
       "Print Report immediately",
       "Print!",
       "Print,Print Report immediately",
       5,
       true},
      {&M::m_sep_1_3, "m_sep_1_3", "-", {}, "", nullptr, "", 0, false},
      // Its picture is "Exit!", but it has no button.
      {&M::m_exit, "m_exit", "&Exit", {}, "Exit Preview", nullptr, "", 0, false},
  };
  // The order numbers go on from the File table, because both feed one toolbar: Print has 5, Ruler
  // follows with 9.
  const Item view[] = {
      {&M::m_ruler,
       "m_ruler",
       "&Ruler",
       {},
       "Show Ruler / Hide Ruler",
       "Custom032!",
       "Ruler,Show/Hide Ruler",
       9,
       true},
      {&M::m_zoom,
       "m_zoom",
       "&Zoom...",
       {},
       "Zoom Preview",
       "SizeBoth!",
       "Zoom,Zoom Pagepreview",
       10,
       false},
      {&M::m_full_height,
       "m_full_height",
       "Full Height",
       {},
       "Zoom Page to fit full height",
       "SizeVertical!",
       "Height,Full Height",
       11,
       false},
      {&M::m_full_width,
       "m_full_width",
       "Full Width",
       {},
       "Zoom Page to fit full width",
       "SizeHorizontal!",
       "Width,Full Width",
       12,
       false},
      {&M::m_sep_2_1, "m_sep_2_1", "-", {}, "", nullptr, "", 0, false},
      {&M::m_page_first,
       "m_page_first",
       "&First Page",
       {},
       "Scroll to first page",
       "VCRFirst!",
       "First,First page",
       20,
       true},
      {&M::m_page_prev,
       "m_page_prev",
       "&Previous page",
       {},
       "Scroll to previous page",
       "VCRPrior!",
       "Previous,Prvious page",
       21,
       false},
      {&M::m_page_next,
       "m_page_next",
       "&Next page",
       {},
       "Scroll to next page",
       "VCRNext!",
       "Next,Next page",
       22,
       false},
      {&M::m_page_last,
       "m_page_last",
       "&Last page",
       {},
       "Scroll to last page",
       "VCRLast!",
       "Last,Last page",
       23,
       false},
      {&M::m_page_goto, "m_page_goto", "&Goto page...\tCtrl+G", QKeySequence(Qt::CTRL | Qt::Key_G),
       "Goto page ", "Custom062!", "Goto,Goto page", 30, true},
  };
  // Hidden in the menu: their buttons are the only way to them.
  auto hidden = [](const Item& i) {
    // Found by name, so a row renamed in the table must be renamed here too, or the item turns up
    // in the menu.
    const QString n = QLatin1String(i.name);
    return n == u"m_print" || n == u"m_full_height" || n == u"m_full_width";
  };

  // Holds pointers into the two local tables, so it must not be kept beyond the constructor.
  std::vector<std::pair<const Item*, QAction*>> buttons;
  auto build = [&](QMenu* menu, const Item* items, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      const Item& i = items[k];
      auto* a = new QAction(window);
      a->setObjectName(QLatin1String(i.name));
      this->*i.member = a;
      // A caption "-" makes a separator, which has no text of its own (the
      // styles would draw it beside the line).
      if (QLatin1String(i.text) == QLatin1String("-")) {
        // The rest of the loop is skipped: a separator gets no help text, no key and no button.
        a->setSeparator(true);
        menu->addAction(a);
        continue;
      }
      a->setText(QString::fromUtf8(i.text));
      a->setProperty("microhelp", QString::fromUtf8(i.microhelp));
      if (!i.shortcut.isEmpty()) {
        a->setShortcut(i.shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);  // the shortcut works while the item is not in a shown menu
      }
      // Qt sends hovered for a toolbar button as well, so the items hidden in the menu show their
      // help text too.
      connect(a, &QAction::hovered, this, [this, a] { uf_setmicrohelp(a); });
      if (i.picture) {
        const QString text = QString::fromUtf8(i.toolbar_text);
        a->setIcon(platform::toolbarPicture(QLatin1String(i.picture)));
        a->setIconText(text.section(u',', 0, 0));
        // Takes everything after the first comma, so a tooltip may contain commas itself.
        a->setToolTip(text.section(u',', 1));
        a->setProperty("toolbaritemorder", i.order);
        buttons.emplace_back(&i, a);
      }
      if (!hidden(i)) menu->addAction(a);
    }
  };
  build(m_file, file, std::size(file));
  build(m_view, view, std::size(view));
  m_hilfe_topic = m_hilfe->addAction(QStringLiteral("Topic"));
  m_hilfe_topic->setObjectName(QStringLiteral("m_hilfe_topic"));
  m_hilfe_topic->setEnabled(false);
  m_ruler->setCheckable(true);
  m_ruler->setChecked(true);
  m_exit->setProperty("menuitemtype", 1);

  // The toolbar, in the buttons' order, with the gaps.
  toolbar = window->addToolBar(QStringLiteral("Print Preview"));
  toolbar->setObjectName(QStringLiteral("toolbar"));
  // Stable, so buttons with equal numbers would keep the order of the tables, File before View.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
  for (const auto& [item, action] : buttons) {
    // The gaps split the buttons into groups, which begin at the orders 1, 5, 9, 20 and 30.
    if (item->space) toolbar->addSeparator();
    toolbar->addAction(action);
  }
  // Floating, docking and turning the toolbar all raise the same event.
  connect(toolbar, &QToolBar::topLevelChanged, window,
          [window] { platform::triggerEvent(window, QStringLiteral("toolbarmoved")); });
  connect(toolbar, &QToolBar::orientationChanged, window,
          [window] { platform::triggerEvent(window, QStringLiteral("toolbarmoved")); });

  // What the items do: an event of the window, by name.
  auto call = [this](QAction* a, const char* event) {
    // The event's name is captured as a bare pointer, so callers have to pass string literals.
    connect(a, &QAction::triggered, this,
            [this, event] { platform::triggerEvent(window_, QLatin1String(event)); });
  };
  auto post = [this](QAction* a, const char* event) {
    connect(a, &QAction::triggered, this,
            [this, event] { platform::postEvent(window_, QLatin1String(event)); });
  };
  auto callWith = [this](QAction* a, const char* event, const QVariant& argument) {
    // The argument is captured by value, because the QVariant made for the call is gone when the
    // item is triggered.
    connect(a, &QAction::triggered, this, [this, event, argument] {
      platform::triggerEvent(window_, QLatin1String(event), argument);
    });
  };
  call(m_open, "ue_file_open");
  call(m_close, "ue_file_close");
  call(m_saveas, "ue_file_saveas");
  connect(m_printer_setup, &QAction::triggered, this, [] { platform::printSetup(); });
  call(m_print_dialog, "ue_dlg_printoptions");
  call(m_print, "ue_print");
  call(m_exit, "ue_exit");
  // The item does not change its own mark: the frame sets it from what the
  // preview shows (mf_set_ruler).
  connect(m_ruler, &QAction::triggered, this, [this](bool now_checked) {
    // Qt has switched the mark before it sends triggered, so the state before the click is the
    // opposite. With the ruler shown, a click arrives with false; the mark is set back to true and
    // the event asks for false.
    const bool was_checked = !now_checked;
    m_ruler->setChecked(was_checked);
    platform::triggerEvent(window_, QStringLiteral("ue_set_ruler"), !was_checked);
  });
  post(m_zoom, "ue_dlg_zoom");
  callWith(m_full_height, "ue_dwn_zoom_full", QStringLiteral("h"));
  callWith(m_full_width, "ue_dwn_zoom_full", QStringLiteral("w"));
  // The codes are those of udw_report::ue_scroll_to_page; they are negative because numbers from 1
  // up mean a page.
  callWith(m_page_first, "ue_scroll_to_page", -1);
  callWith(m_page_prev, "ue_scroll_to_page", -2);
  callWith(m_page_next, "ue_scroll_to_page", -3);
  callWith(m_page_last, "ue_scroll_to_page", -4);
  post(m_page_goto, "ue_dlg_goto_page");
}

void m_printpreview::uf_setmicrohelp(QAction* am_menu) {
  // An action without the property reads as an empty text and so gives the blank as well.
  const QString text = am_menu->property("microhelp").toString();
  platform::triggerEvent(window_, QStringLiteral("setmicrohelp"),
                         text.isEmpty() ? QStringLiteral(" ") : text);
}

void m_printpreview::mf_set_ruler(std::optional<bool> ab_ruler) {
  // setChecked does not send triggered, so following the preview does not raise ue_set_ruler
  // again.
  if (ab_ruler && *ab_ruler != m_ruler->isChecked()) m_ruler->setChecked(*ab_ruler);
}

void m_printpreview::mf_set_scrolling(std::optional<bool> ab_prev, std::optional<bool> ab_next) {
  // First is tested for both items of the pair, which works only as long as the two are switched
  // together. Last does the same for Next below.
  if (ab_prev && *ab_prev != m_page_first->isEnabled()) {
    m_page_first->setEnabled(*ab_prev);
    m_page_prev->setEnabled(*ab_prev);
  }
  if (ab_next && *ab_next != m_page_last->isEnabled()) {
    m_page_next->setEnabled(*ab_next);
    m_page_last->setEnabled(*ab_next);
  }
  // Decided from the arguments, not from the items' states: (false, false) disables Goto page,
  // while (false, null) enables it.
  if (ab_prev && ab_next && !*ab_prev && !*ab_next)
    m_page_goto->setEnabled(false);
  else if (!m_page_goto->isEnabled())
    m_page_goto->setEnabled(true);
}
