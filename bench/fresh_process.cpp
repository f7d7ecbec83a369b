/*
 * Restarts the running program with a figure's name, reads back the "key value" lines it prints
 * and reduces repeated runs to a median. run_rounds calls run_fresh for one child at a time, so
 * two measurements of one call never overlap; median_of then works on the collected reports. The
 * timing and memory helpers are for the child's side, where main() has branched on is_child. A
 * failed run ends the whole process, so callers never get a partial set of reports.
 */
#include "bench/fresh_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

bool is_child(int argc, char** argv) {
  return argc > 1 && std::strcmp(argv[1], k_child_flag) == 0;
}

child_report run_fresh(const std::vector<std::string>& args) {
  // The flag lands in the child's argv[1], where is_child looks for it, and the caller's arguments
  // begin at argv[2].
  std::vector<std::string> all = {"/proc/self/exe", k_child_flag};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of `all`, which must stay unchanged until the spawn has
  // returned.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child's output and its messages come back on pipes of their own; the
  // messages are shown only when the run fails.
  int out[2], err[2];
  // Close-on-exec drops the child's copies of the four pipe ends; the duplicates made on its
  // stdout and stderr do not inherit the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the reads below would never see end of file and the loop
  // would not finish.
  close(out[1]);
  close(err[1]);
  // posix_spawn returns its error number, hence strerror(rc) and not errno.
  if (rc != 0) {
    std::fprintf(stderr, "cannot start a fresh process: %s\n", std::strerror(rc));
    std::exit(1);
  }
  std::string text, messages;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&text, &messages};
  int open_pipes = 2;
  // Both pipes are drained together: a child blocked on a full stderr pipe would otherwise never
  // finish the stdout being waited for.
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  // Waiting comes after the draining, since a child with a full pipe could not exit.
  waitpid(pid, &status, 0);

  child_report report;
  std::istringstream lines(text);
  // The key is one word and the value the rest of its line; a repeated key keeps its last value.
  std::string key, value;
  while (lines >> key && std::getline(lines >> std::ws, value)) report[key] = value;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.count("seconds")) {
    std::string what;
    for (const std::string& a : args) what += " " + a;
    std::fprintf(stderr, "the run of%s failed:\n%s%s\n", what.c_str(), text.c_str(),
                 messages.c_str());
    std::exit(1);
  }
  return report;
}

std::vector<std::vector<child_report>> run_rounds(const std::vector<std::string>& figures, int runs,
                                                  const std::vector<std::string>& args,
                                                  const std::function<void(size_t)>& before) {
  std::vector<std::vector<child_report>> reports(figures.size());
  for (int run = 0; run < runs; ++run) {
    for (size_t f = 0; f < figures.size(); ++f) {
      // Runs before the child starts, so its cost stays out of the child's own timing.
      if (before) before(f);
      std::vector<std::string> all = {figures[f]};
      all.insert(all.end(), args.begin(), args.end());
      reports[f].push_back(run_fresh(all));
    }
  }
  return reports;
}

double median_of(const std::vector<child_report>& reports, const std::string& key) {
  std::vector<double> v;
  for (const child_report& r : reports) {
    auto it = r.find(key);
    // Reports lacking the key are left out of the median, not counted as zero.
    if (it != r.end()) v.push_back(std::strtod(it->second.c_str(), nullptr));
  }
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Five values give v[2]; four give the mean of v[1] and v[2].
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int runs_option(int argc, char** argv, int fallback) {
  // A trailing "--runs" without a number is not matched and gives the fallback; text that is no
  // number reads as 0 and becomes 1.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) return std::max(1, std::atoi(argv[i + 1]));
  return fallback;
}

std::string operand(int argc, char** argv, const std::string& fallback) {
  std::string found = fallback;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0)
      ++i;
    else
      found = argv[i];
  }
  return found;
}

double seconds_of(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double seconds_on_fresh_thread(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  std::thread worker(work);
  worker.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int plain_read_figure(const std::string& path, size_t piece) {
  size_t total = 0;
  const double s = seconds_on_fresh_thread([&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Leaves the total at 0, which becomes exit status 1, as an empty file does.
    if (fd < 0) return;
    std::vector<char> buf(piece);
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += static_cast<size_t>(n);
    ::close(fd);
  });
  std::printf("seconds %.9f\nbytes %zu\n", s, total);
  return total > 0 ? 0 : 1;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

long long status_bytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The colon makes the whole field name match: "VmHWM:" followed by 5120 kB gives 5,242,880.
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::atoll(line.c_str() + prefix.size()) * 1024;  // the file counts in kB
  }
  return 0;
}

}  // namespace bench
