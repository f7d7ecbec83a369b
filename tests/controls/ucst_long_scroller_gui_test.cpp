// The value scroller: every change offered to the owner, refusals beep, the
// field shows the value on show in the chosen base.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <vector>

#include "controls/layout_units.h"
#include "controls/ucst_long_scroller.h"
#include "tests/controls/blockdump_util.h"
#include "tests/support/gui_test.h"

namespace {

class ScrollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::globalUi().clear();
    s.ue_modified_answer = [this](int32_t v) {
      asked.push_back(static_cast<uint32_t>(v));
      return accept ? int16_t{1} : int16_t{0};
    };
  }
  int beeps() const { return testing_support::globalUi().beeps; }

  // Types `text` into the field and leaves it with Enter.
  void type(const QString& text) {
    s.sle_value->setText(text);
    s.sle_value->setModified(true);
    s.sle_value_modified();
  }

  void clickArrow(bool right, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    blockdump_test::clickArrow(s.hsb_move, right, mods);
  }

  ucst_long_scroller s;
  std::vector<uint32_t> asked;
  bool accept = true;
};

}  // namespace

TEST_F(ScrollerTest, StartsEmptyInHexadecimalAndShowsValuesInEitherBase) {
  EXPECT_TRUE(s.sle_value->text().isEmpty());
  EXPECT_TRUE(s.cbx_hex->isChecked());
  EXPECT_EQ(s.cbx_hex->text(), QStringLiteral("oX"));
  s.uf_set_value(512);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00000200"));
  s.cbx_hex->click();
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("512"));
  s.cbx_hex->click();
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00000200"));
  s.uf_set_value(4294967295u);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("FFFFFFFF"));
  s.cbx_hex->click();
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("4294967295"));
  EXPECT_TRUE(asked.empty()) << "changing the base asks nobody";
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ScrollerTest, TheFieldCoversTheBarBetweenItsArrowButtons) {
  namespace lu = layout_units;
  EXPECT_EQ(s.size(), QSize(lu::x(992), lu::y(120)));
  struct Case {
    QWidget* part;
    int x, y, width, height;
  };
  for (const Case& c : std::vector<Case>{{s.cbx_hex, 9, 4, 151, 136},
                                         {s.sle_value, 242, 16, 626, 92},
                                         {s.hsb_move, 169, 20, 773, 84}}) {
    SCOPED_TRACE(c.part->objectName().toStdString());
    EXPECT_EQ(c.part->geometry(), QRect(lu::x(c.x), lu::y(c.y), lu::x(c.width), lu::y(c.height)));
  }
  // Each arrow button shows whole beside the field and none of the groove.
  QStyleOptionSlider opt;
  opt.initFrom(s.hsb_move);
  opt.orientation = Qt::Horizontal;
  opt.minimum = 0;
  opt.maximum = 10;
  opt.sliderPosition = opt.sliderValue = 5;
  opt.rect = QRect(QPoint(0, 0), s.hsb_move->size());
  auto button = [&](QStyle::SubControl sc) {
    return s.hsb_move->style()
        ->subControlRect(QStyle::CC_ScrollBar, &opt, sc, s.hsb_move)
        .translated(s.hsb_move->pos());
  };
  EXPECT_EQ(button(QStyle::SC_ScrollBarSubLine).right() + 1, s.sle_value->geometry().left());
  EXPECT_GE(button(QStyle::SC_ScrollBarAddLine).left(), s.sle_value->geometry().right() + 1);
  EXPECT_LE(button(QStyle::SC_ScrollBarAddLine).left(), s.sle_value->geometry().right() + 2);
  EXPECT_EQ(button(QStyle::SC_ScrollBarAddLine).right(), s.hsb_move->geometry().right());
  EXPECT_EQ(s.cbx_hex->layoutDirection(), Qt::RightToLeft) << "the text stands left of the box";
}

TEST_F(ScrollerTest, TheFieldDoesNotScroll) {
  s.show();
  s.sle_value->setFocus();
  QApplication::processEvents();
  for (int i = 0; i < 60; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    QApplication::sendEvent(s.sle_value, &press);
  }
  const int typed = static_cast<int>(s.sle_value->text().size());
  EXPECT_GE(typed, 10) << "room for every value in either base";
  EXPECT_LT(typed, 60) << "typing stops where the field is full";
  EXPECT_LE(s.sle_value->fontMetrics().horizontalAdvance(s.sle_value->text()),
            s.sle_value->width());
  // A full field still takes its Enter: the first eight digits are read.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(s.sle_value, &enter);
  EXPECT_EQ(asked, std::vector<uint32_t>{0});
}

TEST_F(ScrollerTest, ArrowsStepBy512AndAskTheOwnerFirst) {
  s.uf_set_value(1024);
  clickArrow(true);
  EXPECT_EQ(asked, std::vector<uint32_t>{1536});
  EXPECT_EQ(s.value(), 1536u);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00000600"));
  clickArrow(false);
  EXPECT_EQ(s.value(), 1024u);
  EXPECT_EQ(s.hsb_move->value(), 5) << "the bar is only a pair of buttons";
  accept = false;
  clickArrow(false);
  EXPECT_EQ(s.value(), 1024u);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00000400"));
  EXPECT_EQ(beeps(), 1);
}

TEST_F(ScrollerTest, LeftAtZeroBeepsAndStillAsksForTheWrappedValue) {
  s.uf_set_value(0);
  accept = false;
  s.lineleft();
  EXPECT_EQ(asked, std::vector<uint32_t>{4294966784u});  // 2^32 - 512
  EXPECT_EQ(beeps(), 2);
  s.uf_set_value(100);
  asked.clear();
  s.lineleft();
  EXPECT_EQ(asked, std::vector<uint32_t>{4294966884u});  // 2^32 - 412
}

TEST_F(ScrollerTest, RightPastTheTopIsRefusedWithoutAsking) {
  s.uf_set_value(4294966784u);
  s.lineright();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(beeps(), 1);
}

TEST_F(ScrollerTest, CtrlJumpsToZeroAndToTheMaximumLessOneStep) {
  s.uf_set_max_value(5000);
  s.uf_set_value(2048);
  clickArrow(true, Qt::ControlModifier);
  EXPECT_EQ(asked, std::vector<uint32_t>{4488});
  EXPECT_EQ(s.value(), 4488u);
  // Already there: not above the current value, refused without asking.
  clickArrow(true, Qt::ControlModifier);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(beeps(), 1);
  clickArrow(false, Qt::ControlModifier);
  EXPECT_EQ(asked.back(), 0u);
  EXPECT_EQ(s.value(), 0u);
  // At 0 Ctrl+left beeps once and asks for 0 all the same.
  clickArrow(false, Qt::ControlModifier);
  EXPECT_EQ(asked.back(), 0u);
  EXPECT_EQ(beeps(), 2);
  // With no maximum set the target is 2^32 - 512.
  ucst_long_scroller fresh;
  std::vector<uint32_t> fresh_asked;
  fresh.ue_modified_answer = [&](int32_t v) {
    fresh_asked.push_back(static_cast<uint32_t>(v));
    return int16_t{0};
  };
  fresh.uf_set_value(0);
  blockdump_test::clickArrow(fresh.hsb_move, true, Qt::ControlModifier);
  EXPECT_EQ(fresh_asked, std::vector<uint32_t>{4294966784u});
  EXPECT_EQ(fresh.value(), 0u);
}

TEST_F(ScrollerTest, TypedHexadecimalIsFilledOnTheLeftAndReadInUpperCaseOnly) {
  // The owner accepts without moving the scroller, so the field shows what
  // the entry left in it, taken or not.
  struct Case {
    QString typed;
    bool taken;
    uint32_t value;
    QString field;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("1F"), true, 31, QStringLiteral("0000001F")},
      {QStringLiteral("  200 "), true, 512, QStringLiteral("00000200")},
      {QStringLiteral("123456789"), true, 0x12345678, QStringLiteral("123456789")},
      {QStringLiteral("0017A600"), true, 1549824, QStringLiteral("0017A600")},
      {QStringLiteral("1f"), false, 0, QStringLiteral("0000001f")},
      // Eight or more: the blank stays and fails the reading.
      {QStringLiteral(" 00000200"), false, 0, QStringLiteral(" 00000200")},
      {QStringLiteral("G"), false, 0, QStringLiteral("0000000G")},
      {QStringLiteral(""), false, 0, QStringLiteral("")},
      {QStringLiteral("   "), false, 0, QStringLiteral("   ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    testing_support::globalUi().clear();
    asked.clear();
    s.uf_set_value(4096);
    type(c.typed);
    EXPECT_EQ(s.sle_value->text(), c.field);
    EXPECT_TRUE(s.cbx_hex->isChecked());
    if (c.taken) {
      EXPECT_EQ(asked, std::vector<uint32_t>{c.value});
      EXPECT_EQ(s.value(), c.value);
      EXPECT_EQ(beeps(), 0);
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(beeps(), 1);
      EXPECT_EQ(s.value(), 4096u) << "the value stays";
    }
  }
}

TEST_F(ScrollerTest, TypedDecimalIsANumberOrFallsBackToHexadecimal) {
  s.cbx_hex->click();
  s.uf_set_value(0);
  type(QStringLiteral("1024"));
  EXPECT_EQ(asked, std::vector<uint32_t>{1024});
  EXPECT_FALSE(s.cbx_hex->isChecked());
  type(QStringLiteral("4294967295"));
  EXPECT_EQ(asked.back(), 4294967295u);
  // Not a number: read as hexadecimal, and the base becomes hexadecimal.
  type(QStringLiteral("1F"));
  EXPECT_EQ(asked.back(), 31u);
  EXPECT_TRUE(s.cbx_hex->isChecked());
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("1F")) << "the field stays as typed";
  s.cbx_hex->click();
  testing_support::globalUi().clear();
  asked.clear();
  // Neither a number nor hexadecimal: one beep each, and the field keeps the
  // text as typed while the value and the base stay.
  for (const QString& typed :
       {QString(), QStringLiteral("x"), QStringLiteral("inf"), QStringLiteral("123456789A")}) {
    type(typed);
    EXPECT_EQ(s.sle_value->text(), typed);
  }
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(beeps(), 4);
  EXPECT_EQ(s.value(), 31u);
  EXPECT_FALSE(s.cbx_hex->isChecked());
}

TEST_F(ScrollerTest, AnEntryTheOwnerRefusesStaysAndTheNextStepStartsFromIt) {
  s.uf_set_value(2048);
  accept = false;
  type(QStringLiteral("FFFF0000"));
  EXPECT_EQ(asked, std::vector<uint32_t>{0xFFFF0000u});
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("FFFF0000"));
  EXPECT_EQ(s.value(), 0xFFFF0000u);
  // The base that the entry switched to stays too.
  s.cbx_hex->click();
  type(QStringLiteral("ABC"));
  EXPECT_EQ(asked.back(), 0xABCu);
  EXPECT_TRUE(s.cbx_hex->isChecked());
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("ABC"));
  EXPECT_EQ(beeps(), 2);
  // The next step starts from the refused entry.
  accept = true;
  s.lineright();
  EXPECT_EQ(asked.back(), 0xABCu + 512);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00000CBC"));
}

TEST_F(ScrollerTest, AClickOnAnArrowFirstTakesTheTypedText) {
  // Text typed but not yet taken (the field still has the focus: the arrow
  // buttons take none) is read before the step, as leaving the field would.
  s.uf_set_value(1024);
  s.sle_value->setText(QStringLiteral("2000"));
  s.sle_value->setModified(true);
  clickArrow(true);
  EXPECT_EQ(asked, (std::vector<uint32_t>{0x2000, 0x2200}));
  EXPECT_EQ(s.value(), 0x2200u);
  EXPECT_EQ(s.sle_value->text(), QStringLiteral("00002200"));
  // A refused entry is stepped from as well; an untouched field is not read
  // again.
  asked.clear();
  accept = false;
  s.sle_value->setText(QStringLiteral("5000"));
  s.sle_value->setModified(true);
  clickArrow(false);
  EXPECT_EQ(asked, (std::vector<uint32_t>{0x5000, 0x4E00}));
  asked.clear();
  clickArrow(false);
  EXPECT_EQ(asked, std::vector<uint32_t>{0x4E00});
  // Unreadable text beeps, and the step goes from the value as it was.
  asked.clear();
  testing_support::globalUi().clear();
  s.sle_value->setText(QStringLiteral("zz"));
  s.sle_value->setModified(true);
  clickArrow(true);
  EXPECT_EQ(asked, std::vector<uint32_t>{0x5200});
  EXPECT_EQ(beeps(), 2) << "one for the text, one for the refused step";
}

TEST_F(ScrollerTest, WithoutAnOwnerEveryChangeIsRefused) {
  ucst_long_scroller alone;
  alone.uf_set_value(512);
  alone.lineright();
  EXPECT_EQ(alone.value(), 512u);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(ScrollerTest, AllScrollersShareOneConverter) {
  const uint16_t before = ucst_long_scroller::ii_instance_cnt();
  ASSERT_GE(before, 1);
  {
    ucst_long_scroller second;
    EXPECT_EQ(ucst_long_scroller::ii_instance_cnt(), before + 1);
  }
  EXPECT_EQ(ucst_long_scroller::ii_instance_cnt(), before);
  EXPECT_NE(ucst_long_scroller::inv_long(), nullptr);
}
