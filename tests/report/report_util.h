#pragma once
// Helpers of the report tests: a QGuiApplication where fonts are needed, and
// a paint device that records the texts painted on it.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QStringList>
#include <memory>

namespace report_test {

// Creates the application object on the offscreen platform once.
void ensureGuiApplication();

// A page of `width` by `height` pixels that keeps every text painted on it,
// with its position, in painting order.
class TextRecorder : public QPaintDevice {
 public:
  TextRecorder(int width, int height);
  ~TextRecorder() override;
  QPaintEngine* paintEngine() const override;
  QStringList texts() const;
  std::vector<QPointF> positions() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  int width_, height_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace report_test
