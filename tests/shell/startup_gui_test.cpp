// Start-up of the first copy: the globals in their order, the frame, and the
// file named by the first argument.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "platform/mdi/mdi.h"
#include "services/globals.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "tests/fixtures/library_builder.h"
#include "tests/shell/shell_test_util.h"

namespace {

TEST(StartUp, TheFirstCopyOpensTheFrameAndTheFileOfTheFirstArgumentWhole) {
  shell_test::instanceName();
  QTemporaryDir dir;
  // The blanks show that the argument is taken as one path and not split at spaces.
  const QString path = dir.filePath(QStringLiteral("with blanks.pbl"));
  fixtures::LibraryBuilder builder;
  builder.add_entry("w_main.srw", "forward");
  builder.write(path.toStdString());

  vendrak app;
  app.create();
  EXPECT_EQ(QCoreApplication::applicationName(), "vendrak");
  EXPECT_EQ(app.is_ddeappname, "murgalith");
  // Two arguments but one sheet: the checks below expect a single window, titled with the full
  // first path.
  app.open({path, QStringLiteral("ignored.pbl")});
  ASSERT_NE(gw_frame(), nullptr);
  ASSERT_NE(gnv_app, nullptr);
  ASSERT_NE(gnv_stringf, nullptr);
  ASSERT_NE(gnv_mnu_srv, nullptr);
  // The menu service, the MDI layer and the global must all refer to the same frame.
  EXPECT_EQ(gnv_mnu_srv->iw_frame, gw_frame());
  EXPECT_EQ(platform::mdi::frame(), gw_frame());
  EXPECT_EQ(gw_frame()->windowTitle(), "Vendrak");
  EXPECT_TRUE(gw_frame()->isVisible());
  EXPECT_TRUE(gw_frame()->windowState() & Qt::WindowMaximized);
  const QList<QMdiSubWindow*> windows = gw_frame()->mdi_1->subWindowList();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0]->widget()->windowTitle(), path);
  EXPECT_EQ(gw_frame()->activeSheet(), windows[0]->widget());

  // The frame is deleted before close() destroys the services. Its deletion must also reset both
  // global references to it, or later code would reach a dead window.
  delete gw_frame();
  EXPECT_EQ(gw_frame(), nullptr);
  EXPECT_EQ(platform::mdi::frame(), nullptr);
  app.close();
  EXPECT_EQ(gnv_stringf, nullptr);
  EXPECT_EQ(gnv_app, nullptr);
  app.close();  // nothing left to destroy: no failure
}

// An empty argument list still brings up the frame, with no sheet in it. The same order of ending
// applies: frame first, then close().
TEST(StartUp, WithoutArgumentsTheFrameOpensNoSheet) {
  shell_test::instanceName();
  vendrak app;
  app.open({});
  ASSERT_NE(gw_frame(), nullptr);
  EXPECT_TRUE(gw_frame()->mdi_1->subWindowList().isEmpty());
  delete gw_frame();
  app.close();
}

}  // namespace
