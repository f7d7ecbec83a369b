// The layers of docs/architecture.md ("Layers"): every layer folder holds
// sources, and each of its files includes only its own layer and the layers
// below it, so that no arrow points upward.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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

}  // namespace
