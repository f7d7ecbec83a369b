#include "controls/ucst_long_scroller.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QValidator>
#include <cmath>

#include "controls/layout_units.h"
#include "engine/unv_long.h"
#include "platform/ui/ui.h"

namespace lu = layout_units;

namespace {

// Arrow buttons as wide as the bar shows them beside the field.
class ArrowButtonStyle : public QProxyStyle {
 public:
  explicit ArrowButtonStyle(int extent) : extent_(extent) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_ScrollBarExtent) return extent_;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  int extent_;
};

// The field does not scroll: what is typed must fit into it.
class FitsTheField : public QValidator {
 public:
  explicit FitsTheField(QLineEdit* field) : QValidator(field), field_(field) {}
  State validate(QString& input, int&) const override {
    const QMargins m = field_->textMargins();
    const int frame = field_->hasFrame() ? field_->style()->pixelMetric(
                                               QStyle::PM_DefaultFrameWidth, nullptr, field_)
                                         : 0;
    const int room = field_->width() - 2 * frame - 2 * kLineEditMargin - m.left() - m.right();
    return field_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
  }

 private:
  static constexpr int kLineEditMargin = 2;  // QLineEdit's own margin beside its text
  QLineEdit* field_;
};

// The platform's number test and its conversion to 32 bits: any finite
// decimal number (sign, fraction and exponent allowed, blanks around it),
// truncated toward zero and taken modulo 2^32.
bool decimalValue(const QString& text, uint32_t& value) {
  bool ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  value = static_cast<uint32_t>(m);
  return true;
}

}  // namespace

ucst_long_scroller::ucst_long_scroller(QWidget* parent) : QWidget(parent) {
  const QFont font = lu::fixedFont(8);
  setFont(font);
  resize(lu::x(992), lu::y(120));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  setPalette(p);

  hsb_move = new QScrollBar(Qt::Horizontal, this);
  hsb_move->setObjectName(QStringLiteral("hsb_move"));
  hsb_move->setRange(0, 10);
  hsb_move->setValue(5);
  hsb_move->setFocusPolicy(Qt::NoFocus);
  hsb_move->setGeometry(lu::x(169), lu::y(20), lu::x(773), lu::y(84));
  hsb_move->installEventFilter(this);
  auto* arrows = new ArrowButtonStyle(lu::x(242) - lu::x(169));
  arrows->setParent(hsb_move);
  hsb_move->setStyle(arrows);

  cbx_hex = new QCheckBox(QStringLiteral("oX"), this);
  cbx_hex->setObjectName(QStringLiteral("cbx_hex"));
  cbx_hex->setLayoutDirection(Qt::RightToLeft);  // the text stands left of the box
  cbx_hex->setChecked(true);
  cbx_hex->setFocusPolicy(Qt::NoFocus);  // no tab stop, and a click leaves the field its focus
  cbx_hex->setGeometry(lu::x(9), lu::y(4), lu::x(151), lu::y(136));

  // In front of the middle of the bar: only its two arrow buttons show.
  sle_value = new QLineEdit(this);
  sle_value->setObjectName(QStringLiteral("sle_value"));
  sle_value->setGeometry(lu::x(242), lu::y(16), lu::x(626), lu::y(92));
  sle_value->setValidator(new FitsTheField(sle_value));

  connect(cbx_hex, &QCheckBox::clicked, this, [this] { cbx_hex_clicked(); });
  connect(sle_value, &QLineEdit::editingFinished, this, [this] {
    if (sle_value->isModified()) sle_value_modified();
  });
  connect(hsb_move, &QScrollBar::actionTriggered, this, [this](int action) {
    // The bar is only a pair of arrow buttons: its position never moves.
    hsb_move->setSliderPosition(5);
    if (action == QAbstractSlider::SliderSingleStepSub) lineleft();
    if (action == QAbstractSlider::SliderSingleStepAdd) lineright();
  });
}

void ucst_long_scroller::uf_set_value(uint32_t al_value) {
  if (ii_display_mode != 0) return;
  il_value = al_value;
  if (cbx_hex->isChecked()) {
    inv_long()->uf_set(al_value);
    sle_value->setText(QString::fromStdString(inv_long()->uf_get_hexstring()));
  } else {
    sle_value->setText(QString::number(al_value));
  }
  sle_value->setModified(false);
}

void ucst_long_scroller::uf_set_max_value(uint32_t al_max) {
  il_max_value = al_max;
}

int16_t ucst_long_scroller::ue_modified(int32_t al_value) {
  return ue_modified_answer ? ue_modified_answer(al_value) : 0;
}

void ucst_long_scroller::cbx_hex_clicked() {
  uf_set_value(il_value);
}

bool ucst_long_scroller::ctrlDown() const {
  return (pressed_modifiers_ | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier;
}

bool ucst_long_scroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched == hsb_move) {
    if (event->type() == QEvent::MouseButtonPress) {
      pressed_modifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
      // The arrow buttons take no focus, so the field would keep its typed
      // text unread: take it first, as leaving the field does, and step
      // from there.
      if (sle_value->isModified()) sle_value_modified();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      pressed_modifiers_ = Qt::NoModifier;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ucst_long_scroller::lineleft() {
  platform::Ui& ui = platform::Ui::current();
  if (il_value == 0) ui.beep(1);
  const uint32_t step = static_cast<uint32_t>(ii_step);
  const uint32_t target = ctrlDown() ? 0u : il_value - step;
  if (ue_modified(static_cast<int32_t>(target)) == 1) {
    uf_set_value(target);
  } else {
    ui.beep(1);
  }
}

void ucst_long_scroller::lineright() {
  platform::Ui& ui = platform::Ui::current();
  const uint32_t step = static_cast<uint32_t>(ii_step);
  const uint32_t target = ctrlDown() ? il_max_value - step : il_value + step;
  if (target <= il_value) {
    ui.beep(1);
    return;
  }
  if (ue_modified(static_cast<int32_t>(target)) == 1) {
    uf_set_value(target);
  } else {
    ui.beep(1);
  }
}

bool ucst_long_scroller::readHex(const QString& text) {
  return inv_long()->uf_set_from_hex(text.toStdString());
}

void ucst_long_scroller::sle_value_modified() {
  sle_value->setModified(false);
  bool taken = false;
  if (cbx_hex->isChecked()) {
    const QString trimmed = sle_value->text().trimmed();
    if (!trimmed.isEmpty()) {
      if (trimmed.size() < 8) sle_value->setText(trimmed.rightJustified(8, u'0'));
      if (readHex(sle_value->text())) {
        il_value = static_cast<uint32_t>(inv_long()->uf_get_long());
        taken = true;
      }
    }
  } else {
    uint32_t value = 0;
    const QString trimmed = sle_value->text().trimmed();
    if (decimalValue(sle_value->text(), value)) {
      il_value = value;
      taken = true;
    } else if (!trimmed.isEmpty() && trimmed.size() <= 8 &&
               readHex(trimmed.rightJustified(8, u'0'))) {
      cbx_hex->setChecked(true);
      il_value = static_cast<uint32_t>(inv_long()->uf_get_long());
      taken = true;
    }
  }
  if (!taken) {
    // Neither a number nor readable hexadecimal: the field keeps the text
    // (as filled in), and the value and the base stay as they were.
    platform::Ui::current().beep(1);
    return;
  }
  // A refusal keeps the entry: the value, the base and the field stay as the
  // entry left them, so the next arrow step starts from it.
  if (ue_modified(static_cast<int32_t>(il_value)) != 1) platform::Ui::current().beep(1);
}
