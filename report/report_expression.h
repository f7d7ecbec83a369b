#pragma once
// Expressions of the report engine, as filters and computed fields use them:
// literals ('text', "text", 12, 1.5, true, false, null), column names (matched
// without regard to case), + - * / (+ also joins texts), comparisons
// = <> != < > <= >=, LIKE ('%' any run, '_' one character, case ignored),
// IN (a, b, ...), NOT, AND, OR, parentheses, and the functions upper, lower,
// trim, len, left, right, mid, pos, match (regular expression), string,
// number, isnull, if, abs. Texts compare byte for byte; a comparison with a
// null is null, and a null condition counts as false.
//
// Evaluation runs over a batch of rows at a time, column by column, so a
// filter over a million rows costs a few tight loops per operator.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "report/report_rowstore.h"

namespace report {

struct ExprNode;

class Expression {
 public:
  struct Schema {
    std::function<int(const QString&)> resolve;  // column name -> 0-based column, -1
    std::vector<ColType> types;
  };

  ~Expression();
  // nullptr and `error` set when the text is not a valid expression.
  static std::unique_ptr<Expression> parse(const QString& text, const Schema& schema,
                                           QString* error);

  // out[i] = 1 when the expression is true for physical row rows[i].
  void evalMask(const RowStore& store, const uint32_t* rows, size_t n, uint8_t* out) const;
  // The value for one row, as text (null gives an empty text).
  QString evalText(const RowStore& store, uint32_t row) const;
  bool isBoolean() const;

 private:
  Expression() = default;
  std::unique_ptr<ExprNode> root_;
};

}  // namespace report
