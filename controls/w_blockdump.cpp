#include "controls/w_blockdump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QTimer>
#include <algorithm>
#include <array>

#include "controls/layout_units.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_long.h"
#include "platform/file/file.h"
#include "platform/ui/ui.h"

namespace lu = layout_units;

std::shared_ptr<unv_long> w_blockdump::inv_long;
uint16_t w_blockdump::ii_instance_cnt = 0;
w_blockdump::MenuRouting w_blockdump::menu_routing;

namespace {

constexpr int kRowBytes = 16;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kDarkRed = 0x00000080;
constexpr uint32_t kDarkBlue = 0x00800000;

enum class Pane { Text, Hex };

// The coloured fields: for every style but "(None)" the first four rows, for
// the named tag the rows that follow. Positions count a row break as one:
// byte b stands at b + b/16 in the text pane; its digits start at
// 36*(b/16) + 9*((b%16)/4) + 2*(b%4) in the hexadecimal pane, so a run that
// crosses a group is coloured group by group and the blanks stay white.
struct Field {
  const char* style;  // nullptr: every style but "(None)"
  Pane pane;
  int from;
  int to;
  uint32_t color;
};

constexpr std::array<Field, 20> kFields = {{
    {nullptr, Pane::Text, 0, 4, w_blockdump::col_blocktype},
    {nullptr, Pane::Hex, 0, 8, w_blockdump::col_blocktype},
    {nullptr, Pane::Text, 4, 8, w_blockdump::col_nextblock},
    {nullptr, Pane::Hex, 9, 17, w_blockdump::col_nextblock},
    {"DAT*", Pane::Text, 8, 10, w_blockdump::col_blocklength},
    {"DAT*", Pane::Hex, 18, 22, w_blockdump::col_blocklength},
    {"HDR*", Pane::Text, 4, 19, w_blockdump::col_nextblock},
    {"HDR*", Pane::Text, 19, 23, w_blockdump::col_pblver},
    {"HDR*", Pane::Hex, 9, 17, w_blockdump::col_nextblock},
    {"HDR*", Pane::Hex, 18, 26, w_blockdump::col_nextblock},
    {"HDR*", Pane::Hex, 27, 35, w_blockdump::col_nextblock},
    {"HDR*", Pane::Hex, 36, 40, w_blockdump::col_nextblock},
    {"HDR*", Pane::Hex, 40, 44, w_blockdump::col_pblver},
    {"HDR*", Pane::Hex, 45, 49, w_blockdump::col_pblver},
    {"NOD*", Pane::Text, 8, 12, w_blockdump::col_pblver},
    {"NOD*", Pane::Text, 12, 16, w_blockdump::col_nextblock},
    {"NOD*", Pane::Text, 21, 23, w_blockdump::col_blocklength},
    {"NOD*", Pane::Hex, 18, 26, w_blockdump::col_pblver},
    {"NOD*", Pane::Hex, 27, 35, w_blockdump::col_nextblock},
    {"NOD*", Pane::Hex, 45, 49, w_blockdump::col_blocklength},
}};

// The character that stands for byte `code` in the text pane: a blank for
// the codes up to 20, else the byte's ANSI character. Every byte takes one
// cell of the row, so the soft hyphen (0xAD), which text layout shows only
// where it breaks a line and otherwise gives no width, shows as the hyphen
// it is drawn as there.
QChar paneChar(uint8_t code) {
  if (code <= 20) return QChar(u' ');
  const QChar c = platform::ansiChar(code);
  return c == QChar(0x00AD) ? QChar(u'-') : c;
}

// Shows the hourglass while it lives.
class HourGlass {
 public:
  HourGlass() { platform::Ui::current().setPointer(platform::Pointer::HourGlass); }
  ~HourGlass() { platform::Ui::current().setPointer(platform::Pointer::Arrow); }
};

ucst_ms_rte* makePane(QWidget* parent, const char* name, uint32_t textcolor) {
  auto* pane = new ucst_ms_rte(parent);
  pane->setObjectName(QString::fromLatin1(name));
  pane->setFont(lu::fixedFont(8));
  pane->setBorder(false);
  pane->textcolor = textcolor;
  pane->backcolor = kWhite;
  pane->uf_set_displayonly(true);  // the panes show the file's bytes: never edited
  pane->constructor();
  pane->window()->setContextMenuPolicy(Qt::NoContextMenu);
  pane->window()->setCursorWidth(2);
  return pane;
}

}  // namespace

const QStringList& w_blockdump::styles() {
  static const QStringList kStyles = {QStringLiteral("(None)"), QStringLiteral("DAT*"),
                                      QStringLiteral("FRE*"),   QStringLiteral("HDR*"),
                                      QStringLiteral("NOD*"),   QStringLiteral("TRL*")};
  return kStyles;
}

w_blockdump* w_blockdump::open(QPointer<w_blockdump>& window, QWidget* owner) {
  if (!window) {
    window = new w_blockdump(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

w_blockdump::w_blockdump(QWidget* owner) : QWidget(owner, Qt::Window) {
  // open: the first window creates the shared formatter.
  if (ii_instance_cnt == 0) inv_long = std::make_shared<unv_long>();
  ++ii_instance_cnt;

  setObjectName(QStringLiteral("w_blockdump"));
  setWindowTitle(QStringLiteral("Dump of Block"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  setPalette(p);
  const QFont font = lu::fixedFont(8);
  setFont(font);

  cbx_autocolor = new QCheckBox(QStringLiteral("AutoColor"), this);
  cbx_autocolor->setObjectName(QStringLiteral("cbx_autocolor"));
  cbx_autocolor->setChecked(false);
  cbx_autocolor->setFocusPolicy(Qt::ClickFocus);

  ddlb_style = new QComboBox(this);
  ddlb_style->setObjectName(QStringLiteral("ddlb_style"));
  ddlb_style->setEditable(false);
  ddlb_style->addItems(styles());
  ddlb_style->setCurrentIndex(0);
  ddlb_style->setMaxVisibleItems(static_cast<int>(styles().size()));

  uo_data = makePane(this, "uo_data", kDarkBlue);
  uo_hexdata = makePane(this, "uo_hexdata", ucst_ms_rte::kWindowText);
  uo_hexdata->window()->setContextMenuPolicy(Qt::DefaultContextMenu);

  uo_long_edit = new ucst_long_scroller(this);
  uo_long_edit->setObjectName(QStringLiteral("uo_long_edit"));
  uo_long_edit->ue_modified_answer = [this](int32_t value) {
    return uo_long_edit_ue_modified(value);
  };

  uo_offset = makePane(this, "uo_offset", kDarkRed);

  sle_dummy = new QFrame(this);
  sle_dummy->setObjectName(QStringLiteral("sle_dummy"));
  sle_dummy->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  sle_dummy->setAutoFillBackground(true);
  QPalette dp = sle_dummy->palette();
  dp.setColor(QPalette::Window, platform::RichEdit::toQColor(uo_offset->backcolor, dp));
  sle_dummy->setPalette(dp);
  sle_dummy->lower();

  layoutParts();

  uo_long_edit->sle_value->setFocus(Qt::OtherFocusReason);
  connect(ddlb_style, &QComboBox::activated, this, &w_blockdump::ddlb_style_selectionchanged);
}

w_blockdump::~w_blockdump() {
  inv_block_reader.reset();
  // close: the last window releases the shared formatter.
  if (ii_instance_cnt > 0) --ii_instance_cnt;
  if (ii_instance_cnt == 0) inv_long.reset();
  if (menu_routing.ue_control_getfocus && QCoreApplication::instance()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      if (menu_routing.ue_control_getfocus) menu_routing.ue_control_getfocus();
    });
  }
}

void w_blockdump::layoutParts() {
  // Positions and sizes in layout units. The fixed font fits the rows into
  // the panes as laid out; only a font that needs more room widens a pane
  // (or makes the panes higher), and the panes to its right, the frame
  // around them and the window move or grow by as much.
  const QFontMetrics fm(lu::fixedFont(8));
  const int margin = static_cast<int>(uo_hexdata->window()->document()->documentMargin());
  auto extra = [&](int units, int chars) {
    const int need = fm.horizontalAdvance(QString(chars, u'0')) + 2 * margin + 3;
    return std::max(0, need - lu::x(units));
  };
  const int extra_offset = extra(311, 8);
  const int extra_hex = extra(1175, 35);
  const int extra_data = extra(562, 16);
  const int extra_w = extra_offset + extra_hex + extra_data;
  const int extra_h = std::max(0, 32 * fm.lineSpacing() + 2 * margin + 4 - lu::y(1808));
  const int pane_h = lu::y(1808) + extra_h;

  uo_long_edit->setGeometry(0, 0, lu::x(974), lu::y(132));
  cbx_autocolor->setGeometry(lu::x(1010), lu::y(28), lu::x(421), lu::y(80));
  ddlb_style->setGeometry(lu::x(1458), lu::y(20), lu::x(635), ddlb_style->sizeHint().height());
  uo_offset->setGeometry(lu::x(27), lu::y(152), lu::x(311) + extra_offset, pane_h);
  uo_hexdata->setGeometry(lu::x(338) + extra_offset, lu::y(152), lu::x(1175) + extra_hex, pane_h);
  uo_data->setGeometry(lu::x(1513) + extra_offset + extra_hex, lu::y(152), lu::x(562) + extra_data,
                       pane_h);
  // Behind the panes and a little beyond them on every side.
  sle_dummy->setGeometry(lu::x(9), lu::y(132), lu::x(2085) + extra_w, lu::y(1860) + extra_h);
  resize(lu::x(2144) + extra_w, lu::y(2112) + extra_h);
  move(lu::x(1189), lu::y(556));
}

void w_blockdump::wf_set_block_reader(std::shared_ptr<unv_block_reader> anv_block_reader) {
  inv_block_reader = std::move(anv_block_reader);
  if (!inv_block_reader) {
    is_filename.clear();
    setWindowTitle(QStringLiteral("Dump of Block"));
    uo_long_edit->uf_set_max_value(0);
    return;
  }
  is_filename = QString::fromStdString(inv_block_reader->uf_get_filename());
  setWindowTitle(QStringLiteral("Block Dump: ") + is_filename);
  const int64_t length = platform::file_length(is_filename.toStdString());
  uo_long_edit->uf_set_max_value(static_cast<uint32_t>(length));
}

int16_t w_blockdump::wf_read_block(int32_t al_offset) {
  if (!inv_block_reader) return -1;
  const std::string block = inv_block_reader->uf_read_block(al_offset);
  if (block.size() != 512) return -1;
  il_offset = static_cast<uint32_t>(al_offset);
  uo_long_edit->uf_set_value(il_offset);
  wf_show_block(il_offset, 512, block);
  return 1;
}

void w_blockdump::wf_show_block(uint32_t al_offset, int16_t ai_length,
                                const std::string& ablb_block) {
  HourGlass hourglass;
  const int length = std::clamp<int>(ai_length, 0, static_cast<int>(ablb_block.size()));
  const int rows = length / kRowBytes;
  QString offsets, hex, chars;
  for (int r = 0; r < rows; ++r) {
    if (!offsets.isEmpty()) offsets += QStringLiteral("\r\n");
    if (!hex.isEmpty()) hex += QStringLiteral("\r\n");
    if (!chars.isEmpty()) chars += QStringLiteral("\r\n");
    inv_long->uf_set(al_offset + static_cast<uint32_t>(r * kRowBytes));
    offsets += QString::fromStdString(inv_long->uf_get_hexstring());
    for (int g = 0; g < 4; ++g) {
      std::array<char, 4> group{};
      for (int k = 0; k < 4; ++k) {
        const char byte = ablb_block[static_cast<size_t>(r * kRowBytes + g * 4 + k)];
        const uint8_t code = static_cast<uint8_t>(byte);
        chars += paneChar(code);
        group[static_cast<size_t>(k)] = byte;
      }
      inv_long->uf_set(group);
      if (g > 0) hex += u' ';
      hex += QString::fromStdString(inv_long->uf_get_hexstring());
    }
  }
  uo_offset->pastetext(offsets, false);
  uo_hexdata->pastetext(hex, false);
  uo_data->pastetext(chars, false);

  QString style = QStringLiteral("(None)");
  if (cbx_autocolor->isChecked() && ablb_block.size() >= 4) {
    const QString tag = QString::fromLatin1(ablb_block.data(), 4);
    if (styles().mid(1).contains(tag)) style = tag;
  }
  ddlb_style->setCurrentText(style);
  wf_set_style(ddlb_style->currentText());
}

void w_blockdump::colour(ucst_ms_rte* pane, int from, int to, uint32_t color) {
  pane->selecttext(1, from, 1, to);
  pane->setbackcolor(color, true);
}

void w_blockdump::wf_set_style(const QString& as_style) {
  for (ucst_ms_rte* pane : {uo_offset, uo_data, uo_hexdata}) {
    pane->setcolor(pane->textcolor, pane->backcolor, false);
  }
  if (as_style == QStringLiteral("(None)")) return;
  for (const Field& f : kFields) {
    if (f.style && as_style != QLatin1String(f.style)) continue;
    colour(f.pane == Pane::Text ? uo_data : uo_hexdata, f.from, f.to, f.color);
  }
  uo_data->selecttext(1, 0, 1, 0);
  uo_hexdata->selecttext(1, 0, 1, 0);
}

void w_blockdump::activate() {
  if (menu_routing.ue_activate) menu_routing.ue_activate();
}

int16_t w_blockdump::uo_long_edit_ue_modified(int32_t al_value) {
  return wf_read_block(al_value);
}

void w_blockdump::ddlb_style_selectionchanged(int) {
  wf_set_style(ddlb_style->currentText());
}

bool w_blockdump::focusNextPrevChild(bool next) {
  // Tab runs through the offset field, the style list and the panes from
  // left to right. The keyboard focus of a pane lives in its rich-edit
  // window, whose scroll area parts would otherwise stand in the chain too.
  const std::array<QWidget*, 5> chain = {uo_long_edit->sle_value, ddlb_style, uo_offset->window(),
                                         uo_hexdata->window(), uo_data->window()};
  const auto at = std::find(chain.begin(), chain.end(), QApplication::focusWidget());
  if (at == chain.end()) return QWidget::focusNextPrevChild(next);
  const auto n = static_cast<std::ptrdiff_t>(chain.size());
  const std::ptrdiff_t i = ((at - chain.begin()) + (next ? 1 : n - 1)) % n;
  chain[static_cast<size_t>(i)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void w_blockdump::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) activate();
  QWidget::changeEvent(event);
}

void w_blockdump::closeEvent(QCloseEvent* event) {
  // The lent reader goes back to its owner; the window reads no more.
  inv_block_reader.reset();
  QWidget::closeEvent(event);
}
