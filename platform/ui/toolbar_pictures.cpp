#include "platform/ui/toolbar_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace platform {

namespace {

// An icon drawn at the usual toolbar sizes by `draw(painter, size)`.
template <class Draw>
QIcon drawnIcon(Draw draw) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, static_cast<double>(size));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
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
    const bool vertical = picture == QLatin1String("SizeVertical!");
    const QPointF c = sheet.center();
    const double half = (vertical ? sheet.height() : sheet.width()) / 2 - w * 2;
    const double head = size * 0.14;
    const QPointF a = vertical ? QPointF(c.x(), c.y() - half) : QPointF(c.x() - half, c.y());
    const QPointF b = vertical ? QPointF(c.x(), c.y() + half) : QPointF(c.x() + half, c.y());
    p.drawLine(a, b);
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
  if (picture == QLatin1String("Custom032!") || picture == QLatin1String("SizeVertical!") ||
      picture == QLatin1String("SizeHorizontal!"))
    return drawnPicture(picture);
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
    return QIcon::fromTheme(QLatin1String(row.theme),
                            QApplication::style()->standardIcon(row.fallback));
  }
  return {};
}

}  // namespace platform
