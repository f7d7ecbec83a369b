#pragma once
// The numeric value scroller: one unsigned 32-bit value in an edit field, in
// hexadecimal ("oX" ticked) or decimal, stepped by 512 with two arrow buttons.
// Every change is offered to the owner through ue_modified first; only the
// answer 1 accepts it. A refusal beeps (platform::Ui::current().beep()).
//
// The owner answers ue_modified by setting `ue_modified_answer`; without an
// answer every change is refused. Ctrl held down with an arrow jumps to 0 or
// to the maximum minus one step.

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "engine/unv_long.h"
#include "services/class_shared.h"

class ucst_long_scroller : public QWidget {
  Q_OBJECT

 public:
  explicit ucst_long_scroller(QWidget* parent = nullptr);

  // Makes `al_value` the current value and shows it.
  Q_INVOKABLE void uf_set_value(uint32_t al_value);
  // The upper end, used by Ctrl with the right arrow.
  Q_INVOKABLE void uf_set_max_value(uint32_t al_max);

  // Offers a new value (same 32 bits) to the owner; 1 accepts.
  Q_INVOKABLE int16_t ue_modified(int32_t al_value);
  std::function<int16_t(int32_t al_value)> ue_modified_answer;

  // Events of the parts.
  Q_INVOKABLE void cbx_hex_clicked();
  Q_INVOKABLE void sle_value_modified();
  Q_INVOKABLE void lineleft();
  Q_INVOKABLE void lineright();

  uint32_t value() const { return il_value; }
  uint32_t maxValue() const { return il_max_value; }

  QCheckBox* cbx_hex;
  QLineEdit* sle_value;
  QScrollBar* hsb_move;

  // Shared by every scroller while one lives: the converter; and the number
  // of scrollers alive.
  static unv_long* inv_long() { return shared::get(); }
  static int ii_instance_cnt() { return shared::count(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using shared = class_shared<ucst_long_scroller, unv_long>;

  bool ctrlDown() const;
  bool readHex(const QString& text);

  uint32_t il_value = 0;
  uint32_t il_max_value = 0;
  int16_t ii_step = 512;
  int16_t ii_display_mode = 0;
  // The modifiers of the press on an arrow button, for the steps it repeats.
  Qt::KeyboardModifiers pressed_modifiers_;
  shared inv_shared;
};
