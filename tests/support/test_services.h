#pragma once
// The application manager of a test, on a folder of the test's own (and the
// string service where the test needs it): the globals point at them while
// the object lives, and are cleared when it goes. A test that needs the whole
// set of services and the menu routing uses app_context instead.

#include <QString>
#include <memory>

#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"

namespace testing_support {

class TestServices {
 public:
  enum class strings { without, with };

  explicit TestServices(const QString& folder, strings s = strings::without)
      : app_(std::make_unique<nvo_app>(folder)) {
    gnv_app = app_.get();
    if (s == strings::with) {
      stringf_ = std::make_unique<unv_stringf>();
      gnv_stringf = stringf_.get();
    }
  }
  ~TestServices() {
    if (stringf_) gnv_stringf = nullptr;
    stringf_.reset();
    gnv_app = nullptr;
  }
  TestServices(const TestServices&) = delete;
  TestServices& operator=(const TestServices&) = delete;

 private:
  std::unique_ptr<nvo_app> app_;
  std::unique_ptr<unv_stringf> stringf_;
};

}  // namespace testing_support
