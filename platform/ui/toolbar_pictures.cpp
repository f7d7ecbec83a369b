/*
 * Turns a picture name into an icon in one of two ways. Some names are painted with QPainter at
 * several pixel sizes through one shared helper; the other known names are found in a table that
 * pairs a theme icon with a standard icon of the style. toolbarPicture tests the painted names
 * first, and only on the way to the table does it see to the icon theme, once per process. Drawing
 * and lookup both need a running QApplication, which supplies colours and style. Finished icons
 * are not cached here.
 */
#include "platform/ui/toolbar_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An icon drawn at the usual toolbar sizes by `draw(painter, size)`.
template <class Draw>
QIcon drawnIcon(Draw draw) {
  QIcon icon;
  // Each size is painted anew instead of scaled, so the callbacks can keep lines from getting too
  // thin at 16 pixels. They work in fractions of `size`.
  for (int size : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined; without this fill the background would not be
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, static_cast<double>(size));
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The window-arrangement pictures, which no icon theme has: small drawings
// of the arrangement in the palette's text colour.
QIcon arrangementPicture(const QString& picture) {
  // The callback runs before drawnIcon returns, so capturing `picture` by reference is enough. The
  // colours are read at that moment and fixed in the pixmaps: a later palette change shows only in
  // icons requested after it.
  return drawnIcon([&](QPainter& p, double size) {
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    const QColor fill = QApplication::palette().color(QPalette::Highlight).lighter(150);
    p.setPen(QPen(ink, std::max(1.0, size / 16.0)));
    p.setBrush(fill);
    // The margin is an eighth of the size: at 16 pixels it is 2, which leaves a 12 by 12 area for
    // the windows.
    const double m = size / 8.0;
    const QRectF all(m, m, size - 2 * m, size - 2 * m);
    auto box = [&](const QRectF& r) {
      p.drawRect(r);
      // The title bar takes a fifth of the window's height but at least 2 pixels. At size 16 a
      // half-height window is 5.5 high, and a fifth of that, 1.1, would hardly show.
      p.fillRect(QRectF(r.left(), r.top(), r.width(), std::max(2.0, r.height() / 5)), ink);
    };
    if (picture == QLatin1String("Tile!")) {
      // Two windows with half a margin between them: at size 16 each is (12 - 1) / 2 = 5.5 wide,
      // the second starts at 8.5 and ends at 14, the area's right edge.
      const double w = (all.width() - m / 2) / 2;
      box(QRectF(all.left(), all.top(), w, all.height()));
      box(QRectF(all.left() + w + m / 2, all.top(), w, all.height()));
    } else if (picture == QLatin1String("Horizontal!")) {
      const double h = (all.height() - m / 2) / 2;
      box(QRectF(all.left(), all.top(), all.width(), h));
      box(QRectF(all.left(), all.top() + h + m / 2, all.width(), h));
    } else if (picture == QLatin1String("Layer!")) {
      box(all);
      p.drawLine(QPointF(all.left() + m, all.center().y()),
                 QPointF(all.right() - m, all.center().y()));
    } else {  // Cascade!
      const double s = all.width() * 0.62;
      // Two steps use up the space one window leaves free, so the third ends exactly at the area's
      // corner. At size 16: s = 7.44, step = 2.28, and 2 + 4.56 + 7.44 = 14.
      const double step = (all.width() - s) / 2;
      for (int i = 0; i < 3; ++i) box(QRectF(all.left() + i * step, all.top() + i * step, s, s));
    }
  });
}

// The Reload picture: a circular arrow in the highlight colour. The icon
// themes draw theirs in light grey, which reads as a disabled button.
QIcon reloadPicture() {
  return drawnIcon([](QPainter& p, double size) {
    const QColor ink = QApplication::palette().color(QPalette::Highlight);
    const double w = std::max(1.5, size / 8.0);
    // The pen straddles the ring's outline, so half its width is added to keep the stroke's outer
    // edge a sixth of the size from the border. At size 24 the pen is 3 wide and the inset 4 + 1.5
    // = 5.5.
    const double m = size / 6.0 + w / 2;
    const QRectF ring(m, m, size - 2 * m, size - 2 * m);
    p.setPen(QPen(ink, w, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // From the top clockwise round to the right, leaving a gap at the top right.
    p.drawArc(ring, 90 * 16, -290 * 16);
    // The arrow head at the open end, pointing clockwise.
    const QPointF tip(ring.center().x() + ring.width() / 2 * std::cos(qDegreesToRadians(20.0)),
                      ring.center().y() - ring.height() / 2 * std::sin(qDegreesToRadians(20.0)));
    const double h = size / 4.0;
    QPolygonF head;
    head << QPointF(tip.x() - h * 0.9, tip.y() - h * 0.15)
         << QPointF(tip.x() + h * 0.55, tip.y() - h * 0.35)
         << QPointF(tip.x() + h * 0.1, tip.y() + h * 0.95);
    // The head is filled without an outline, which would make it larger by half the pen's width on
    // each side.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
  });
}

// A sheet of paper with a double arrow across it (height or width), or a
// ruler.
QIcon drawnPicture(const QString& picture) {
  return drawnIcon([&](QPainter& p, double size) {
    const QPalette pal = QApplication::palette();
    const QColor ink = pal.color(QPalette::WindowText);
    const QColor accent = pal.color(QPalette::Highlight);
    const double w = std::max(1.0, size / 16.0);
    if (picture == QLatin1String("Custom032!")) {  // the ruler
      const QRectF body(size * 0.06, size * 0.3, size * 0.88, size * 0.4);
      p.setPen(QPen(ink, w));
      p.setBrush(QColor(240, 214, 120));
      p.drawRect(body);
      // Seven ticks divide the body into eighths, the even ones longer. At size 48 the body is
      // 19.2 high, so ticks are 9.6 or about 5.4 long.
      for (int i = 1; i < 8; ++i) {
        const double x = body.left() + body.width() * i / 8;
        const double len = body.height() * (i % 2 == 0 ? 0.5 : 0.28);
        p.drawLine(QPointF(x, body.top()), QPointF(x, body.top() + len));
      }
      return;
    }
    const QRectF sheet(size * 0.2, size * 0.08, size * 0.6, size * 0.84);
    p.setPen(QPen(ink, w));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(sheet);
    p.setPen(QPen(accent, w * 1.6, Qt::SolidLine, Qt::RoundCap));
    // Any name but "SizeVertical!" gets the horizontal arrow here; the caller passes only
    // "SizeHorizontal!" besides.
    const bool vertical = picture == QLatin1String("SizeVertical!");
    const QPointF c = sheet.center();
    // Two line widths are held back at each end so that the arrow stays inside the sheet's
    // outline. At size 48 the vertical half length is 20.16 - 6 = 14.16, the horizontal one 14.4 -
    // 6 = 8.4.
    const double half = (vertical ? sheet.height() : sheet.width()) / 2 - w * 2;
    const double head = size * 0.14;
    const QPointF a = vertical ? QPointF(c.x(), c.y() - half) : QPointF(c.x() - half, c.y());
    const QPointF b = vertical ? QPointF(c.x(), c.y() + half) : QPointF(c.x() + half, c.y());
    p.drawLine(a, b);
    // Each head is two 45 degree strokes running back from the tip. Since y grows downwards, the
    // strokes at the upper end `a` add to y and those at the lower end `b` subtract.
    if (vertical) {
      p.drawLine(a, a + QPointF(-head, head));
      p.drawLine(a, a + QPointF(head, head));
      p.drawLine(b, b + QPointF(-head, -head));
      p.drawLine(b, b + QPointF(head, -head));
    } else {
      p.drawLine(a, a + QPointF(head, -head));
      p.drawLine(a, a + QPointF(head, head));
      p.drawLine(b, b + QPointF(-head, -head));
      p.drawLine(b, b + QPointF(-head, head));
    }
  });
}

}  // namespace

QIcon toolbarPicture(const QString& picture) {
  static const struct {
    const char* picture;
    const char* theme;
    QStyle::StandardPixmap fallback;
  } table[] = {
      {"Custom050!", "document-open", QStyle::SP_DialogOpenButton},
      {"Open!", "document-open", QStyle::SP_DialogOpenButton},
      {"Custom039!", "window-close", QStyle::SP_DialogCloseButton},
      {"SaveAs!", "document-save-as", QStyle::SP_DialogSaveButton},
      {"Print!", "document-print", QStyle::SP_FileDialogDetailedView},
      {"Exit!", "application-exit", QStyle::SP_DialogCloseButton},
      {"SizeBoth!", "zoom-in", QStyle::SP_FileDialogContentsView},
      {"VCRFirst!", "go-first", QStyle::SP_MediaSkipBackward},
      {"VCRPrior!", "go-previous", QStyle::SP_ArrowLeft},
      {"VCRNext!", "go-next", QStyle::SP_ArrowRight},
      {"VCRLast!", "go-last", QStyle::SP_MediaSkipForward},
      {"Custom062!", "go-jump", QStyle::SP_ArrowForward},
      {"New!", "document-new", QStyle::SP_FileIcon},
      {"Undo!", "edit-undo", QStyle::SP_ArrowBack},
      {"Cut!", "edit-cut", QStyle::SP_DialogDiscardButton},
      {"Copy!", "edit-copy", QStyle::SP_FileLinkIcon},
      {"Paste!", "edit-paste", QStyle::SP_DialogApplyButton},
      {"Clear!", "edit-delete", QStyle::SP_TrashIcon},
      {"SelectAll!", "edit-select-all", QStyle::SP_FileDialogListView},
      {"Sort!", "view-sort-ascending", QStyle::SP_ArrowUp},
      {"Where!", "edit-find", QStyle::SP_FileDialogContentsView},
      {"EditDataGrid!", "document-print-preview", QStyle::SP_FileDialogDetailedView},
      {"Preferences!", "preferences-system", QStyle::SP_FileDialogInfoView},
      {"Run!", "system-run", QStyle::SP_MediaPlay},
      {"Help!", "help-contents", QStyle::SP_DialogHelpButton},
  };
  if (picture == QLatin1String("Tile!") || picture == QLatin1String("Horizontal!") ||
      picture == QLatin1String("Layer!") || picture == QLatin1String("Cascade!"))
    return arrangementPicture(picture);
  if (picture == QLatin1String("Continue!")) return reloadPicture();
  if (picture == QLatin1String("Custom032!") || picture == QLatin1String("SizeVertical!") ||
      picture == QLatin1String("SizeHorizontal!"))
    return drawnPicture(picture);
  // A static's initializer runs once, at the first call that gets this far. The theme is switched
  // only if the current one lacks the probe icon, and put back if the replacement lacks it too,
  // leaving the style's icons to fill in.
  static const bool theme_ready = [] {
    if (!QIcon::hasThemeIcon(QStringLiteral("document-open"))) {
      const QString before = QIcon::themeName();
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      if (!QIcon::hasThemeIcon(QStringLiteral("document-open"))) QIcon::setThemeName(before);
    }
    return true;
  }();
  (void)theme_ready;
  for (const auto& row : table) {
    if (picture != QLatin1String(row.picture)) continue;
    // The style's icon is built on each call, even when the theme has the image and it goes
    // unused.
    return QIcon::fromTheme(QLatin1String(row.theme),
                            QApplication::style()->standardIcon(row.fallback));
  }
  return {};
}

}  // namespace platform
