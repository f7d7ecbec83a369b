/*
 * Counts the page objects of a PDF by searching its raw bytes for a pattern, without parsing it.
 */
#include "tests/support/pdf_pages.h"

#include <QFile>
#include <QRegularExpression>

namespace testing_support {

int pdfPageCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  if (!bytes.startsWith("%PDF-")) return -1;
  // The lookahead rejects "/Type /Pages", which names a page tree node and not a page.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return static_cast<int>(QString::fromLatin1(bytes).count(page));
}

}  // namespace testing_support
