#pragma once
// Helpers of the report tests: a QGuiApplication where fonts are needed, a
// paint device that records the texts painted on it, and a paged one that
// records them page by page.

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QStringList>
#include <memory>
#include <vector>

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

// A paged device of pages of `width` by `height` pixels, as a printer is,
// that keeps the texts painted on each page. It fails as a printer may: at
// the start of the print (`fail_at` 1) or when asked for page `fail_at` (2
// or more); 0 never fails.
class PageRecorder : public QPagedPaintDevice {
 public:
  PageRecorder(int width, int height, int fail_at = 0);
  ~PageRecorder() override;
  bool newPage() override;
  QPaintEngine* paintEngine() const override;
  // The texts of each page begun, in page order.
  std::vector<QStringList> pages() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int width_, height_, fail_at_;
  class Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace report_test
