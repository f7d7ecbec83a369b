/*
 * Parses an expression over the columns of a row store into a tree of nodes and evaluates that
 * tree for many rows at a time. Parser reads the text by recursive descent and settles the type of
 * each node, so that evaluation can pick the right vector without converting. Each node fills a
 * Vec with the results for the batch of rows in Ctx, taking its operands from its child nodes.
 * Nulls travel beside the values as a mask, which stays empty where possible because the quick
 * loops depend on that. evalMask runs the tree in chunks to select rows, and evalText runs it for
 * a single row.
 */
#include "report/report_expression.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace report {

// Null is the type of a bare `null`, which the parser accepts beside any other type in
// comparisons, conditions and arguments.
enum class VT { Num, Str, Bool, Null };

// The results of one node for a batch. `type` tells which vector counts: num, str or val. With
// `konst` set, the vectors hold a single element that stands for every row. The views in `str` may
// look into `own`, so `own` must not be resized, and the Vec not copied, while `str` is still
// read.
struct Vec {
  VT type = VT::Null;
  bool konst = false;
  std::vector<double> num;
  std::vector<std::string_view> str;
  std::vector<std::string> own;
  std::vector<uint8_t> val;
  std::vector<uint8_t> nul;  // empty: nothing null
  // Maps a row of the batch to its element; indexing without it runs past the end of a constant's
  // single element.
  size_t at(size_t i) const { return konst ? 0 : i; }
  bool isNull(size_t i) const { return type == VT::Null || (!nul.empty() && nul[at(i)]); }
  // Makes the mask on the first null. `n` is the batch size, and `konst` must be settled before,
  // as it decides the length of the mask.
  void setNull(size_t i, size_t n) {
    if (nul.empty()) nul.assign(konst ? 1 : n, 0);
    nul[at(i)] = 1;
  }
};

struct Ctx {
  const RowStore* store;
  // Physical row numbers in the store, n of them. Results are numbered by position in this list:
  // with rows {7, 2}, element 0 belongs to row 7.
  const uint32_t* rows;
  size_t n;
};

struct ExprNode {
  // Set by the parser and not changed by eval, which is const.
  VT type = VT::Null;
  virtual ~ExprNode() = default;
  virtual void eval(const Ctx& ctx, Vec& out) const = 0;
  // True just for literals; 1 + 2 is not one although it yields a constant Vec. The parser relies
  // on this when it casts such a node to ConstNode.
  virtual bool isConst() const { return false; }
};

namespace {

using NodePtr = std::unique_ptr<ExprNode>;

struct ConstNode : ExprNode {
  double num = 0;
  std::string str;
  bool b = false;
  bool isConst() const override { return true; }
  void eval(const Ctx&, Vec& out) const override {
    out.type = type;
    out.konst = true;
    out.nul.clear();
    switch (type) {
      case VT::Num:
        out.num.assign(1, num);
        break;
      case VT::Str:
        out.own.assign(1, str);
        // The view is taken after `own` is filled, since it looks into the string stored there.
        out.str.assign(1, std::string_view(out.own[0]));
        break;
      case VT::Bool:
        out.val.assign(1, b ? 1 : 0);
        break;
      case VT::Null:
        // A null has no value element at all, so readers must ask isNull before they touch num,
        // str or val.
        out.nul.assign(1, 1);
        break;
    }
  }
};

struct ColNode : ExprNode {
  int col = 0;
  void eval(const Ctx& ctx, Vec& out) const override {
    const RowStore::Column& c = ctx.store->column(col);
    out.type = type;
    out.konst = false;
    out.nul.clear();
    const uint32_t* rows = ctx.rows;
    const size_t n = ctx.n;
    if (type == VT::Str) {
      out.str.resize(n);
      // Gathers views in the order of the batch instead of copying the texts.
      for (size_t i = 0; i < n; ++i) out.str[i] = c.text(rows[i]);
    } else {
      out.num.resize(n);
      double* d = out.num.data();
      // The visitor gets the values in the form the column stores them, and each is widened to
      // double, the one number type of expressions.
      c.visitNumbers([&](auto values) {
        for (size_t i = 0; i < n; ++i) d[i] = static_cast<double>(values[rows[i]]);
      });
    }
    // Without nulls in the column the mask stays empty, which keeps the quick paths further up the
    // tree open.
    if (!c.null.empty()) {
      out.nul.resize(n);
      for (size_t i = 0; i < n; ++i) out.nul[i] = c.null[rows[i]];
    }
  }
};

// A result is null where either operand is. Needs out.konst to be set, as the mask gets one
// element or n by it. A constant beside a column with the mask {0,1,0} gives {0,1,0}.
void mergeNulls(const Vec& a, const Vec& b, Vec& out, size_t n) {
  out.nul.clear();
  if (a.nul.empty() && b.nul.empty() && a.type != VT::Null && b.type != VT::Null) return;
  out.nul.assign(out.konst ? 1 : n, 0);
  for (size_t i = 0; i < out.nul.size(); ++i) out.nul[i] = a.isNull(i) || b.isNull(i);
}

struct NotNode : ExprNode {
  NodePtr a;
  void eval(const Ctx& ctx, Vec& out) const override {
    Vec v;
    a->eval(ctx, v);
    out.type = VT::Bool;
    out.konst = v.konst;
    const size_t m = v.konst ? 1 : ctx.n;
    out.val.resize(m);
    // An operand of type Null has no values, hence the test for an empty `val`. Null rows are
    // flipped too, but the mask carried over below hides them: NOT null stays null.
    for (size_t i = 0; i < m; ++i) out.val[i] = v.val.empty() ? 0 : !v.val[i];
    out.nul = v.type == VT::Null ? std::vector<uint8_t>(m, 1) : v.nul;
  }
};

struct NegNode : ExprNode {
  NodePtr a;
  void eval(const Ctx& ctx, Vec& out) const override {
    // Evaluates the operand right into `out` and negates it there, so type, constness and nulls
    // carry over untouched.
    a->eval(ctx, out);
    for (double& d : out.num) d = -d;
  }
};

// AND and OR with three outcomes. A side that decides the result wins over a null: false AND null
// is false, true OR null is true. Otherwise a null on either side makes the result null, as in
// true AND null.
struct LogicNode : ExprNode {
  bool is_and = true;
  NodePtr a, b;
  void eval(const Ctx& ctx, Vec& out) const override {
    Vec x, y;
    a->eval(ctx, x);
    b->eval(ctx, y);
    const size_t n = ctx.n;
    out.type = VT::Bool;
    out.konst = x.konst && y.konst;
    const size_t m = out.konst ? 1 : n;
    out.val.resize(m);
    // Neither side can be null here, so the bytes, 0 or 1, are combined bitwise without a branch
    // per row.
    const bool plain = x.nul.empty() && y.nul.empty() && x.type == VT::Bool && y.type == VT::Bool;
    if (plain) {
      out.nul.clear();
      const uint8_t* xv = x.val.data();
      const uint8_t* yv = y.val.data();
      // A step of 0 keeps reading element 0 of a constant side, while a step of 1 walks along the
      // rows. The comparison and arithmetic loops do the same.
      const size_t xs = x.konst ? 0 : 1, ys = y.konst ? 0 : 1;
      if (is_and)
        for (size_t i = 0; i < m; ++i) out.val[i] = xv[i * xs] & yv[i * ys];
      else
        for (size_t i = 0; i < m; ++i) out.val[i] = xv[i * xs] | yv[i * ys];
      return;
    }
    out.nul.assign(m, 0);
    for (size_t i = 0; i < m; ++i) {
      const bool xn = x.isNull(i), yn = y.isNull(i);
      // The values are read after the null test, because a side of type Null has an empty `val`.
      const bool xv = !xn && x.val[x.at(i)], yv = !yn && y.val[y.at(i)];
      if (is_and) {
        if ((!xn && !xv) || (!yn && !yv))
          out.val[i] = 0;
        else if (xn || yn)
          out.nul[i] = 1, out.val[i] = 0;
        else
          out.val[i] = 1;
      } else {
        if (xv || yv)
          out.val[i] = 1;
        else if (xn || yn)
          out.nul[i] = 1, out.val[i] = 0;
        else
          out.val[i] = 0;
      }
    }
  }
};

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Serves the texts and conditions of CmpNode. Texts are ordered by their bytes, so 'Z' comes
// before 'a' and case counts.
template <class T>
inline bool cmp(Op op, const T& a, const T& b) {
  switch (op) {
    case Op::Eq:
      return a == b;
    case Op::Ne:
      return a != b;
    case Op::Lt:
      return a < b;
    case Op::Gt:
      return a > b;
    case Op::Le:
      return a <= b;
    case Op::Ge:
      return a >= b;
  }
  return false;
}

// The comparison of a fixed operator, so that the loops below compile to one
// tight loop per operator.
template <Op op, class T>
inline bool cmpFixed(const T& x, const T& y) {
  if constexpr (op == Op::Eq)
    return x == y;
  else if constexpr (op == Op::Ne)
    return x != y;
  else if constexpr (op == Op::Lt)
    return x < y;
  else if constexpr (op == Op::Gt)
    return x > y;
  else if constexpr (op == Op::Le)
    return x <= y;
  else
    return x >= y;
}

// Calls f(std::integral_constant<Op, op>{}) for the operator `op`.
template <class F>
void withOp(Op op, F&& f) {
  // The operator is chosen once for a whole batch. The type passed to `f` carries it at compile
  // time, so the loop inside need not test it again for each row.
  switch (op) {
    case Op::Eq:
      return f(std::integral_constant<Op, Op::Eq>{});
    case Op::Ne:
      return f(std::integral_constant<Op, Op::Ne>{});
    case Op::Lt:
      return f(std::integral_constant<Op, Op::Lt>{});
    case Op::Gt:
      return f(std::integral_constant<Op, Op::Gt>{});
    case Op::Le:
      return f(std::integral_constant<Op, Op::Le>{});
    case Op::Ge:
      return f(std::integral_constant<Op, Op::Ge>{});
  }
}

template <Op op>
void cmpNumLoop(const double* a, size_t as, const double* b, size_t bs, uint8_t* out, size_t m) {
  for (size_t i = 0; i < m; ++i) out[i] = cmpFixed<op>(a[i * as], b[i * bs]);
}

// `values`: a column's values by physical row (RowStore::Column::visitNumbers).
template <Op op, class V, class K>
void cmpColumnLoop(V values, const uint32_t* rows, size_t n, K k, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) out[i] = cmpFixed<op>(static_cast<K>(values[rows[i]]), k);
}

// Compares a number column without first gathering it into a Vec. Each value is converted to K,
// the type of the constant, before the comparison.
template <class V, class K>
void cmpColumn(Op op, V values, const uint32_t* rows, size_t n, K k, uint8_t* out) {
  withOp(op, [&](auto o) { cmpColumnLoop<decltype(o)::value>(values, rows, n, k, out); });
}

// A comparison. The parser fills the fast_ fields when a bare column stands on the left and a
// literal on the right; everything else evaluates both sides.
struct CmpNode : ExprNode {
  Op op = Op::Eq;
  NodePtr a, b;
  // A column against a constant: compared straight from the column's vector.
  int fast_col = -1;
  // Both copied from the literal; the type of the column decides which of them is read.
  double fast_num = 0;
  std::string fast_str;

  // Returns false when it has no quick way, which is the case for texts compared by order. The
  // caller then runs the general path, which sets the type, constness and size of `out` anew.
  bool evalFast(const Ctx& ctx, Vec& out) const {
    const RowStore::Column& c = ctx.store->column(fast_col);
    const size_t n = ctx.n;
    const uint32_t* rows = ctx.rows;
    out.type = VT::Bool;
    out.konst = false;
    out.val.resize(n);
    uint8_t* o = out.val.data();
    if (c.type != ColType::Char) {
      c.visitNumbers([&](auto values) { cmpColumn(op, values, rows, n, fast_num, o); });
    } else {
      if (op != Op::Eq && op != Op::Ne) return false;
      const bool eq = op == Op::Eq;
      const auto klen = static_cast<uint32_t>(fast_str.size());
      const char* kd = fast_str.data();
      if (c.in_place == InPlace::Letter) {  // one character a row: which of the 256 match
        // With one character to a row there are just 256 possible cells, so the literal is
        // compared with each of them once and a row then costs one table look-up. `eq` is worked
        // in already: for <> the table is inverted.
        bool match[256];
        for (int ch = 0; ch < 256; ++ch)
          match[ch] = (RowStore::letterText(static_cast<unsigned char>(ch)) == fast_str) == eq;
        for (size_t i = 0; i < n; ++i) o[i] = match[c.letter(rows[i])];
      } else if (klen == 0) {  // the empty text: a column of empty texts may have no bytes at all
        const uint32_t* len = c.len.data();
        for (size_t i = 0; i < n; ++i) o[i] = (len[rows[i]] == 0) == eq;
      } else {
        const char* bytes = c.bytes.data();
        const uint32_t* len = c.len.data();
        const uint32_t* off = c.off.data();
        if (klen == 1) {  // one-letter codes such as block types
          const char k0 = kd[0];
          for (size_t i = 0; i < n; ++i) {
            const uint32_t r = rows[i];
            o[i] = (len[r] == 1 && bytes[off[r]] == k0) == eq;
          }
        } else {
          for (size_t i = 0; i < n; ++i) {
            const uint32_t r = rows[i];
            // The length is tested first. It rules out most rows cheaply and makes sure that
            // memcmp reads no further than the text of the row.
            o[i] = (len[r] == klen && std::memcmp(bytes + off[r], kd, klen) == 0) == eq;
          }
        }
      }
    }
    out.nul.clear();
    // Rows with a null were compared as well; the mask makes their results count as null.
    if (!c.null.empty()) {
      out.nul.resize(n);
      for (size_t i = 0; i < n; ++i) out.nul[i] = c.null[rows[i]];
    }
    return true;
  }

  void eval(const Ctx& ctx, Vec& out) const override {
    if (fast_col >= 0 && evalFast(ctx, out)) return;
    Vec x, y;
    a->eval(ctx, x);
    b->eval(ctx, y);
    out.type = VT::Bool;
    out.konst = x.konst && y.konst;
    const size_t m = out.konst ? 1 : ctx.n;
    out.val.resize(m);
    const size_t xs = x.konst ? 0 : 1, ys = y.konst ? 0 : 1;
    // The parser has made both sides the same type unless one is Null, so these branches cover all
    // pairs that have values.
    if (x.type == VT::Num && y.type == VT::Num) {
      const double* xa = x.num.data();
      const double* ya = y.num.data();
      uint8_t* res = out.val.data();
      withOp(op, [&](auto o) { cmpNumLoop<decltype(o)::value>(xa, xs, ya, ys, res, m); });
    } else if (x.type == VT::Str && y.type == VT::Str) {
      if (op == Op::Eq || op == Op::Ne) {
        const bool eq = op == Op::Eq;
        for (size_t i = 0; i < m; ++i) {
          const std::string_view& p = x.str[i * xs];
          const std::string_view& q = y.str[i * ys];
          out.val[i] = (p == q) == eq;
        }
      } else {
        for (size_t i = 0; i < m; ++i) out.val[i] = cmp(op, x.str[i * xs], y.str[i * ys]);
      }
    } else if (x.type == VT::Bool && y.type == VT::Bool) {
      for (size_t i = 0; i < m; ++i) out.val[i] = cmp(op, x.val[i * xs], y.val[i * ys]);
    } else {
      // One side is the bare null and there is nothing to compare. mergeNulls then marks all
      // elements null, so `x = null` is not true even for a null x; isnull(x) is the test for
      // that.
      std::fill(out.val.begin(), out.val.end(), 0);
    }
    mergeNulls(x, y, out, ctx.n);
  }
};

struct ArithNode : ExprNode {
  char op = '+';
  NodePtr a, b;
  void eval(const Ctx& ctx, Vec& out) const override {
    Vec x, y;
    a->eval(ctx, x);
    b->eval(ctx, y);
    out.type = type;
    out.konst = x.konst && y.konst;
    const size_t m = out.konst ? 1 : ctx.n;
    const size_t xs = x.konst ? 0 : 1, ys = y.konst ? 0 : 1;
    // Comes before the values, because a division by zero below adds its own nulls to this mask
    // and a later merge would clear them.
    mergeNulls(x, y, out, ctx.n);
    if (type == VT::Str) {
      // `own` gets its full size before the first view is taken. Growing it inside the loop could
      // move the strings, and short texts are kept inside the string object itself, so earlier
      // views would dangle.
      out.own.resize(m);
      out.str.resize(m);
      for (size_t i = 0; i < m; ++i) {
        out.own[i].assign(x.str[i * xs]);
        out.own[i].append(y.str[i * ys]);
        out.str[i] = out.own[i];
      }
      return;
    }
    out.num.resize(m);
    for (size_t i = 0; i < m; ++i) {
      const double p = x.num[i * xs], q = y.num[i * ys];
      switch (op) {
        case '+':
          out.num[i] = p + q;
          break;
        case '-':
          out.num[i] = p - q;
          break;
        case '*':
          out.num[i] = p * q;
          break;
        default:
          // A zero divisor gives null rather than infinity: 5 / 0 is null, and so is anything
          // computed from it by further arithmetic.
          if (q == 0) {
            out.num[i] = 0;
            out.setNull(i, ctx.n);
          } else {
            out.num[i] = p / q;
          }
      }
    }
  }
};

// LIKE: '%' matches any run, '_' one character; case is ignored (ASCII).
bool likeMatch(std::string_view s, std::string_view p) {
  // On a mismatch the match goes back to the last '%' and lets it take one more character. For
  // "abcbd" against "a%bd", the 'b' at 1 fits but 'c' is not 'd'; `mark` moves to 2 and then 3,
  // where "bd" fits. Going back to the last '%' is enough, so no recursion is needed.
  size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
  auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  while (si < s.size()) {
    // '%' is kept out of the plain comparison, so a '%' in the text itself cannot use up the
    // wildcard as an ordinary character.
    if (pi < p.size() && (p[pi] == '_' || (p[pi] != '%' && low(p[pi]) == low(s[si])))) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == '%') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  // With the text used up, whatever is left of the pattern must have been '%' signs, which match
  // nothing as well.
  return pi == p.size();
}

struct LikeNode : ExprNode {
  bool negate = false;
  NodePtr a, b;
  void eval(const Ctx& ctx, Vec& out) const override {
    Vec x, y;
    a->eval(ctx, x);
    b->eval(ctx, y);
    out.type = VT::Bool;
    out.konst = x.konst && y.konst;
    const size_t m = out.konst ? 1 : ctx.n;
    out.val.resize(m);
    // Rows with a null are matched too and hidden afterwards by the merged mask.
    for (size_t i = 0; i < m; ++i) out.val[i] = likeMatch(x.str[x.at(i)], y.str[y.at(i)]) != negate;
    mergeNulls(x, y, out, ctx.n);
  }
};

struct InNode : ExprNode {
  bool negate = false;
  NodePtr a;
  std::vector<NodePtr> list;
  void eval(const Ctx& ctx, Vec& out) const override {
    Vec x;
    a->eval(ctx, x);
    out.type = VT::Bool;
    out.konst = x.konst;
    const size_t m = x.konst ? 1 : ctx.n;
    out.val.assign(m, 0);
    // List items are full expressions, so one may be a column and differ from row to row; at()
    // covers both kinds.
    for (const auto& item : list) {
      Vec y;
      item->eval(ctx, y);
      for (size_t i = 0; i < m; ++i) {
        // A null item matches nothing and does not make the result null: 2 IN (1, null) is false,
        // and NOT IN gives true.
        if (y.isNull(i)) continue;
        if (x.type == VT::Num)
          out.val[i] |= x.num[x.at(i)] == y.num[y.at(i)];
        else if (x.type == VT::Str)
          out.val[i] |= x.str[x.at(i)] == y.str[y.at(i)];
      }
    }
    if (negate)
      for (auto& v : out.val) v = !v;
    // Just a null on the left makes the result null. The negation above may have flipped such
    // rows, which the mask hides.
    out.nul = x.nul;
  }
};

QString toQ(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string numText(double d) {
  // Whole numbers are written without a fraction or exponent: 3.0 gives "3". The bound keeps the
  // cast within int64_t. Other values take the shortest text that reads back as the same double,
  // so 0.1 gives "0.1".
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
    return std::to_string(static_cast<int64_t>(d));
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

// A call of a built-in function, worked out row by row. Parser::parseCall has checked the number
// and types of the arguments, which is why eval reads the vectors without testing types.
struct FuncNode : ExprNode {
  QString name;
  std::vector<NodePtr> args;
  // Written during a const eval, so the same tree must not be evaluated by two threads at once.
  mutable QRegularExpression re;  // match(): compiled once for a constant pattern
  mutable bool re_ready = false;

  void eval(const Ctx& ctx, Vec& out) const override {
    std::vector<Vec> v(args.size());
    bool all_const = true;
    for (size_t k = 0; k < args.size(); ++k) {
      args[k]->eval(ctx, v[k]);
      all_const = all_const && v[k].konst;
    }
    out.type = type;
    out.konst = all_const;
    const size_t m = all_const ? 1 : ctx.n;
    out.nul.assign(m, 0);
    // Just the vector of the result type gets elements; the other two are emptied, as `out` may be
    // reused from an earlier batch.
    out.num.assign(type == VT::Num ? m : 0, 0);
    out.val.assign(type == VT::Bool ? m : 0, 0);
    out.own.assign(type == VT::Str ? m : 0, std::string());
    bool any_null = false;
    for (size_t i = 0; i < m; ++i) {
      const bool is_null_fn = name == u"isnull";
      const bool is_if = name == u"if";
      // For other functions one null argument makes the result null and the row is done. isnull
      // and if must see the nulls themselves.
      if (!is_null_fn && !is_if) {
        bool nul = false;
        for (const auto& a : v) nul = nul || a.isNull(i);
        if (nul) {
          out.nul[i] = 1;
          any_null = true;
          continue;
        }
      }
      // S reads argument k of this row as text, N as a number. Both need an argument of that type
      // that is not null, which the test above ensures for the functions using them.
      auto S = [&](size_t k) { return v[k].str[v[k].at(i)]; };
      auto N = [&](size_t k) { return v[k].num[v[k].at(i)]; };
      if (name == u"upper" || name == u"lower") {
        std::string s(S(0));
        // Goes through QString so that letters beyond ASCII change case too.
        const QString q = name == u"upper" ? toQ(s).toUpper() : toQ(s).toLower();
        out.own[i] = q.toStdString();
      } else if (name == u"trim") {
        out.own[i] = toQ(S(0)).trimmed().toStdString();
      } else if (name == u"len") {
        // Counts UTF-16 units, not the bytes stored: 'é' takes two bytes in UTF-8 but counts as 1.
        out.num[i] = static_cast<double>(toQ(S(0)).size());
      } else if (name == u"left" || name == u"right") {
        const QString q = toQ(S(0));
        // A fraction is cut off, and a negative count takes nothing.
        const auto k = static_cast<qsizetype>(std::max(0.0, N(1)));
        out.own[i] = (name == u"left" ? q.left(k) : q.right(k)).toStdString();
      } else if (name == u"mid") {
        const QString q = toQ(S(0));
        // Positions count from 1 and lower ones are raised to 1. mid('abcdef', 2, 3) takes 3
        // characters from index 1, "bcd". Without a third argument the length is -1, which to
        // QString means up to the end.
        const auto start = static_cast<qsizetype>(std::max(1.0, N(1))) - 1;
        const qsizetype len = args.size() > 2 ? static_cast<qsizetype>(std::max(0.0, N(2))) : -1;
        out.own[i] = q.mid(start, len).toStdString();
      } else if (name == u"pos") {
        const qsizetype start =
            args.size() > 2 ? static_cast<qsizetype>(std::max(1.0, N(2))) - 1 : 0;
        // indexOf gives -1 for no match, so adding 1 yields 0 for "not found" and a position from
        // 1 otherwise: pos('abcabc', 'c', 4) searches from index 3, finds index 5 and returns 6.
        out.num[i] = static_cast<double>(toQ(S(0)).indexOf(toQ(S(1)), start) + 1);
      } else if (name == u"match") {
        // A constant pattern is compiled for the first row and kept for later batches too; one
        // that varies is compiled anew for each row.
        if (!re_ready || !v[1].konst) {
          re = QRegularExpression(toQ(S(1)));
          re_ready = v[1].konst;
        }
        // An invalid pattern matches no row instead of raising an error. A match anywhere in the
        // text is enough.
        out.val[i] = re.isValid() && re.match(toQ(S(0))).hasMatch();
      } else if (name == u"string") {
        const Vec& a = v[0];
        if (a.type == VT::Str)
          out.own[i] = std::string(S(0));
        else if (a.type == VT::Num)
          out.own[i] = numText(N(0));
        else if (a.type == VT::Bool)
          out.own[i] = a.val[a.at(i)] ? "true" : "false";
      } else if (name == u"number") {
        bool ok = false;
        // Blanks around the number are allowed. A text that is no number gives null, not 0.
        const double d = toQ(S(0)).trimmed().toDouble(&ok);
        if (ok)
          out.num[i] = d;
        else
          out.nul[i] = 1, any_null = true;
      } else if (name == u"abs") {
        out.num[i] = std::fabs(N(0));
      } else if (is_null_fn) {
        out.val[i] = v[0].isNull(i);
      } else if (is_if) {
        const Vec& c = v[0];
        // A null condition counts as false and picks the third argument. Both branches have been
        // evaluated for the whole batch by now; this merely chooses between them.
        const bool cond = !c.isNull(i) && c.val[c.at(i)];
        const Vec& pick = cond ? v[1] : v[2];
        if (pick.isNull(i)) {
          out.nul[i] = 1;
          any_null = true;
        } else if (type == VT::Num) {
          out.num[i] = pick.num[pick.at(i)];
        } else if (type == VT::Str) {
          out.own[i] = std::string(pick.str[pick.at(i)]);
        } else if (type == VT::Bool) {
          out.val[i] = pick.val[pick.at(i)];
        }
      }
    }
    if (type == VT::Str) {
      // The views are taken last, when `own` has its final contents; a string assigned later could
      // move its characters.
      out.str.resize(m);
      for (size_t i = 0; i < m; ++i) out.str[i] = out.own[i];
    }
    // An empty mask tells the nodes above that nothing is null and lets them take their quick
    // paths.
    if (!any_null) out.nul.clear();
  }
};

// ---------------------------------------------------------------- parser

struct Token {
  enum Kind { End, Ident, Number, String, Op, LParen, RParen, Comma } kind = End;
  QString text;
  double num = 0;
  // Counts from 0; the error message adds 1.
  int pos = 0;
};

// Recursive descent with one token of lookahead. From loosest to tightest, the levels are OR, AND,
// NOT, comparison with LIKE and IN, + and -, * and /, and the unary minus. Each method starts on
// the first token of its part and leaves tok_ on the first one it does not use. A null node means
// failure, with the message in `error`.
class Parser {
 public:
  // Reads the first token, which the parse methods expect to find in tok_. The schema is held by
  // reference and must outlive the parser.
  Parser(const QString& text, const Expression::Schema& schema) : s_(text), schema_(schema) {
    next();
  }

  NodePtr parseAll() {
    NodePtr n = parseOr();
    if (!n) return nullptr;
    // Catches what no level took up, such as the second '=' in a = b = c.
    if (tok_.kind != Token::End) return fail(QStringLiteral("unexpected '%1'").arg(tok_.text));
    return n;
  }
  QString error;

 private:
  NodePtr fail(const QString& what) {
    // The first message stays, so callers further out that fail as a consequence cannot cover the
    // real place.
    if (error.isEmpty())
      error = QStringLiteral("Expression is not valid: %1 (at %2)").arg(what).arg(tok_.pos + 1);
    return nullptr;
  }

  void next() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    tok_ = Token();
    tok_.pos = static_cast<int>(i_);
    if (i_ >= s_.size()) return;
    const QChar c = s_[i_];
    // '#' can begin a name because "#3" stands for the third column.
    if (c.isLetter() || c == u'_' || c == u'#') {
      const qsizetype start = i_++;
      while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'$'))
        ++i_;
      tok_.kind = Token::Ident;
      tok_.text = s_.mid(start, i_ - start);
      return;
    }
    // Takes digits and points in one run, so "1.2.3" is a single token that fails to convert. A
    // sign is not part of the number; parseUnary deals with it.
    if (c.isDigit() || (c == u'.' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
      const qsizetype start = i_;
      while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.')) ++i_;
      tok_.kind = Token::Number;
      tok_.text = s_.mid(start, i_ - start);
      bool ok = false;
      tok_.num = tok_.text.toDouble(&ok);
      if (!ok) tok_.kind = Token::Op;  // reported as unexpected
      return;
    }
    if (c == u'\'' || c == u'"') {
      ++i_;
      QString out;
      bool closed = false;
      while (i_ < s_.size()) {
        const QChar ch = s_[i_++];
        // '~' escapes the next character: ~t, ~n and ~r give a tab and line breaks, any other
        // character stands for itself, so ~' puts the closing quote inside the text.
        if (ch == u'~' && i_ < s_.size()) {
          const QChar e = s_[i_++];
          out += e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
        } else if (ch == c) {
          closed = true;
          break;
        } else {
          out += ch;
        }
      }
      // An open text is passed on as an operator that no level knows, so the parser stops there
      // and its message names the problem.
      tok_.kind = closed ? Token::String : Token::Op;
      tok_.text = closed ? out : QStringLiteral("unterminated text");
      return;
    }
    ++i_;
    switch (c.unicode()) {
      case '(':
        tok_.kind = Token::LParen;
        tok_.text = QStringLiteral("(");
        return;
      case ')':
        tok_.kind = Token::RParen;
        tok_.text = QStringLiteral(")");
        return;
      case ',':
        tok_.kind = Token::Comma;
        tok_.text = QStringLiteral(",");
        return;
      default:
        break;
    }
    tok_.kind = Token::Op;
    tok_.text = QString(c);
    // Joins <=, >=, != and <>. A lone '!' stays an operator without a meaning and is reported as
    // unexpected.
    if ((c == u'<' || c == u'>' || c == u'!') && i_ < s_.size() &&
        (s_[i_] == u'=' || (c == u'<' && s_[i_] == u'>'))) {
      tok_.text += s_[i_++];
    }
  }

  bool isKeyword(const char* kw) const {
    return tok_.kind == Token::Ident &&
           tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
  }

  NodePtr parseOr() {
    NodePtr a = parseAnd();
    // The loop groups from the left. When the right side fails, makeLogic returns null and the
    // loop ends.
    while (a && isKeyword("or")) {
      next();
      NodePtr b = parseAnd();
      a = makeLogic(false, std::move(a), std::move(b));
    }
    return a;
  }
  NodePtr parseAnd() {
    NodePtr a = parseNot();
    while (a && isKeyword("and")) {
      next();
      NodePtr b = parseNot();
      a = makeLogic(true, std::move(a), std::move(b));
    }
    return a;
  }
  NodePtr makeLogic(bool is_and, NodePtr a, NodePtr b) {
    // The side that failed has already left its message.
    if (!a || !b) return nullptr;
    if (!asBool(a) || !asBool(b)) return fail(QStringLiteral("AND/OR needs conditions"));
    auto n = std::make_unique<LogicNode>();
    n->type = VT::Bool;
    n->is_and = is_and;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }
  // A bare null passes as a condition whose outcome is unknown.
  static bool asBool(const NodePtr& n) { return n->type == VT::Bool || n->type == VT::Null; }

  NodePtr parseNot() {
    if (isKeyword("not")) {
      next();
      // Calls itself, so NOT can be repeated. The operand is a whole comparison: not a = 1 means
      // not (a = 1).
      NodePtr a = parseNot();
      if (!a) return nullptr;
      if (!asBool(a)) return fail(QStringLiteral("NOT needs a condition"));
      auto n = std::make_unique<NotNode>();
      n->type = VT::Bool;
      n->a = std::move(a);
      return n;
    }
    return parseCmp();
  }

  // Makes the two sides comparable: a text literal against a number, a date or
  // a time column is read as such.
  bool unify(NodePtr& a, NodePtr& b, std::optional<ColType> at, std::optional<ColType> bt) {
    // Null has no values to convert, and the nodes handle it beside any type.
    if (a->type == b->type || a->type == VT::Null || b->type == VT::Null) return true;
    auto convert = [](NodePtr& lit, std::optional<ColType> other) {
      if (!lit->isConst() || lit->type != VT::Str) return false;
      auto* c = static_cast<ConstNode*>(lit.get());
      // A store with a single cell of the column's type does the reading, so the literal follows
      // the same rules as text put into such a column. Where the other side is not a bare column,
      // the literal is read as a number.
      RowStore probe({{other.value_or(ColType::Number), 0}});
      probe.beginBulk(1);
      if (!probe.setFromText(0, 0, c->str)) return false;
      // The literal is changed in place and is a number from here on, in the column's own
      // representation, so evaluation converts nothing.
      c->num = probe.number(0, 0);
      c->type = VT::Num;
      return true;
    };
    if (a->type == VT::Num && convert(b, at)) return true;
    if (b->type == VT::Num && convert(a, bt)) return true;
    return false;
  }

  std::optional<ColType> colTypeOf(const NodePtr& n) const {
    // Just a bare column has a type to report; for a sum such as a + 1 there is none, and unify
    // falls back to Number.
    if (auto* c = dynamic_cast<const ColNode*>(n.get()))
      return schema_.types[static_cast<size_t>(c->col)];
    return std::nullopt;
  }

  NodePtr parseCmp() {
    NodePtr a = parseAdd();
    if (!a) return nullptr;
    bool negate = false;
    if (isKeyword("not")) {
      negate = true;
      next();
      // Behind an operand NOT can only introduce LIKE or IN; the NOT before a condition is taken
      // in parseNot.
      if (!isKeyword("like") && !isKeyword("in"))
        return fail(QStringLiteral("LIKE or IN expected"));
    }
    if (isKeyword("like")) {
      next();
      NodePtr b = parseAdd();
      if (!b) return nullptr;
      if (a->type != VT::Str || b->type != VT::Str) return fail(QStringLiteral("LIKE needs texts"));
      auto n = std::make_unique<LikeNode>();
      n->type = VT::Bool;
      n->negate = negate;
      n->a = std::move(a);
      n->b = std::move(b);
      return n;
    }
    if (isKeyword("in")) {
      next();
      if (tok_.kind != Token::LParen) return fail(QStringLiteral("'(' expected"));
      next();
      auto n = std::make_unique<InNode>();
      n->type = VT::Bool;
      n->negate = negate;
      // Lets text items in a list for a date or time column be read as dates or times.
      const auto at = colTypeOf(a);
      while (true) {
        NodePtr item = parseAdd();
        if (!item) return nullptr;
        if (!unify(a, item, at, std::nullopt) || (item->type != a->type && item->type != VT::Null))
          return fail(QStringLiteral("IN list of another type"));
        n->list.push_back(std::move(item));
        if (tok_.kind == Token::Comma) {
          next();
          continue;
        }
        if (tok_.kind != Token::RParen) return fail(QStringLiteral("')' expected"));
        next();
        break;
      }
      n->a = std::move(a);
      return n;
    }
    if (tok_.kind != Token::Op) return a;
    Op op;
    const QString t = tok_.text;
    if (t == u"=")
      op = Op::Eq;
    else if (t == u"<>" || t == u"!=")
      op = Op::Ne;
    else if (t == u"<")
      op = Op::Lt;
    else if (t == u">")
      op = Op::Gt;
    else if (t == u"<=")
      op = Op::Le;
    else if (t == u">=")
      op = Op::Ge;
    else
      return a;
    // Reached just for a comparison operator; any other was left in tok_ for the caller. One
    // comparison is read here, without a loop.
    next();
    NodePtr b = parseAdd();
    if (!b) return nullptr;
    if (!unify(a, b, colTypeOf(a), colTypeOf(b)))
      return fail(QStringLiteral("comparison of different types"));
    auto n = std::make_unique<CmpNode>();
    n->type = VT::Bool;
    n->op = op;
    // Follows unify, so a literal converted from text already has its number. With a text column
    // fast_str is the one used. A literal on the left, as in 5 = a, takes the general path.
    if (b->isConst() && b->type != VT::Null) {
      if (auto* col = dynamic_cast<ColNode*>(a.get())) {
        const auto* k = static_cast<const ConstNode*>(b.get());
        n->fast_col = col->col;
        n->fast_num = k->num;
        n->fast_str = k->str;
      }
    }
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }

  NodePtr parseAdd() {
    NodePtr a = parseMul();
    while (a && tok_.kind == Token::Op && (tok_.text == u"+" || tok_.text == u"-")) {
      const char op = tok_.text[0].toLatin1();
      next();
      NodePtr b = parseMul();
      if (!b) return nullptr;
      // '+' joins two texts or adds two numbers, and '-' needs numbers. A bare null is refused, so
      // ArithNode finds values in both operands.
      const bool texts = a->type == VT::Str && b->type == VT::Str;
      if (!(texts && op == '+') && !(a->type == VT::Num && b->type == VT::Num))
        return fail(QStringLiteral("'%1' of unsuitable values").arg(op));
      auto n = std::make_unique<ArithNode>();
      n->type = texts ? VT::Str : VT::Num;
      n->op = op;
      n->a = std::move(a);
      n->b = std::move(b);
      // The result becomes the left side of the next round: 10 - 4 - 3 is (10 - 4) - 3 = 3.
      a = std::move(n);
    }
    return a;
  }

  NodePtr parseMul() {
    NodePtr a = parseUnary();
    while (a && tok_.kind == Token::Op && (tok_.text == u"*" || tok_.text == u"/")) {
      const char op = tok_.text[0].toLatin1();
      next();
      NodePtr b = parseUnary();
      if (!b) return nullptr;
      if (a->type != VT::Num || b->type != VT::Num)
        return fail(QStringLiteral("'%1' needs numbers").arg(op));
      auto n = std::make_unique<ArithNode>();
      n->type = VT::Num;
      n->op = op;
      n->a = std::move(a);
      n->b = std::move(b);
      a = std::move(n);
    }
    return a;
  }

  NodePtr parseUnary() {
    if (tok_.kind == Token::Op && tok_.text == u"-") {
      next();
      NodePtr a = parseUnary();
      if (!a) return nullptr;
      if (a->type != VT::Num) return fail(QStringLiteral("'-' needs a number"));
      auto n = std::make_unique<NegNode>();
      n->type = VT::Num;
      n->a = std::move(a);
      return n;
    }
    return parsePrimary();
  }

  NodePtr parsePrimary() {
    switch (tok_.kind) {
      case Token::Number: {
        auto n = std::make_unique<ConstNode>();
        n->type = VT::Num;
        n->num = tok_.num;
        next();
        return n;
      }
      case Token::String: {
        auto n = std::make_unique<ConstNode>();
        n->type = VT::Str;
        n->str = tok_.text.toStdString();
        next();
        return n;
      }
      case Token::LParen: {
        next();
        // Parentheses start again at the loosest level, so whole conditions can stand inside.
        NodePtr n = parseOr();
        if (!n) return nullptr;
        if (tok_.kind != Token::RParen) return fail(QStringLiteral("')' expected"));
        next();
        return n;
      }
      case Token::Ident:
        break;
      case Token::End:
        return fail(QStringLiteral("unexpected end"));
      default:
        return fail(QStringLiteral("unexpected '%1'").arg(tok_.text));
    }
    // Copied before next() replaces the token.
    const QString id = tok_.text;
    const QString low = id.toLower();
    next();
    // These words and null are tested before functions and columns, so a column with such a name
    // can be reached by its number alone.
    if (low == u"true" || low == u"false") {
      auto n = std::make_unique<ConstNode>();
      n->type = VT::Bool;
      n->b = low == u"true";
      return n;
    }
    if (low == u"null") {
      auto n = std::make_unique<ConstNode>();
      n->type = VT::Null;
      return n;
    }
    if (tok_.kind == Token::LParen) return parseCall(low);
    int col = -1;
    if (id.startsWith(u'#')) {
      bool ok = false;
      // "#3" gives index 2. A bare "#", a 0 or a number past the last column ends as -1 and is
      // reported as unknown.
      col = id.mid(1).toInt(&ok) - 1;
      if (!ok || col < 0 || col >= static_cast<int>(schema_.types.size())) col = -1;
    } else {
      col = schema_.resolve ? schema_.resolve(id) : -1;
    }
    if (col < 0) return fail(QStringLiteral("unknown column '%1'").arg(id));
    auto n = std::make_unique<ColNode>();
    n->col = col;
    // Whatever is not Char, dates and times included, is evaluated as a number.
    n->type = schema_.types[static_cast<size_t>(col)] == ColType::Char ? VT::Str : VT::Num;
    return n;
  }

  NodePtr parseCall(const QString& name) {
    next();  // '('
    auto f = std::make_unique<FuncNode>();
    f->name = name;
    if (tok_.kind != Token::RParen) {
      while (true) {
        NodePtr a = parseOr();
        if (!a) return nullptr;
        f->args.push_back(std::move(a));
        if (tok_.kind == Token::Comma) {
          next();
          continue;
        }
        break;
      }
    }
    if (tok_.kind != Token::RParen) return fail(QStringLiteral("')' expected"));
    next();
    // The signature of a function. `args` has an entry for each possible argument, up to `max`,
    // and `name` is in lower case like the name passed in.
    struct Sig {
      const char16_t* name;
      int min, max;
      VT result;
      std::vector<VT> args;  // VT::Null: any
    };
    static const Sig sigs[] = {
        {u"upper", 1, 1, VT::Str, {VT::Str}},
        {u"lower", 1, 1, VT::Str, {VT::Str}},
        {u"trim", 1, 1, VT::Str, {VT::Str}},
        {u"len", 1, 1, VT::Num, {VT::Str}},
        {u"left", 2, 2, VT::Str, {VT::Str, VT::Num}},
        {u"right", 2, 2, VT::Str, {VT::Str, VT::Num}},
        {u"mid", 2, 3, VT::Str, {VT::Str, VT::Num, VT::Num}},
        {u"pos", 2, 3, VT::Num, {VT::Str, VT::Str, VT::Num}},
        {u"match", 2, 2, VT::Bool, {VT::Str, VT::Str}},
        {u"string", 1, 1, VT::Str, {VT::Null}},
        {u"number", 1, 1, VT::Num, {VT::Str}},
        {u"abs", 1, 1, VT::Num, {VT::Num}},
        {u"isnull", 1, 1, VT::Bool, {VT::Null}},
        {u"if", 3, 3, VT::Null, {VT::Bool, VT::Null, VT::Null}},
    };
    for (const Sig& s : sigs) {
      // The names must match those tested in FuncNode::eval: a new function needs an entry here
      // and a branch there.
      if (name != QStringView(s.name)) continue;
      const int n = static_cast<int>(f->args.size());
      if (n < s.min || n > s.max)
        return fail(QStringLiteral("wrong number of arguments to %1").arg(name));
      for (int k = 0; k < n; ++k) {
        const VT want = s.args[static_cast<size_t>(k)];
        const VT got = f->args[static_cast<size_t>(k)]->type;
        // A null argument is accepted for any type; FuncNode::eval tests for null before it reads
        // a value.
        if (want != VT::Null && got != want && got != VT::Null)
          return fail(QStringLiteral("argument %1 of %2 has the wrong type").arg(k + 1).arg(name));
      }
      f->type = s.result;
      if (name == u"if") {
        const VT a = f->args[1]->type, b = f->args[2]->type;
        if (a != b && a != VT::Null && b != VT::Null)
          return fail(QStringLiteral("if() branches of different types"));
        // The type of the branch that is not a bare null. With null in both, the whole call has
        // the type Null.
        f->type = a == VT::Null ? b : a;
      }
      return f;
    }
    return fail(QStringLiteral("unknown function '%1'").arg(name));
  }

  QString s_;
  qsizetype i_ = 0;
  Token tok_;
  const Expression::Schema& schema_;
};

}  // namespace

// Defined here, where ExprNode is complete and its destructor known.
Expression::~Expression() = default;

std::unique_ptr<Expression> Expression::parse(const QString& text, const Schema& schema,
                                              QString* error) {
  Parser p(text, schema);
  NodePtr root = p.parseAll();
  if (!root) {
    // `error` is written on failure alone; after a success it keeps what it held.
    if (error) *error = p.error;
    return nullptr;
  }
  std::unique_ptr<Expression> e(new Expression());
  e->root_ = std::move(root);
  return e;
}

bool Expression::isBoolean() const {
  // A Null root is let through as a condition; as a mask it selects nothing.
  return root_->type == VT::Bool || root_->type == VT::Null;
}

void Expression::evalMask(const RowStore& store, const uint32_t* rows, size_t n,
                          uint8_t* out) const {
  // 5000 rows run as 2048, 2048 and 904. This bounds the size of the intermediate vectors, and `v`
  // lives outside the loop so that its memory can be used again.
  constexpr size_t chunk = 2048;
  Vec v;
  for (size_t start = 0; start < n; start += chunk) {
    const size_t m = std::min(chunk, n - start);
    Ctx ctx{&store, rows + start, m};
    root_->eval(ctx, v);
    // An expression that is no condition selects no rows.
    if (v.type != VT::Bool) {
      std::fill(out + start, out + start + m, 0);
      continue;
    }
    // One byte for each row and no nulls: the result is already the mask.
    if (!v.konst && v.nul.empty()) {
      std::memcpy(out + start, v.val.data(), m);
      continue;
    }
    // A null outcome does not select the row. A constant result is spread over the whole chunk.
    for (size_t i = 0; i < m; ++i) out[start + i] = !v.isNull(i) && v.val[v.at(i)];
  }
}

QString Expression::evalText(const RowStore& store, uint32_t row) const {
  // A batch of one row, with the parameter itself serving as the row list.
  Ctx ctx{&store, &row, 1};
  Vec v;
  root_->eval(ctx, v);
  // Null gives a null QString, and the value vectors, possibly empty then, are not read.
  if (v.isNull(0)) return {};
  switch (v.type) {
    case VT::Str:
      return toQ(v.str[0]);
    case VT::Num:
      return QString::fromStdString(numText(v.num[0]));
    case VT::Bool:
      return v.val[0] ? QStringLiteral("true") : QStringLiteral("false");
    case VT::Null:
      return {};
  }
  return {};
}

}  // namespace report
