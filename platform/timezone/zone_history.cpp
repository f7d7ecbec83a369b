#include "platform/timezone/zone_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr int64_t k_day = 86400;

struct state {
  int32_t offset = 0;
  bool daylight = false;
  bool operator==(const state&) const = default;
};

bool query(int64_t t, state& s) {
  const time_t tt = static_cast<time_t>(t);
  struct tm tm {};
  if (!localtime_r(&tt, &tm)) return false;
  s.offset = static_cast<int32_t>(tm.tm_gmtoff);
  s.daylight = tm.tm_isdst > 0;
  return true;
}

state query(int64_t t) {
  state s;
  query(t, s);
  return s;
}

// The zone file the C library reads for the current TZ (tzset(3)): TZ unset
// is /etc/localtime, an empty TZ is "Universal", a leading ':' is dropped, a
// relative name lies in TZDIR or /usr/share/zoneinfo. Empty when TZ names no
// file ("" after the ':').
std::string zone_file_path() {
  const char* tz = std::getenv("TZ");
  if (!tz) return "/etc/localtime";
  std::string_view name = *tz ? tz : "Universal";
  if (name.front() == ':') name.remove_prefix(1);
  if (name.empty()) return {};
  if (name.front() == '/') return std::string(name);
  const char* dir = std::getenv("TZDIR");
  return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + std::string(name);
}

std::string read_small_file(const std::string& path) {
  constexpr size_t k_max = 4u << 20;  // zone files are a few kilobytes
  std::string data;
  if (path.empty()) return data;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return data;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= k_max) {
    data.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    data.resize(done);
  }
  ::close(fd);
  return data;
}

uint64_t be(std::string_view d, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
  return v;
}

// The transition instants of a zone file (tzfile(5)): the 64-bit list of a
// version 2 file or later, else the 32-bit one; none for anything else. The
// C library takes its closing rule from the list's last transition on (the
// last as stored: in a damaged file the list need not be in order), so only
// the transitions before it count, in order.
struct listed_changes {
  std::vector<int64_t> times;
  int64_t rule_from = INT64_MIN;  // INT64_MIN: no list
};

listed_changes file_transitions(std::string_view d) {
  struct counts {
    uint64_t isut, isstd, leap, time, type, chars;
  };
  auto header = [&](size_t at, char& version, counts& c) {
    if (at > d.size() || d.size() - at < 44 || d.substr(at, 4) != "TZif") return false;
    version = d[at + 4];
    c = {be(d, at + 20, 4), be(d, at + 24, 4), be(d, at + 28, 4),
         be(d, at + 32, 4), be(d, at + 36, 4), be(d, at + 40, 4)};
    return true;
  };
  listed_changes out;
  char version = 0;
  counts c{};
  if (!header(0, version, c)) return out;
  size_t at = 44;
  int width = 4;
  if (version >= '2') {
    const uint64_t v1 = c.time * 5 + c.type * 6 + c.chars + c.leap * 8 + c.isstd + c.isut;
    if (v1 > d.size() || !header(44 + static_cast<size_t>(v1), version, c)) return out;
    at = 44 + static_cast<size_t>(v1) + 44;
    width = 8;
  }
  if (c.time > (d.size() - std::min(d.size(), at)) / static_cast<uint64_t>(width)) return out;
  std::vector<int64_t>& times = out.times;
  times.reserve(static_cast<size_t>(c.time));
  for (uint64_t i = 0; i < c.time; ++i) {
    const uint64_t raw = be(d, at + static_cast<size_t>(i) * width, width);
    times.push_back(width == 8 ? static_cast<int64_t>(raw)
                               : static_cast<int64_t>(static_cast<int32_t>(raw)));
  }
  if (times.empty()) return out;
  out.rule_from = times.back();
  std::sort(times.begin(), times.end());
  times.erase(std::upper_bound(times.begin(), times.end(), out.rule_from), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return out;
}

// Collects the zone's segments from probes at increasing instants.
class prober {
 public:
  explicit prober(int64_t begin) : last_t_(begin), last_(query(begin)) {
    starts.push_back(begin);
    states.push_back(last_);
  }

  // The state at `t`, which lies after the last probe; a change since the
  // last probe is found by bisection (several, one after the other, when the
  // state moved on more than once).
  void probe(int64_t t) {
    if (t > last_t_) probe(t, query(t));
  }
  void probe(int64_t t, state s) {
    if (t <= last_t_) return;
    while (s != last_) {
      int64_t lo = last_t_, hi = t;
      state at_hi = s;
      while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        const state m = query(mid);
        if (m == last_) {
          lo = mid;
        } else {
          hi = mid;
          at_hi = m;
        }
      }
      starts.push_back(hi);
      states.push_back(at_hi);
      last_t_ = hi;
      last_ = at_hi;
    }
    last_t_ = t;
  }
  // Probes every `step` seconds after the last probe up to `end`, and `end`.
  void scan(int64_t end, int64_t step) {
    for (int64_t t = last_t_ + step; t < end; t += step) probe(t);
    probe(end);
  }
  int64_t last_time() const { return last_t_; }

  std::vector<int64_t> starts;
  std::vector<state> states;

 private:
  int64_t last_t_;
  state last_;
};

// Where the zone file's list ends (or with no file at all), a yearly rule
// goes on: the first year's changes are scanned for, and each later change
// is probed where the one a year before predicts it.
void follow_rule(prober& p, int64_t end) {
  const size_t first = p.starts.size();
  p.scan(std::min(p.last_time() + 372 * k_day, end), 4 * k_day);
  if (p.starts.size() == first) {
    p.scan(end, 366 * k_day);  // no rule: a probe a year keeps watch
    return;
  }
  static constexpr int64_t k_years[] = {364, 371, 365, 366};  // weekday rules first
  for (size_t k = first; k < p.starts.size(); ++k) {
    const int64_t change = p.starts[k];
    const state before = p.states[k - 1], after = p.states[k];
    bool found = false;
    for (int64_t days : k_years) {
      const int64_t at = change + days * k_day;
      if (at >= end || at <= p.last_time()) {
        found = true;  // past the range, or already probed
        break;
      }
      state s;
      if (!query(at, s) || s != after) continue;
      state b;
      if (!query(at - 1, b) || b != before) continue;
      p.probe(at - 1, b);
      p.probe(at, s);
      found = true;
      break;
    }
    if (!found) p.scan(std::min(change + 372 * k_day, end), 4 * k_day);
  }
}

}  // namespace

zone_history::zone_history() {
  const listed_changes listed = file_transitions(read_small_file(zone_file_path()));
  // The table reaches three years past today, or as far as the zone file
  // lists its changes when that is later.
  const int64_t horizon = static_cast<int64_t>(std::time(nullptr)) + 3 * 366 * k_day;
  end_ = std::clamp(std::max(horizon, listed.rule_from), k_begin + 1, k_end);
  prober p(k_begin);
  for (int64_t t : listed.times) {
    if (t <= k_begin || t >= end_) continue;
    p.probe(t - 1);
    p.probe(t);
  }
  const int64_t rule_from = std::max(listed.rule_from, k_begin);
  if (rule_from < end_ - 1) follow_rule(p, end_ - 1);
  p.probe(end_ - 1);

  const size_t n = p.starts.size();
  starts_ = std::move(p.starts);
  starts_.push_back(INT64_MAX);
  offsets_.reserve(n);
  daylight_.reserve(n);
  for (const state& s : p.states) {
    offsets_.push_back(s.offset);
    daylight_.push_back(s.daylight);
  }
  changes_.assign(starts_.begin() + 1, starts_.end() - 1);
  first_.resize(static_cast<size_t>(((end_ - k_begin - 1) >> k_chunk_bits) + 1));
  size_t i = 0;
  for (size_t chunk = 0; chunk < first_.size(); ++chunk) {
    const int64_t begin = k_begin + (static_cast<int64_t>(chunk) << k_chunk_bits);
    while (starts_[i + 1] <= begin) ++i;
    first_[chunk] = static_cast<uint32_t>(i);
  }
}

bool zone_history::at(int64_t t, int32_t& offset, bool& daylight) const {
  if (t < k_begin || t >= end_) return system_at(t, offset, daylight);
  const size_t i = segment_of(t);
  offset = offsets_[i];
  daylight = daylight_[i] != 0;
  return true;
}

bool zone_history::system_at(int64_t t, int32_t& offset, bool& daylight) {
  state s;
  if (!query(t, s)) return false;
  offset = s.offset;
  daylight = s.daylight;
  return true;
}

std::string zone_history::identity() {
  const std::string path = zone_file_path();
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return "file " + path + " " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) +
           " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  }
  const char* tz = std::getenv("TZ");
  return tz ? std::string("rule ") + tz : std::string("none");
}

}  // namespace platform
