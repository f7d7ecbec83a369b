#pragma once
// How the library grids read their file: the engine's load runs behind the
// busy dialog (run_busy), and what the load came to is told to the user here,
// in one place for every library sheet.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace views {

// Runs `load`, an engine load of `filename` (on a worker thread: it must not
// touch widgets), with the hourglass pointer and, when it takes a while, the
// busy dialog "Reading the <what> of <file name> ...", and returns its result.
// A load that failed (-1) because the file cannot be opened (missing, a
// folder, unreadable) is reported in a message box titled "FileOpen", "Cannot
// open file <path>", shown once the current event's handler has returned and
// no load is running; so is a library in the Unicode format of PowerBuilder 10
// and later, which is not read (unv_library::k_unicode_format), and a file
// of more blocks than a grid can hold (unv_library::k_too_many_blocks). A
// load that fails for want of memory is told as run_busy() tells it (result
// k_load_threw). A file that opens but holds no library is not reported.
int16_t load_library(QWidget* grid, const QString& what, const std::string& filename,
                     const std::function<int16_t()>& load);

// What load_library() returns for a load that threw (told as run_busy()
// tells it): the engine's lists are then whatever the load had come to.
inline constexpr int16_t k_load_threw = INT16_MIN;

// "<path> could not be read: it has more blocks than a grid can hold ...",
// the text for a file the cross-reference refuses for its size.
QString too_many_blocks_text(const std::string& filename);

}  // namespace views
