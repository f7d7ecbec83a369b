#pragma once
// Rich text (RTF) in and out of a QTextDocument, for the rich-text editor
// control (platform/richedit/rich_text_edit.h).
//
// Reading takes what plain documents carry: the font table (the first entry
// of a font number counts), the colour table, fonts, point sizes, bold,
// italic, underline, strike-out and text colour, paragraphs with their
// alignment and tab stops (the first 64 of a paragraph), the default tab
// width, tabs, line breaks, ANSI (\'hh) and Unicode (\uN) characters. Other
// destinations (style sheets, document information, pictures, \* groups) are
// skipped. Unbalanced braces end groups as far as there are groups to end; a
// stream that stops inside a group is read up to its end; groups nested more
// than 1000 deep count as part of the group around them. A read costs time
// and memory in proportion to the stream (tab stops included) and to the
// document it gives.
//
// Writing gives a complete RTF document of the text, paragraph by paragraph
// (reading it back gives the same paragraphs, an empty last one included),
// with the fonts, sizes, styles, colours, alignments and tab stops that the
// document holds; characters outside the ASCII range go out as ANSI (\'hh)
// when Windows-1252 has them, else as Unicode (\uN).

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace platform::rtf {

// Inserts the rich text `rtf` at `cursor`, replacing its selection. A last
// paragraph mark at the very end of the stream ends the last paragraph and
// opens no new one. Afterwards the cursor stands behind the inserted text,
// and what is typed there next takes the formatting of the last inserted
// character (of the last paragraph mark when the last paragraph is empty).
// Returns the number of characters inserted, paragraph breaks included.
int insert(QTextCursor& cursor, const QString& rtf);

// The whole document as RTF.
QByteArray write(const QTextDocument& document);

// Twips (1/1440 inch) and the pixels of the screen's logical resolution, in
// which the document lays out its tab stops.
double twipsToPixels(double twips);
double pixelsToTwips(double pixels);

}  // namespace platform::rtf
