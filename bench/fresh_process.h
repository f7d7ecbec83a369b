#pragma once
// What the benchmarks share: every figure is measured in a process of its
// own, started afresh (the benchmark runs itself again with the figure's
// name), so that each load is the first of its process, on a fresh heap and
// a fresh thread, as the program always makes it.
//
//   if (is_child(argc, argv)) return child_main(argc - 2, argv + 2);   // in main()
//   child_report r = run_fresh({"dump", path});                        // in the parent
//
// A child prints "seconds <s>" and any further "<key> <value>" lines; the
// parent reads them back.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr const char* k_child_flag = "--fresh-process";

bool is_child(int argc, char** argv);

// The number after "--runs" among the arguments (at least 1), else `fallback`.
int runs_option(int argc, char** argv, int fallback);
// The last argument that is not "--runs N" (a file or a folder), else
// `fallback`.
std::string operand(int argc, char** argv, const std::string& fallback);

// The lines "<key> <value>" of one child run.
using child_report = std::map<std::string, std::string>;

// Runs this program again as `program --fresh-process args...` and waits for
// it; its report. A run that fails (exit status, no "seconds" line) ends the
// benchmark with a message.
child_report run_fresh(const std::vector<std::string>& args);

// `runs` rounds of fresh runs, one of each figure a round, as
// `program --fresh-process figure args...`: the figures take turns, so that
// what else the machine does meanwhile falls on all of them alike. The
// reports of each figure, in the order of `figures`. `before`, when given,
// runs before each fresh run with the figure's position in `figures`: where
// a benchmark brings its file into the state it measures in.
std::vector<std::vector<child_report>> run_rounds(
    const std::vector<std::string>& figures, int runs, const std::vector<std::string>& args = {},
    const std::function<void(size_t figure)>& before = {});

// The median of the runs' "seconds" (or another key's value).
double median_of(const std::vector<child_report>& reports, const std::string& key = "seconds");

// Seconds that `work` takes on this thread.
double seconds_of(const std::function<void()>& work);

// Seconds that `work` takes on a fresh thread, the thread's start included.
double seconds_on_fresh_thread(const std::function<void()>& work);

// The plain baseline of the loads, as a child's figure: the file read whole
// in pieces of `piece` bytes (32,765: what the platform's stream read hands
// the engine) on a fresh thread, printed as "seconds" and "bytes". 0, or 1
// when nothing could be read.
int plain_read_figure(const std::string& path, size_t piece = 32765);

// The first three fields of /proc/loadavg ("0.52 0.40 0.31").
std::string load_average();

// Resident memory of this process from /proc/self/status, in bytes: "VmRSS",
// "RssAnon", "VmHWM" ...; 0 when not there.
long long status_bytes(const char* field);

}  // namespace bench
