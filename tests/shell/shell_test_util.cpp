#include "tests/shell/shell_test_util.h"

#include <unistd.h>

#include <QAction>
#include <QCloseEvent>
#include <QTest>

#include "platform/mdi/mdi.h"
#include "services/nvo_app.h"
#include "shell/m_frame.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "tests/fixtures/library_builder.h"

namespace shell_test {

TestSheet::TestSheet(QStringList subscriptions, QWidget* parent) : QWidget(parent) {
  resize(400, 300);
  sle = new QLineEdit(this);
  sle->setGeometry(10, 10, 200, 24);
  inv_mnu_ifc.uf_subscribe_event(subscriptions);
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_opened"));
}

void TestSheet::activate() {
  inv_mnu_ifc.ue_activate();
}

void TestSheet::closeEvent(QCloseEvent* event) {
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_closed"));
  event->accept();
}

bool activate(QWidget* window) {
  window->activateWindow();
  const bool active = QTest::qWaitForWindowActive(window);
  settle();
  return active && QApplication::activeWindow() == window;
}

QString instanceName() {
  const QString name = QStringLiteral("test-%1").arg(getpid());
  qputenv("VENDRAK_INSTANCE", name.toUtf8());
  return name;
}

void FrameTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // The name has to be in the environment before the frame is opened below.
  instanceName();
  ui().clear();
  context_ = std::make_unique<app_context>(std::make_unique<nvo_app>(dir_.path()));
  frame_ = makeFrame();
  frame_->resize(1200, 800);
  frame_->show();
  frame_->activateWindow();
  ASSERT_TRUE(frame_->open(QStringLiteral("murgalith"), QString()));
  settle();
}

w_genapp_frame* FrameTest::makeFrame() {
  return new w_genapp_frame();
}

// Closing may already delete the frame; the QPointer is then null and the delete does nothing. The
// services go last, after the frame that uses them.
void FrameTest::TearDown() {
  if (QPointer<w_genapp_frame> frame = gw_frame()) {
    frame->close();
    settle();
    delete frame.data();
  }
  context_.reset();
}

QString FrameTest::writeLibrary(const QString& name, int entries, uint32_t host_prefix) {
  fixtures::LibraryBuilder builder;
  if (host_prefix > 0) builder.host_prefix(host_prefix);
  const char* kinds[] = {".srw", ".srd", ".sru", ".srf"};
  // Kinds repeat after four entries and sizes grow by 50: e0.srw has 100 bytes, e1.srd 150, e4.srw
  // 300.
  for (int i = 0; i < entries; ++i)
    builder.add_entry("e" + std::to_string(i) + kinds[i % 4], std::string(100 + i * 50, 'x'),
                      i == 0 ? "first" : "", "0600", 0x3A000000u + i);
  const QString path = dir_.filePath(name);
  builder.write(path.toStdString());
  return path;
}

QAction* FrameTest::item(const char* name) const {
  return frame_->menu()->item(QLatin1String(name));
}

QList<QWidget*> FrameTest::sheets() const {
  QList<QWidget*> out;
  for (QMdiSubWindow* w : frame_->mdi_1->subWindowList())
    if (w->widget()) out << w->widget();
  return out;
}

QWidget* FrameTest::activeSheet() const {
  return frame_->activeSheet();
}

}  // namespace shell_test
