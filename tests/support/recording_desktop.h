#pragma once
// A desktop for tests: records every file handed to it and starts nothing.

#include <QStringList>

#include "platform/ui/desktop.h"

namespace testing_support {

class RecordingDesktop : public platform::Desktop {
 public:
  bool openFile(const QString& path) override {
    opened << path;
    return accepts;
  }
  QStringList opened;
  bool accepts = true;  // what the desktop answers
};

}  // namespace testing_support
