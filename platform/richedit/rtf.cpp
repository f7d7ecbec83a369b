#include "platform/richedit/rtf.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/text/ansi.h"

namespace platform::rtf {

namespace {

// The fallback of 96 covers both a missing screen and a resolution that is not positive, so
// pixelsToTwips() cannot divide by zero.
double logicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  return dpi > 0 ? dpi : 96.0;
}

// The size that RTF gives text without \fs: 12 points.
constexpr double kDefaultPoints = 12.0;

struct FontEntry {
  QString face;
  QFont::StyleHint hint = QFont::AnyStyle;
};

enum class Destination { Text, FontTable, ColorTable, Skip };

// Groups nested deeper than this are read as text of the group that holds
// them: a stream of nothing but opening braces costs no memory for each.
constexpr size_t kMaxDepth = 1000;
// A paragraph keeps this many tab stops, the first ones it sets; more are
// ignored. So a stream whose paragraphs each add one tab stop to those of the
// one before costs no more than a copy of them for each paragraph.
constexpr qsizetype kMaxTabStops = 64;

using TabStops = QList<QTextOption::Tab>;

// Whether `a` and `b` are one list of tab stops, shared by copying (a list
// is copied on write, so a group's stops stay shared until it sets one):
// a check of no cost, where comparing the stops could cost a step for each.
bool sameTabs(const TabStops& a, const TabStops& b) {
  return a.constData() == b.constData() && a.size() == b.size();
}

struct GroupState {
  Destination destination = Destination::Text;
  QTextCharFormat chars;
  // The paragraph's format without its tab stops, which are kept apart: a
  // \tx appends one, where a block format would copy the whole list.
  QTextBlockFormat paragraph;
  TabStops tabs;
  int unicode_skip = 1;  // \ucN: characters that stand in for a \uN
  // In the font table: the entry being read.
  int font_number = 0;
  QFont::StyleHint font_hint = QFont::AnyStyle;
};

// A stretch of text in one format; text() appends to the last run as long as the format stays
// equal.
struct Run {
  QString text;
  QTextCharFormat format;
};

struct Paragraph {
  QTextBlockFormat format;
  TabStops tabs;
  std::vector<Run> runs;
  // Used when the paragraph has no runs, so that an empty line keeps its font and size.
  QTextCharFormat mark;  // the formatting at its end
  // Set by a paragraph mark. It tells an empty line that was closed from the paragraph opened
  // behind the last mark, which read() drops.
  bool ended = false;
};

// ASCII letters only, unlike QChar::isLetter(): an accented letter right after a control word ends
// the word and is text.
bool isLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// ASCII digits only, because controlWord() gets the value by subtracting '0'.
bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

class Reader {
 public:
  // One paragraph exists from the start, so paragraphs_.back() is valid before any text arrives.
  explicit Reader(const QString& rtf) : in_(rtf) { paragraphs_.emplace_back(); }

  void read() {
    groups_.emplace_back();
    applyFont(groups_.back(), 0);
    while (at_ < in_.size()) {
      const QChar c = in_[at_++];
      if (c == u'{') {
        if (groups_.size() < kMaxDepth)
          groups_.push_back(groups_.back());
        else
          ++too_deep_;
      } else if (c == u'}') {
        if (too_deep_ > 0) {
          --too_deep_;
          continue;
        }
        endFontEntry();
        if (groups_.size() > 1) endGroup();
      } else if (c == u'\\') {
        controlWord();
      } else if (c == u'\r' || c == u'\n') {
        // Line ends of the stream itself are no text.
      } else {
        text(c);
      }
    }
    endFontEntry();
    GroupState& g = groups_.back();
    if (!g.chars.hasProperty(QTextFormat::FontFamilies)) applyFont(g, default_font_);
    Paragraph& last = paragraphs_.back();
    if (follows_ != kFrozen) takeFormat(last, groups_[follows_]);
    last.mark = g.chars;
    // A last paragraph mark at the end opens no paragraph of its own.
    if (paragraphs_.size() > 1 && last.runs.empty() && !last.ended) paragraphs_.pop_back();
  }

  int insert(QTextCursor& cursor) const {
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    const int start = cursor.position();
    // Paragraphs in a row that share their format and tab stops share one
    // block format, so that the document takes it in once.
    QTextBlockFormat shared;
    const Paragraph* shared_by = nullptr;
    auto blockFormat = [&](const Paragraph& p) {
      if (!shared_by || !(p.format == shared_by->format) || !sameTabs(p.tabs, shared_by->tabs)) {
        shared = p.format;
        if (!p.tabs.isEmpty()) shared.setTabPositions(p.tabs);
        shared_by = &p;
      }
      return shared;
    };
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
      const Paragraph& p = paragraphs_[i];
      cursor.setBlockFormat(blockFormat(p));
      for (const Run& run : p.runs) cursor.insertText(run.text, run.format);
      const QTextCharFormat& carry = p.runs.empty() ? p.mark : p.runs.back().format;
      if (p.runs.empty()) cursor.setBlockCharFormat(p.mark);
      if (i + 1 < paragraphs_.size()) {
        cursor.insertBlock(blockFormat(paragraphs_[i + 1]), paragraphs_[i + 1].mark);
      } else {
        cursor.setCharFormat(carry);
      }
    }
    if (default_tab_twips_ > 0) {
      QTextOption option = cursor.document()->defaultTextOption();
      option.setTabStopDistance(twipsToPixels(default_tab_twips_));
      cursor.document()->setDefaultTextOption(option);
    }
    cursor.endEditBlock();
    return cursor.position() - start;
  }

 private:
  // Starts behind the backslash and leaves at_ behind the whole word, its number and one blank. A
  // backslash that ends the stream is ignored.
  void controlWord() {
    if (at_ >= in_.size()) return;
    const QChar c = in_[at_];
    if (!isLetter(c)) {
      ++at_;
      controlSymbol(c);
      return;
    }
    const qsizetype word_start = at_;
    while (at_ < in_.size() && isLetter(in_[at_])) ++at_;
    const QString word = in_.mid(word_start, at_ - word_start);
    bool has_number = false;
    long long number = 0;
    bool negative = false;
    // A hyphen is a sign when a digit follows; in "\b-x" it stays in the stream and becomes text.
    if (at_ < in_.size() && in_[at_] == u'-' && at_ + 1 < in_.size() && isDigit(in_[at_ + 1])) {
      negative = true;
      ++at_;
    }
    while (at_ < in_.size() && isDigit(in_[at_])) {
      has_number = true;
      // The cap at 2^40 keeps a long row of digits from overflowing, and the clamp below brings
      // the value into int range: \fs99999999999999 arrives as 2147483647.
      number = std::min<long long>(number * 10 + (in_[at_].unicode() - u'0'), 1LL << 40);
      ++at_;
    }
    if (negative) number = -number;
    // One blank ends a control word and belongs to it.
    if (at_ < in_.size() && in_[at_] == u' ') ++at_;
    controlWord(word, has_number,
                static_cast<int>(std::clamp<long long>(number, -(1LL << 31), (1LL << 31) - 1)));
  }

  void controlSymbol(QChar c) {
    GroupState& g = groups_.back();
    switch (c.unicode()) {
      case u'\\':
      case u'{':
      case u'}':
        text(c);
        break;
      case u'~':
        text(QChar(0x00A0));
        break;
      case u'_':
        text(QChar(0x2011));
        break;
      case u'-':  // an optional hyphen shows nothing
        break;
      case u'*':
        // Groups opened inside inherit the skip, and it ends with the '}' of this group.
        if (g.destination == Destination::Text) g.destination = Destination::Skip;
        break;
      case u'\'': {
        // Two hexadecimal digits, else nothing.
        if (at_ + 2 <= in_.size() && isHexDigit(in_[at_]) && isHexDigit(in_[at_ + 1])) {
          ansi(static_cast<uint8_t>(in_.mid(at_, 2).toInt(nullptr, 16)));
          at_ += 2;
        }
        break;
      }
      case u'\r':
      case u'\n':
        // A backslash before a line end acts as \par. For CR LF the CR makes the paragraph and
        // read() passes over the LF, so the pair gives one.
        paragraphMark();
        break;
      default:
        break;
    }
  }

  void ansi(uint8_t code) {
    if (pending_skip_ > 0) {
      --pending_skip_;
      return;
    }
    // In the font table a byte belongs to the face's name.
    text(ansiChar(code), false);
  }

  void controlWord(const QString& w, bool has_number, int n) {
    GroupState& g = groups_.back();
    const int value = has_number ? n : 1;
    // Destinations.
    if (w == u"fonttbl") {
      g.destination = Destination::FontTable;
      return;
    }
    if (w == u"colortbl") {
      g.destination = Destination::ColorTable;
      colors_.clear();
      color_ = QColor(0, 0, 0);
      color_set_ = false;
      return;
    }
    static const QStringList skipped = {QStringLiteral("stylesheet"),
                                        QStringLiteral("info"),
                                        QStringLiteral("pict"),
                                        QStringLiteral("object"),
                                        QStringLiteral("header"),
                                        QStringLiteral("footer"),
                                        QStringLiteral("headerl"),
                                        QStringLiteral("headerr"),
                                        QStringLiteral("headerf"),
                                        QStringLiteral("footerl"),
                                        QStringLiteral("footerr"),
                                        QStringLiteral("footerf"),
                                        QStringLiteral("footnote"),
                                        QStringLiteral("listtable"),
                                        QStringLiteral("listoverridetable"),
                                        QStringLiteral("filetbl"),
                                        QStringLiteral("revtbl"),
                                        QStringLiteral("rsidtbl"),
                                        QStringLiteral("generator"),
                                        QStringLiteral("xmlnstbl"),
                                        QStringLiteral("themedata"),
                                        QStringLiteral("colorschememapping"),
                                        QStringLiteral("latentstyles"),
                                        QStringLiteral("datastore"),
                                        QStringLiteral("fldinst")};
    if (skipped.contains(w)) {
      g.destination = Destination::Skip;
      return;
    }
    if (g.destination == Destination::Skip) return;

    if (g.destination == Destination::FontTable) {
      if (w == u"f") {
        g.font_number = value;
        g.font_hint = QFont::AnyStyle;
        font_name_.clear();
      } else if (w == u"fmodern") {
        g.font_hint = QFont::TypeWriter;
      } else if (w == u"froman") {
        g.font_hint = QFont::Serif;
      } else if (w == u"fswiss") {
        g.font_hint = QFont::SansSerif;
      } else if (w == u"fscript") {
        g.font_hint = QFont::Cursive;
      } else if (w == u"fdecor") {
        g.font_hint = QFont::Decorative;
      }
      return;
    }
    if (g.destination == Destination::ColorTable) {
      if (w == u"red") color_.setRed(std::clamp(value, 0, 255));
      if (w == u"green") color_.setGreen(std::clamp(value, 0, 255));
      if (w == u"blue") color_.setBlue(std::clamp(value, 0, 255));
      color_set_ = true;
      return;
    }

    if (w == u"par") {
      paragraphMark();
    } else if (w == u"line") {
      text(QChar::LineSeparator);
    } else if (w == u"tab") {
      text(u'\t');
    } else if (w == u"u" && has_number) {
      text(QChar(static_cast<char16_t>(static_cast<uint16_t>(n < 0 ? n + 65536 : n))));
      pending_skip_ = g.unicode_skip;
    } else if (w == u"uc" && has_number) {
      g.unicode_skip = std::max(0, n);
    } else if (w == u"deff" && has_number) {
      default_font_ = n;
    } else if (w == u"deftab" && has_number) {
      if (n > 0) default_tab_twips_ = n;
    } else if (w == u"plain") {
      g.chars = QTextCharFormat();
      applyFont(g, default_font_);
    } else if (w == u"f" && has_number) {
      applyFont(g, n);
    } else if (w == u"fs" && has_number) {
      if (n > 0) g.chars.setFontPointSize(n / 2.0);
    } else if (w == u"b") {
      g.chars.setFontWeight(value ? QFont::Bold : QFont::Normal);
    } else if (w == u"i") {
      g.chars.setFontItalic(value != 0);
    } else if (w == u"ul") {
      g.chars.setFontUnderline(value != 0);
    } else if (w == u"ulnone") {
      g.chars.setFontUnderline(false);
    } else if (w == u"strike") {
      g.chars.setFontStrikeOut(value != 0);
    } else if (w == u"cf" && has_number) {
      if (n >= 1 && n < static_cast<int>(colors_.size()) && colors_[n].isValid())
        g.chars.setForeground(colors_[n]);
      else
        g.chars.clearForeground();
    } else if (w == u"pard") {
      g.paragraph = QTextBlockFormat();
      g.tabs.clear();
    } else if (w == u"ql") {
      g.paragraph.setAlignment(Qt::AlignLeft);
    } else if (w == u"qr") {
      g.paragraph.setAlignment(Qt::AlignRight);
    } else if (w == u"qc") {
      g.paragraph.setAlignment(Qt::AlignHCenter);
    } else if (w == u"qj") {
      g.paragraph.setAlignment(Qt::AlignJustify);
    } else if (w == u"tx" && has_number) {
      if (g.tabs.size() < kMaxTabStops)
        g.tabs << QTextOption::Tab(twipsToPixels(n), QTextOption::LeftTab);
    }
    follow();
  }

  // The paragraph being read takes the paragraph format of the group that
  // last had a say in it: at its paragraph mark, at the end of the stream,
  // or when that group ends. Until then it only notes which group that is.
  void follow() { follows_ = groups_.size() - 1; }

  static void takeFormat(Paragraph& p, const GroupState& g) {
    p.format = g.paragraph;
    p.tabs = g.tabs;
  }

  void endGroup() {
    const size_t ending = groups_.size() - 1;
    if (follows_ == ending) {
      GroupState& inner = groups_[ending];
      const GroupState& outer = groups_[ending - 1];
      if (inner.paragraph == outer.paragraph && sameTabs(inner.tabs, outer.tabs)) {
        follows_ = ending - 1;  // the same format as the group around it
      } else {
        Paragraph& p = paragraphs_.back();
        p.format = std::move(inner.paragraph);
        p.tabs = std::move(inner.tabs);
        follows_ = kFrozen;
      }
    }
    groups_.pop_back();
  }

  // A number missing from the table leaves the face as it is. The 12 points apply when no size is
  // set yet, so an \fs that came before \f survives.
  void applyFont(GroupState& g, int number) {
    const auto it = fonts_.find(number);
    if (it != fonts_.end()) {
      g.chars.setFontFamilies({it->second.face});
      g.chars.setFontStyleHint(it->second.hint);
      g.chars.setFontFixedPitch(it->second.hint == QFont::TypeWriter);
    }
    if (!g.chars.hasProperty(QTextFormat::FontPointSize)) g.chars.setFontPointSize(kDefaultPoints);
  }

  // The font table names an entry with a ';' (or the end of its group).
  void endFontEntry() {
    GroupState& g = groups_.back();
    if (g.destination != Destination::FontTable) return;
    const QString face = font_name_.trimmed();
    font_name_.clear();
    // After "{\f0 Arial;}" this runs twice, for the ';' and for the '}'; the second time the name
    // is empty and nothing is stored.
    if (face.isEmpty()) return;
    // The first entry of a number counts.
    fonts_.emplace(g.font_number, FontEntry{face, g.font_hint});
  }

  void text(QChar c, bool check_skip = true) {
    if (check_skip && pending_skip_ > 0) {
      --pending_skip_;
      return;
    }
    GroupState& g = groups_.back();
    switch (g.destination) {
      case Destination::Skip:
        return;
      case Destination::FontTable:
        if (c == u';')
          endFontEntry();
        else
          font_name_ += c;
        return;
      case Destination::ColorTable:
        if (c == u';') {
          colors_.push_back(color_set_ ? color_ : QColor());
          color_ = QColor(0, 0, 0);
          color_set_ = false;
        }
        return;
      case Destination::Text:
        break;
    }
    // Text without a font of its own is in the default font.
    if (!g.chars.hasProperty(QTextFormat::FontFamilies)) applyFont(g, default_font_);
    Paragraph& p = paragraphs_.back();
    follow();
    if (!p.runs.empty() && p.runs.back().format == g.chars)
      p.runs.back().text += c;
    else
      p.runs.push_back({QString(c), g.chars});
  }

  void paragraphMark() {
    GroupState& g = groups_.back();
    if (g.destination != Destination::Text) return;
    if (!g.chars.hasProperty(QTextFormat::FontFamilies)) applyFont(g, default_font_);
    Paragraph& p = paragraphs_.back();
    takeFormat(p, g);
    p.mark = g.chars;
    p.ended = true;
    paragraphs_.emplace_back();
    follow();
  }

  const QString in_;
  qsizetype at_ = 0;
  std::vector<GroupState> groups_;
  std::vector<Paragraph> paragraphs_;
  std::map<int, FontEntry> fonts_;
  QString font_name_;
  std::vector<QColor> colors_;
  QColor color_{0, 0, 0};
  bool color_set_ = false;
  int default_font_ = 0;
  int default_tab_twips_ = 0;
  int pending_skip_ = 0;
  // Braces opened beyond kMaxDepth and not yet closed.
  size_t too_deep_ = 0;
  // The group whose paragraph format the paragraph being read takes, or
  // kFrozen when it has taken its format already.
  static constexpr size_t kFrozen = static_cast<size_t>(-1);
  size_t follows_ = kFrozen;
};

// --- writing ---

QByteArray number(double value) {
  // Rounds to the nearest whole number, since a length converted from pixels can come out as
  // 719.9999 and truncation would lose a twip.
  return QByteArray::number(static_cast<long long>(std::lround(value)));
}

void escape(QByteArray& out, QStringView text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == u'\t') {
      // The blank ends the word and is taken in again on reading. Without it a following "x" would
      // make the unknown word "tabx".
      out += "\\tab ";
    } else if (u == QChar::LineSeparator) {
      out += "\\line ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else if (const std::optional<uint8_t> b = ansiByte(c)) {
      // Padded to two digits, because the reader accepts exactly two.
      out += "\\'" + QByteArray::number(*b, 16).rightJustified(2, '0');
    } else {
      out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
    }
  }
}

// Fixed pitch is tested first and wins over the style hint. The words match the ones Reader turns
// back into hints; \fnil has no branch there and leaves AnyStyle.
QByteArray familyWord(const QTextCharFormat& format) {
  const QFont font = format.font();
  if (format.fontFixedPitch() || font.styleHint() == QFont::TypeWriter ||
      font.styleHint() == QFont::Monospace)
    return "\\fmodern";
  if (font.styleHint() == QFont::Serif) return "\\froman";
  if (font.styleHint() == QFont::SansSerif) return "\\fswiss";
  return "\\fnil";
}

}  // namespace

double twipsToPixels(double twips) {
  // A twip is 1/1440 of an inch: at 96 dots per inch 720 twips are 48 pixels.
  return twips / 1440.0 * logicalDpi();
}

double pixelsToTwips(double pixels) {
  return pixels / logicalDpi() * 1440.0;
}

// An empty string still yields one empty paragraph: the selection is removed and the result is 0.
int insert(QTextCursor& cursor, const QString& rtf) {
  Reader reader(rtf);
  reader.read();
  return reader.insert(cursor);
}

QByteArray write(const QTextDocument& document) {
  QList<QString> faces;
  QList<QByteArray> face_words;
  QList<QColor> colors;
  auto faceIndex = [&](const QTextCharFormat& format) {
    QString face = format.fontFamilies().toStringList().value(0);
    if (face.isEmpty()) face = document.defaultFont().family();
    qsizetype i = faces.indexOf(face);
    if (i < 0) {
      faces << face;
      face_words << familyWord(format);
      i = faces.size() - 1;
    }
    return i;
  };
  auto colorIndex = [&](const QTextCharFormat& format) -> qsizetype {
    if (format.foreground().style() == Qt::NoBrush) return 0;
    const QColor color = format.foreground().color();
    qsizetype i = colors.indexOf(color);
    if (i < 0) {
      colors << color;
      i = colors.size() - 1;
    }
    return i + 1;  // entry 0 is the automatic colour
  };

  QByteArray body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat para = block.blockFormat();
    body += "\\pard";
    const Qt::Alignment align = para.alignment() & Qt::AlignHorizontal_Mask;
    body += align & Qt::AlignRight     ? "\\qr"
            : align & Qt::AlignHCenter ? "\\qc"
            : align & Qt::AlignJustify ? "\\qj"
                                       : "\\ql";
    for (const QTextOption::Tab& tab : para.tabPositions())
      body += "\\tx" + number(pixelsToTwips(tab.position));
    // An empty paragraph carries the formatting of its mark.
    bool wrote_text = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      double points = format.fontPointSize();
      if (points <= 0) points = document.defaultFont().pointSizeF();
      if (points <= 0) points = kDefaultPoints;
      body += "\\plain\\f" + QByteArray::number(faceIndex(format)) + "\\fs" + number(points * 2);
      if (format.fontWeight() >= QFont::Bold) body += "\\b";
      if (format.fontItalic()) body += "\\i";
      if (format.fontUnderline()) body += "\\ul";
      if (format.fontStrikeOut()) body += "\\strike";
      if (const qsizetype color = colorIndex(format)) body += "\\cf" + QByteArray::number(color);
      body += ' ';
      escape(body, fragment.text());
      wrote_text = true;
    }
    if (!wrote_text) {
      const QTextCharFormat format = block.charFormat();
      double points = format.fontPointSize();
      if (points <= 0) points = document.defaultFont().pointSizeF();
      if (points <= 0) points = kDefaultPoints;
      body +=
          "\\plain\\f" + QByteArray::number(faceIndex(format)) + "\\fs" + number(points * 2) + ' ';
    }
    // A paragraph mark ends every paragraph but the last; an empty last one
    // has its mark too, since a reader takes a mark at the very end of the
    // text for the end of the paragraph before it.
    if (block.next().isValid() || !wrote_text) body += "\\par\r\n";
  }

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
  const double tab = document.defaultTextOption().tabStopDistance();
  if (tab > 0) out += "\\deftab" + number(pixelsToTwips(tab));
  out += "\r\n{\\fonttbl";
  for (qsizetype i = 0; i < faces.size(); ++i) {
    out += "{\\f" + QByteArray::number(i) + face_words[i] + "\\fcharset0 ";
    escape(out, faces[i]);
    out += ";}";
  }
  out += "}\r\n";
  if (!colors.isEmpty()) {
    out += "{\\colortbl;";
    for (const QColor& c : colors)
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
             "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\r\n";
  }
  out += body;
  out += "}\r\n";
  return out;
}

}  // namespace platform::rtf
