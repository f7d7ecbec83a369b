#pragma once
// Device contexts as the page metrics ask them: the resolution and the
// physical page of a printer, and the resolution of the screen a window is
// shown on (the system's GetDeviceCaps). Where they come from is replaceable,
// so that tests give the metrics of any printer and screen.

#include <QString>
#include <memory>

class QWidget;

namespace platform::print {

// The capabilities asked for, by the system's index numbers.
inline constexpr int LOGPIXELSX = 88;       // dots per inch across
inline constexpr int LOGPIXELSY = 90;       // dots per inch down
inline constexpr int PHYSICALWIDTH = 110;   // the whole sheet across, in device pixels
inline constexpr int PHYSICALHEIGHT = 111;  // the whole sheet down, in device pixels

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  // The capability `index`; 0 for one the context does not have.
  virtual int getDeviceCaps(int index) const = 0;
};

class DeviceContexts {
 public:
  virtual ~DeviceContexts() = default;
  // The context of `printer` at its own paper; null when it cannot be made.
  virtual std::unique_ptr<DeviceContext> printer(const QString& printer) const;
  // The context of the screen `window` is shown on; null without a window.
  virtual std::unique_ptr<DeviceContext> screen(const QWidget* window) const;

  // Where contexts come from: QPrinter and the screen's logical resolution,
  // unless a test installed its own. Never null.
  static DeviceContexts& current();
  // Installs `contexts` (not owned); nullptr restores the default.
  static void setCurrent(DeviceContexts* contexts);
};

}  // namespace platform::print
