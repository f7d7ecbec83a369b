// rtf_bench: a rich-text file of one paragraph with 10,000 tab stops (about
// 90 KB, its text between them), as the user meets it:
//   - the rich-text reader (platform/richedit/rtf.h): the file read and its
//     stream put into a document;
//   - the text editor's File > Open of the file (w_lib_notepad::wf_load: the
//     read, the document, the sheet showing it);
// against the fastest plain way to do the same work: one read of the file, one
// pass over its bytes that takes the text and the tab stops (the first 64, as
// many as the reader keeps), and the text put into a document in one
// paragraph of those tab stops.
//
//   rtf_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5); the
// figures take turns. The file is written to the temporary folder and removed
// at the end.

#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "controls/w_lib_notepad.h"
#include "platform/richedit/rtf.h"
#include "platform/text/ansi.h"

namespace {

constexpr int k_tab_stops = 10'000;
constexpr int k_kept = 64;

void write_file(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\f0\\fs20 ";
  for (int i = 1; i <= k_tab_stops; ++i) {
    out << "\\tx" << i * 20;
    if (i % 100 == 0) out << " column " << i << "\\tab\r\n";
  }
  out << " end\\par\r\n}";
  out.close();
  std::printf("%s: %d tab stops in one paragraph, %ju bytes\n", path.c_str(), k_tab_stops,
              static_cast<uintmax_t>(std::filesystem::file_size(path)));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The plain way: the text outside the header's groups, control words but
// \tab and \txN skipped, in one paragraph.
void plain_read(const std::string& bytes, QTextDocument& doc) {
  QList<QTextOption::Tab> tabs;
  QString text;
  int depth = 0;
  for (size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c == '{') {
      ++depth;
      ++i;
    } else if (c == '}') {
      --depth;
      ++i;
    } else if (c == '\\') {
      size_t j = i + 1;
      while (j < bytes.size() && bytes[j] >= 'a' && bytes[j] <= 'z') ++j;
      const std::string_view word(bytes.data() + i + 1, j - i - 1);
      long number = 0;
      while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
        number = number * 10 + (bytes[j++] - '0');
      if (j < bytes.size() && bytes[j] == ' ') ++j;
      if (word == "tx" && tabs.size() < k_kept)
        tabs << QTextOption::Tab(platform::rtf::twipsToPixels(number), QTextOption::LeftTab);
      else if (word == "tab")
        text += QLatin1Char('\t');
      i = j;
    } else {
      if (depth == 1 && c != '\r' && c != '\n') text += QLatin1Char(c);
      ++i;
    }
  }
  QTextBlockFormat paragraph;
  paragraph.setTabPositions(tabs);
  QTextCursor cursor(&doc);
  cursor.setBlockFormat(paragraph);
  cursor.insertText(text);
}

int child(int argc, char** argv) {
  const std::string what = argv[2];
  const std::string path = argv[3];
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextDocument doc;
  const QTextDocument* result = &doc;
  double s = 0;
  std::unique_ptr<w_lib_notepad> sheet;
  if (what == "reader") {
    s = bench::seconds_of([&] {
      QTextCursor cursor(&doc);
      platform::rtf::insert(cursor, platform::fromAnsi(read_file(path)));
    });
  } else if (what == "editor") {
    sheet = std::make_unique<w_lib_notepad>();
    s = bench::seconds_of([&] { sheet->wf_load(QString::fromStdString(path)); });
    result = sheet->rte_notepad->document();
  } else if (what == "plain") {
    s = bench::seconds_of([&] { plain_read(read_file(path), doc); });
  } else {
    return 2;
  }
  std::printf("tabs %lld\ncharacters %d\nseconds %.9f\n",
              static_cast<long long>(result->begin().blockFormat().tabPositions().size()),
              result->characterCount(), s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);
  const std::string path = QDir::tempPath().toStdString() + "/vendrak_bench_tab_stops.rtf";
  std::printf("rtf_bench: every figure the first of a fresh process (median of %d)\n", runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  write_file(path);
  const std::vector<std::string> figures = {"reader", "editor", "plain"};
  const auto reports = bench::run_rounds(figures, runs, {path});
  std::filesystem::remove(path);

  bool same = true;
  for (size_t f = 0; f < figures.size(); ++f) {
    const bench::child_report& r = reports[f].front();
    std::printf("%-7s %9.2f ms  (%s tab stops kept, %s characters)\n", figures[f].c_str(),
                bench::median_of(reports[f]) * 1e3, r.at("tabs").c_str(),
                r.at("characters").c_str());
    same = same && r.at("tabs") == reports[2].front().at("tabs") &&
           r.at("characters") == reports[2].front().at("characters");
  }
  const double plain = bench::median_of(reports[2]);
  std::printf("reader / plain: %.2fx, editor / plain: %.2fx%s\n",
              bench::median_of(reports[0]) / plain, bench::median_of(reports[1]) / plain,
              same ? "" : " (THE DOCUMENTS DIFFER FROM THE PLAIN WAY)");
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return same ? 0 : 1;
}
