/*
 * Gives the report tests an application object and two paint devices that need neither screen nor
 * printer. A QPainter opened on a recorder gets its nested engine from paintEngine(), and that
 * engine stores the strings handed to drawTextItem() instead of drawing them. The device owns the
 * engine, so the texts can still be read after the painter has ended. Both devices answer metric()
 * through one shared function.
 */
#include "tests/report/report_util.h"

#include <QGuiApplication>

namespace report_test {

void ensureGuiApplication() {
  if (QGuiApplication::instance()) return;
  // A platform already named in the environment is kept. Qt reads the variable while the
  // application object is constructed, so it has to be set before that.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps referring to argc and argv for its whole life; plain locals would dangle
  // once this function returned.
  static int argc = 1;
  static char name[] = "report_test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the whole run
}

namespace {

// A device of 96 dots per inch, `width` by `height` pixels; -1 for the
// metrics it leaves to QPaintDevice.
int pageMetric(QPaintDevice::PaintDeviceMetric metric, int width, int height) {
  switch (metric) {
    case QPaintDevice::PdmWidth:
      return width;
    case QPaintDevice::PdmHeight:
      return height;
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
      return 96;
    case QPaintDevice::PdmDepth:
      return 32;
    case QPaintDevice::PdmDevicePixelRatio:
      return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
      return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
      return -1;
  }
}

}  // namespace

class TextRecorder::Engine : public QPaintEngine {
 public:
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts << item.text();
    // The point arrives in the painter's own coordinates. After translate(10, 0), a text drawn at
    // (5, 20) is recorded at (15, 20).
    positions.push_back(painter()->transform().map(p));
  }
  Type type() const override { return QPaintEngine::User; }

  QStringList texts;
  std::vector<QPointF> positions;
};

TextRecorder::TextRecorder(int width, int height)
    : width_(width), height_(height), engine_(std::make_unique<Engine>()) {}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const {
  return engine_.get();
}

QStringList TextRecorder::texts() const {
  return engine_->texts;
}

std::vector<QPointF> TextRecorder::positions() const {
  return engine_->positions;
}

int TextRecorder::metric(PaintDeviceMetric metric) const {
  const int value = pageMetric(metric, width_, height_);
  // A width of 0 still counts as an answer; only negative values go on to the base class.
  return value >= 0 ? value : QPaintDevice::metric(metric);
}

class PageRecorder::Engine : public QPaintEngine {
 public:
  explicit Engine(bool fails) : QPaintEngine(QPaintEngine::AllFeatures), fails_(fails) {}
  bool begin(QPaintDevice*) override {
    // A refusal here makes QPainter::begin() fail, and no page is recorded.
    if (fails_) return false;
    pages.emplace_back();
    return true;
  }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { pages.back() << item.text(); }
  Type type() const override { return QPaintEngine::User; }

  std::vector<QStringList> pages;

 private:
  bool fails_;
};

// The device's own state is its page size and its pages: it needs none of
// what QPagedPaintDevice keeps for the paper of printers (its layout), which
// the print never asks of it.
PageRecorder::PageRecorder(int width, int height, int fail_at)
    : QPagedPaintDevice(nullptr),
      width_(width),
      height_(height),
      fail_at_(fail_at),
      engine_(std::make_unique<Engine>(fail_at == 1)) {}

PageRecorder::~PageRecorder() = default;

bool PageRecorder::newPage() {
  // begin() has already made page 1, so size() + 1 is the number of the page asked for. With
  // fail_at_ 3 and two pages begun, 2 + 1 >= 3 refuses; as no page is added, later requests are
  // refused too.
  if (fail_at_ > 1 && static_cast<int>(engine_->pages.size()) + 1 >= fail_at_) return false;
  engine_->pages.emplace_back();
  return true;
}

QPaintEngine* PageRecorder::paintEngine() const {
  return engine_.get();
}

std::vector<QStringList> PageRecorder::pages() const {
  return engine_->pages;
}

int PageRecorder::metric(PaintDeviceMetric metric) const {
  const int value = pageMetric(metric, width_, height_);
  return value >= 0 ? value : QPagedPaintDevice::metric(metric);
}

}  // namespace report_test
