/*
 * Shows one 512-byte block in three text panes and colours its fields by block type. Once
 * wf_set_block_reader has lent a reader, wf_read_block fetches a block, called by a holder or
 * through the scroller's answer function. It passes the bytes to wf_show_block, which fills the
 * panes, picks a style and lets wf_set_style paint it. The blockdump helpers supply the row texts
 * and the colour ranges, so the code here deals with widgets, layout, focus and the hold on the
 * reader.
 */
#include "controls/w_blockdump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <array>

#include "controls/layout_units.h"
#include "engine/unv_block_reader.h"
#include "platform/file/file.h"
#include "platform/ui/ui.h"

namespace lu = layout_units;

namespace {

// The order is 0x00BBGGRR, so 0x00000080 is red at 128 and 0x00800000 is blue at 128.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kDarkRed = 0x00000080;
constexpr uint32_t kDarkBlue = 0x00800000;

// Shows the hourglass while it lives.
class HourGlass {
 public:
  HourGlass() { platform::Ui::current().setPointer(platform::Pointer::HourGlass); }
  ~HourGlass() { platform::Ui::current().setPointer(platform::Pointer::Arrow); }
};

// The properties come first because constructor() uses them when it builds the rich-edit window.
// window() is null until that call, so the settings on the window itself have to follow it.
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

// WA_DeleteOnClose destroys the window when it closes, which turns the caller's QPointer null, and
// so the next call builds a new window. A new window has no reader until the caller lends one.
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
  // The frame is created last and would otherwise lie on top of the panes.
  sle_dummy->lower();

  layoutParts();

  uo_long_edit->sle_value->setFocus(Qt::OtherFocusReason);
  // Qt emits activated only for a choice by the user, so setCurrentText in wf_show_block does not
  // colour the panes a second time.
  connect(ddlb_style, &QComboBox::activated, this, &w_blockdump::ddlb_style_selectionchanged);
}

void w_blockdump::layoutParts() {
  // Positions and sizes in layout units. The fixed font fits the rows into
  // the panes as laid out; only a font that needs more room widens a pane
  // (or makes the panes higher), and the panes to its right, the frame
  // around them and the window move or grow by as much.
  const QFontMetrics fm(lu::fixedFont(8));
  const int margin = static_cast<int>(uo_hexdata->window()->document()->documentMargin());
  // The pixels by which a pane of `units` falls short of `chars` digits, both document margins and
  // 3 spare pixels, or 0 if it is wide enough. With digits 7 wide and a margin of 4, eight
  // characters need 56 + 8 + 3 = 67, so a pane of 60 pixels gets 7 more.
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
  // In layout units each pane starts where its left neighbour ends (27 + 311 = 338, 338 + 1175 =
  // 1513), so its x takes the extra widths of the panes before it.
  uo_offset->setGeometry(lu::x(27), lu::y(152), lu::x(311) + extra_offset, pane_h);
  uo_hexdata->setGeometry(lu::x(338) + extra_offset, lu::y(152), lu::x(1175) + extra_hex, pane_h);
  uo_data->setGeometry(lu::x(1513) + extra_offset + extra_hex, lu::y(152), lu::x(562) + extra_data,
                       pane_h);
  // Behind the panes and a little beyond them on every side.
  sle_dummy->setGeometry(lu::x(9), lu::y(132), lu::x(2085) + extra_w, lu::y(1860) + extra_h);
  resize(lu::x(2144) + extra_w, lu::y(2112) + extra_h);
  move(lu::x(1189), lu::y(556));
}

// A null reader resets the title and the maximum. Either way the panes and il_offset keep the
// former block until the next successful wf_read_block.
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
  // Tested before anything is stored, so a short block leaves the offset, the scroller and the
  // panes as they were.
  if (block.size() != 512) return -1;
  il_offset = static_cast<uint32_t>(al_offset);
  uo_long_edit->uf_set_value(il_offset);
  wf_show_block(il_offset, 512, block);
  return 1;
}

void w_blockdump::wf_show_block(uint32_t al_offset, int16_t ai_length,
                                const std::string& ablb_block) {
  HourGlass hourglass;
  const blockdump::pane_texts texts =
      blockdump::rows(al_offset, ai_length, ablb_block, *inv_long());
  uo_offset->pastetext(texts.offsets, false);
  uo_hexdata->pastetext(texts.hex, false);
  uo_data->pastetext(texts.chars, false);

  // Without AutoColor each new block goes back to no colouring, so a style picked by hand lasts
  // until the next block. With it, a block that begins with DAT* gets that style, while one that
  // begins with DATA matches no item.
  QString style = QStringLiteral("(None)");
  if (cbx_autocolor->isChecked() && ablb_block.size() >= 4) {
    const QString tag = QString::fromLatin1(ablb_block.data(), 4);
    if (styles().mid(1).contains(tag)) style = tag;
  }
  ddlb_style->setCurrentText(style);
  wf_set_style(ddlb_style->currentText());
}

void w_blockdump::wf_set_style(const QString& as_style) {
  // The base colours come back first, as the fields of the former style would otherwise stay
  // painted.
  for (ucst_ms_rte* pane : {uo_offset, uo_data, uo_hexdata}) {
    pane->setcolor(pane->textcolor, pane->backcolor, false);
  }
  if (as_style == QStringLiteral("(None)")) return;
  const blockdump::pane_ranges ranges = blockdump::colour_ranges(as_style);
  for (auto [pane, list] : {std::pair{uo_data, &ranges.text}, std::pair{uo_hexdata, &ranges.hex}}) {
    for (const blockdump::range& r : *list) {
      pane->selecttext(1, r.from, 1, r.to);
      pane->setbackcolor(r.color, true);
    }
  }
  // Colouring works on the selection, so the last field is still selected here; an empty selection
  // at the start replaces it.
  uo_data->selecttext(1, 0, 1, 0);
  uo_hexdata->selecttext(1, 0, 1, 0);
}

void w_blockdump::activate() {
  inv_mnu_ifc.ue_activate();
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
  // Adding n - 1 steps back without a negative index: from 0 with five widgets, (0 + 4) % 5 = 4,
  // the last pane.
  const std::ptrdiff_t i = ((at - chain.begin()) + (next ? 1 : n - 1)) % n;
  chain[static_cast<size_t>(i)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void w_blockdump::changeEvent(QEvent* event) {
  // The event comes when the window loses activation too, so isActiveWindow() picks out the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) activate();
  QWidget::changeEvent(event);
}

void w_blockdump::closeEvent(QCloseEvent* event) {
  // The lent reader goes back to its owner; the window reads no more.
  inv_block_reader.reset();
  QWidget::closeEvent(event);
}
