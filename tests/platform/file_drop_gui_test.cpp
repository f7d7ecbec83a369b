// Files dropped on a window: only local files are taken, the window hears of
// the drop once Qt's handler has returned, and the handle names the files
// whole until it is released.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <memory>

#include "platform/ui/file_drop.h"
#include "tests/support/file_drop_events.h"

using testing_support::dropUrls;
using testing_support::fileUrls;

namespace {

// A window that keeps the handles of the drops it hears of.
class DropWindow : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE void dropfiles(quint32 handle) { handles.append(handle); }
  QList<platform::DropHandle> handles;
};

QStringList namesOf(platform::DropHandle handle) {
  QStringList names;
  for (uint32_t i = 0; i < platform::dragQueryFileCount(handle); ++i)
    names << platform::dragQueryFile(handle, i);
  return names;
}

TEST(FileDrop, LocalFilesAreTakenAndTheWindowHearsOfThemOnceTheHandlerHasReturned) {
  DropWindow window;
  platform::dragAcceptFiles(&window, true);
  EXPECT_TRUE(platform::acceptsFiles(&window));
  EXPECT_TRUE(window.acceptDrops());
  // Files and folders alike, in the drag's order; a web address is no file.
  const QString folder = QDir::tempPath() + QStringLiteral("/");
  QList<QUrl> urls = fileUrls({QStringLiteral("/x/b.pbl"), folder, QStringLiteral("/x/a.log")});
  urls.insert(1, QUrl(QStringLiteral("https://example.org/c.pbl")));
  const auto taken = dropUrls(&window, urls);
  EXPECT_TRUE(taken.drag_taken);
  EXPECT_TRUE(taken.drop_taken);
  EXPECT_TRUE(window.handles.isEmpty()) << "not inside the drop handler";
  QCoreApplication::processEvents();
  ASSERT_EQ(window.handles.size(), 1);
  const platform::DropHandle handle = window.handles[0];
  EXPECT_EQ(namesOf(handle), (QStringList{"/x/b.pbl", folder, "/x/a.log"}));
  EXPECT_EQ(platform::dragQueryFile(handle, 3), "");
  platform::dragFinish(handle);
  EXPECT_EQ(platform::dragQueryFileCount(handle), 0u);
  EXPECT_EQ(platform::dragQueryFile(handle, 0), "");
  platform::dragFinish(handle);  // released once; again changes nothing

  // A drag without a local file is refused, and nothing is heard of it.
  const auto refused = dropUrls(&window, {QUrl(QStringLiteral("https://example.org/d.pbl"))});
  EXPECT_FALSE(refused.drag_taken);
  EXPECT_FALSE(refused.drop_taken);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.handles.size(), 1);
}

TEST(FileDrop, NamesAreTakenWholeWhateverTheirLength) {
  DropWindow window;
  platform::dragAcceptFiles(&window, true);
  const QString name = QStringLiteral("/") + QString(200, u'd') + QStringLiteral("/") +
                       QString(200, u'f') + QStringLiteral(".pbl");
  dropUrls(&window, fileUrls({name}));
  QCoreApplication::processEvents();
  ASSERT_EQ(window.handles.size(), 1);
  EXPECT_EQ(platform::dragQueryFile(window.handles[0], 0), name);
  platform::dragFinish(window.handles[0]);
}

TEST(FileDrop, AWindowThatEndedTakingDropsGetsNone) {
  DropWindow window;
  platform::dragAcceptFiles(&window, true);
  platform::dragAcceptFiles(&window, true);  // once is enough: one drop, one event
  dropUrls(&window, fileUrls({QStringLiteral("/x/a.pbl")}));
  QCoreApplication::processEvents();
  ASSERT_EQ(window.handles.size(), 1);
  platform::dragFinish(window.handles[0]);
  platform::dragAcceptFiles(&window, false);
  EXPECT_FALSE(platform::acceptsFiles(&window));
  EXPECT_FALSE(window.acceptDrops());
  EXPECT_FALSE(dropUrls(&window, fileUrls({QStringLiteral("/x/a.pbl")})).drop_taken);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.handles.size(), 1);
}

TEST(FileDrop, ADropNobodyHearsOfIsReleased) {
  // A window without the event, and one that goes before it would hear.
  QWidget deaf;
  platform::dragAcceptFiles(&deaf, true);
  EXPECT_TRUE(dropUrls(&deaf, fileUrls({QStringLiteral("/x/a.pbl")})).drop_taken);
  auto gone = std::make_unique<DropWindow>();
  platform::dragAcceptFiles(gone.get(), true);
  dropUrls(gone.get(), fileUrls({QStringLiteral("/x/b.pbl")}));
  gone.reset();
  QCoreApplication::processEvents();
  // Handles count up: the next drop's handle tells the two before it.
  DropWindow window;
  platform::dragAcceptFiles(&window, true);
  dropUrls(&window, fileUrls({QStringLiteral("/x/c.pbl")}));
  QCoreApplication::processEvents();
  ASSERT_EQ(window.handles.size(), 1);
  const platform::DropHandle last = window.handles[0];
  EXPECT_EQ(platform::dragQueryFileCount(last - 1), 0u);
  EXPECT_EQ(platform::dragQueryFileCount(last - 2), 0u);
  EXPECT_EQ(platform::dragQueryFile(last, 0), "/x/c.pbl");
  platform::dragFinish(last);
}

}  // namespace

#include "file_drop_gui_test.moc"
