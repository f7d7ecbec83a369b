#pragma once
// The number of pages of a PDF file as Qt's PDF writer writes it (its page
// objects), -1 when the file cannot be read or is no PDF.

#include <QString>

namespace testing_support {
int pdfPageCount(const QString& path);
}
