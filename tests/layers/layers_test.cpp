// The layers of docs/architecture.md ("Layers"): every layer folder holds
// sources, and each of its files includes only its own layer and the layers
// below it, so that no arrow points upward; the sources that hold no widgets
// include none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  const char* folder;
  std::vector<std::string> may_include;  // folders, besides the layer's own
};

// From the top down. A folder inside another layer's folder is a layer of
// its own (report/grid in report/), and its files are not the outer one's.
const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      {"app",
       {"shell", "views", "controls", "preview", "services", "report", "engine", "platform"}},
      {"shell", {"views", "controls", "preview", "services", "report", "platform"}},
      {"views", {"controls", "preview", "services", "report", "engine", "platform"}},
      {"controls", {"services", "engine", "platform"}},
      {"preview", {"services", "report", "platform"}},
      {"services", {"report", "platform"}},
      {"report/grid", {"report", "platform"}},
      {"report", {"platform"}},
      {"engine", {"platform/file", "platform/timezone", "platform/memory"}},
      {"platform", {}},
  };
  return table;
}

bool within(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The layer whose folder holds `path` (relative to the source tree), the
// innermost one; nullptr for none.
const Layer* layerOf(const std::string& path) {
  const Layer* found = nullptr;
  for (const Layer& layer : layers())
    if (within(path, layer.folder) &&
        (!found || std::string(layer.folder).size() > std::string(found->folder).size()))
      found = &layer;
  return found;
}

struct Source {
  std::string path;  // relative to the source tree
  const Layer* layer;
};

std::vector<Source> layerSources() {
  const fs::path root = VENDRAK_SOURCE_DIR;
  std::vector<Source> sources;
  for (const Layer& layer : layers()) {
    if (!fs::is_directory(root / layer.folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer.folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string path = fs::relative(entry.path(), root).generic_string();
      if (layerOf(path) == &layer) sources.push_back({path, &layer});
    }
  }
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.path < b.path; });
  return sources;
}

TEST(Layers, EveryLayerFolderHoldsSources) {
  const std::vector<Source> sources = layerSources();
  for (const Layer& layer : layers())
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
                            [&](const Source& s) { return s.layer == &layer; }))
        << layer.folder << "/ holds no source";
}

TEST(Layers, NoIncludePointsUpward) {
  const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<std::string> upward;
  size_t includes = 0;
  for (const Source& source : layerSources()) {
    std::ifstream in(fs::path(VENDRAK_SOURCE_DIR) / source.path);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target.find('/') == std::string::npos) continue;  // beside the file (a moc file)
      ++includes;
      // Its own layer, or one below it that the table lets it include.
      const Layer* to = layerOf(target);
      if (to == source.layer) continue;
      const std::vector<std::string>& allowed = source.layer->may_include;
      if (!to || to < source.layer ||
          std::none_of(allowed.begin(), allowed.end(),
                       [&](const std::string& folder) { return within(target, folder); }))
        upward.push_back(source.path + " includes " + target);
    }
  }
  EXPECT_GT(includes, 0u);  // the tree was read
  std::string list;
  for (const std::string& u : upward) list += "\n  " + u;
  EXPECT_TRUE(upward.empty()) << "includes against the layers:" << list;
}

#ifdef VENDRAK_QT_WIDGETS_HEADERS
// The includes of `path` (relative to the source tree): ours, by their path in
// the tree ("engine/unv_long.h"), and the system's, by what stands between
// the brackets ("QTextEdit").
struct Includes {
  std::vector<std::string> ours;
  std::vector<std::string> system;
};

Includes includesOf(const std::string& path) {
  static const std::regex ours(R"re(^\s*#\s*include\s+"([^"]+/[^"]+)")re");
  static const std::regex system(R"(^\s*#\s*include\s+<([^>]+)>)");
  Includes found;
  std::ifstream in(fs::path(VENDRAK_SOURCE_DIR) / path);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, ours)) found.ours.push_back(m[1]);
    if (std::regex_search(line, m, system)) found.system.push_back(m[1]);
  }
  return found;
}

// The headers of Qt Widgets that `path` includes, directly or through the
// headers of ours that it includes, each with the header of ours it stands in.
std::map<std::string, std::string> widgetHeadersOf(const std::string& path) {
  const fs::path widgets = VENDRAK_QT_WIDGETS_HEADERS;
  std::map<std::string, std::string> found;
  std::set<std::string> seen{path};
  std::vector<std::string> open{path};
  while (!open.empty()) {
    const std::string file = open.back();
    open.pop_back();
    const Includes includes = includesOf(file);
    for (const std::string& header : includes.system)
      if (header.rfind("QtWidgets/", 0) == 0 || fs::exists(widgets / header))
        found.emplace(header, file);
    for (const std::string& header : includes.ours)
      if (seen.insert(header).second) open.push_back(header);
  }
  return found;
}

TEST(Layers, SourcesWithoutWidgetsIncludeNone) {
  // The report object and its parts (tested without a QApplication; the
  // grid control in report/grid is the report's window) and what the block
  // dump's panes show.
  std::vector<std::string> sources = {"controls/blockdump_panes.h", "controls/blockdump_panes.cpp"};
  for (const Source& source : layerSources())
    if (std::string(source.layer->folder) == "report") sources.push_back(source.path);
  ASSERT_GT(sources.size(), 10u);  // the report's files were found
  ASSERT_TRUE(fs::exists(fs::path(VENDRAK_QT_WIDGETS_HEADERS) / "QWidget"));
  std::string list;
  for (const std::string& source : sources) {
    ASSERT_TRUE(fs::exists(fs::path(VENDRAK_SOURCE_DIR) / source)) << source;
    for (const auto& [header, through] : widgetHeadersOf(source))
      list += "\n  " + source + " includes <" + header + ">" +
              (through == source ? "" : " through " + through);
  }
  EXPECT_TRUE(list.empty()) << "widgets in sources that hold none:" << list;
}
#endif

}  // namespace
