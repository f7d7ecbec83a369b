#include "tests/report/report_util.h"

#include <QGuiApplication>

namespace report_test {

void ensureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "report_test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the whole run
}

class TextRecorder::Engine : public QPaintEngine {
 public:
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts << item.text();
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
  switch (metric) {
    case PdmWidth:
      return width_;
    case PdmHeight:
      return height_;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}

}  // namespace report_test
