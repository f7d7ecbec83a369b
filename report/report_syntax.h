#pragma once
// A definition as syntax text, and back: what "datawindow.syntax" answers,
// what a report is created from (Report::Create) and how a report file keeps
// its definition.
//
//   release 6;
//   datawindow(color=1090519039 zoom=100 print.margin.left=110 ... )
//   header(height=72 ) summary(height=0 ) footer(height=0 ) detail(height=60 )
//   table(column=(type=char(25) name=objecttype dbname="objecttype" ) ... )
//   text(band=header alignment="2" text="Type" x="9" y="8" ... name=objecttype_t )
//   column(band=detail id=1 x="9" ... name=objecttype )
//   compute(band=detail expression="''" ... name=rightend )
//   line(band=header x1="0" y1="68" x2="500" y2="68" ... name=l_1 )
//
// Each group is a name and its attributes in parentheses; an attribute is a
// name, "=" and a value: a word, a text in double (or single) quotes, where
// "~" escapes the next character ("~t" a tab, "~n" a line feed, "~r" a
// carriage return, "~~" a tilde, "~"" a quote), or a group of attributes in
// parentheses (the table's columns). Attribute names are the property names
// of Modify ("font.face", "print.copies"). A value of the form
// "<value><tab><expression>" gives the property a value and keeps the
// expression with it (Object::expressions). Attributes the engine does not
// know are passed over; groups it does not know are refused.

#include <QString>
#include <optional>

#include "report/report_definition.h"

namespace report {

QString definitionSyntax(const Definition& def);

// The definition of `syntax`; nothing, with `error` telling why, when it is
// not a definition.
std::optional<Definition> parseDefinitionSyntax(const QString& syntax, QString* error);

// A text as a quoted value of the syntax and of Modify ("'a~'b'" for a'b).
QString quotedValue(const QString& text, QChar quote = u'"');

}  // namespace report
