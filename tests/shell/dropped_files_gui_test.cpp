// Files dropped on the frame: the drop-files object's names and its
// registrations, and the frame opening every dropped name in its sheet, in
// the drop's order.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controls/w_lib_notepad.h"
#include "shell/nca_dragdrop.h"
#include "shell/w_genapp_frame.h"
#include "tests/fixtures/library_builder.h"
#include "tests/shell/shell_test_util.h"
#include "tests/support/file_drop_events.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_library_dump.h"

namespace {

using shell_test::settle;
using testing_support::dropData;
using testing_support::dropUrls;
using testing_support::fileUrls;

// A window that keeps the handles of the drops it hears of.
class DropWindow : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE void dropfiles(quint32 handle) { handles.append(handle); }
  QList<platform::DropHandle> handles;
};

// Drops `paths` on `window` and returns the handle it heard of.
platform::DropHandle dropOn(DropWindow& window, const QStringList& paths) {
  dropUrls(&window, fileUrls(paths));
  QCoreApplication::processEvents();
  return window.handles.isEmpty() ? 0 : window.handles.takeLast();
}

TEST(DragDrop, NamesFillTheListFromItsStartAndTheHandleIsReleased) {
  DropWindow window;
  nca_dragdrop drops;
  EXPECT_EQ(drops.begindragdrop(&window), 1);
  EXPECT_EQ(drops.il_count, 1);
  EXPECT_TRUE(platform::acceptsFiles(&window));

  const platform::DropHandle handle = dropOn(window, {"/x/a.pbl", "/x/folder/"});
  ASSERT_NE(handle, 0u);
  QStringList names = {"old 1", "old 2", "old 3"};
  EXPECT_EQ(drops.getdragdrop(handle, names), 2);
  EXPECT_EQ(names, (QStringList{"/x/a.pbl", "/x/folder/", "old 3"}));
  // Released: the same handle gives nothing more and leaves the list alone.
  EXPECT_EQ(drops.getdragdrop(handle, names), 0);
  EXPECT_EQ(names.size(), 3);
  QStringList empty;
  EXPECT_EQ(drops.getdragdrop(dropOn(window, {"/x/b.log"}), empty), 1);
  EXPECT_EQ(empty, (QStringList{"/x/b.log"}));
}

TEST(DragDrop, EndingAcceptanceDisablesTheEntryAndTheDestructorEndsTheRest) {
  DropWindow first, second;
  {
    nca_dragdrop drops;
    drops.begindragdrop(&first);
    drops.begindragdrop(&second);
    drops.enddragdrop(&first);
    EXPECT_FALSE(platform::acceptsFiles(&first));
    EXPECT_TRUE(platform::acceptsFiles(&second));
    EXPECT_EQ(drops.il_count, 2);
    EXPECT_EQ(drops.ib_dragenabled, (QList<bool>{false, true}));
    EXPECT_EQ(dropOn(first, {"/x/a.pbl"}), 0u);
    // A registered object that has gone is passed over.
    auto gone = std::make_unique<DropWindow>();
    drops.begindragdrop(gone.get());
    gone.reset();
  }
  // The destructor ended the rest.
  EXPECT_FALSE(platform::acceptsFiles(&second));
  EXPECT_EQ(dropOn(second, {"/x/a.pbl"}), 0u);
}

// A frame whose log and text sheets are stand-ins that carry the name they
// were opened for as their title.
class RecordingFrame : public w_genapp_frame {
 public:
  void wf_open_notepad(const QString& as_filename) override { open("w_lib_notepad", as_filename); }
  void wf_open_filemon(const QString& as_filename) override { open("w_s_filemon", as_filename); }

 private:
  void open(const char* kind, const QString& name) {
    auto* sheet = new shell_test::TestSheet({QStringLiteral("")});
    sheet->setWindowTitle(QLatin1String(kind) + QLatin1Char(' ') + name);
    openSheet(sheet);
  }
};

class DroppedFilesTest : public shell_test::FrameTest {
 protected:
  w_genapp_frame* makeFrame() override { return new RecordingFrame(); }

  QStringList sheetTitles() const {
    QStringList titles;
    for (QMdiSubWindow* w : frame_->mdi_1->subWindowList(QMdiArea::CreationOrder))
      titles << w->widget()->windowTitle();
    return titles;
  }
};

TEST_F(DroppedFilesTest, EveryDroppedNameOpensInTheSheetOfItsKindInTheDropsOrder) {
  EXPECT_TRUE(platform::acceptsFiles(frame_));
  const QString library = writeLibrary(QStringLiteral("a.pbl"), 3);
  const QString log = dir_.filePath(QStringLiteral("trace.log"));
  const QString text = dir_.filePath(QStringLiteral("notes.txt"));
  const auto taken = dropUrls(frame_, fileUrls({log, library, text}));
  EXPECT_TRUE(taken.drag_taken && taken.drop_taken);
  EXPECT_TRUE(sheets().isEmpty()) << "nothing opens inside the drop handler";
  settle();
  EXPECT_EQ(sheetTitles(), (QStringList{"w_s_filemon " + log, library, "w_lib_notepad " + text}));
  auto* dump = qobject_cast<w_s_library_dump*>(sheets().value(1));
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->dw_lib_blocks->report().RowCount(), 3);
}

TEST_F(DroppedFilesTest, ALongNameOpensTheFileItNames) {
  // Over 255 characters: cut there, it would name another file, or none.
  QString folder = dir_.path();
  for (int i = 0; i < 3; ++i) folder += QLatin1Char('/') + QString(100, QChar(u'a' + i));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString library = folder + QStringLiteral("/library.pbl");
  ASSERT_GT(library.size(), 300);
  fixtures::LibraryBuilder builder;
  builder.add_entry("w_main.srw", "data", "", "0600", 0x3A000000u);
  builder.write(library.toStdString());
  dropUrls(frame_, fileUrls({library}));
  settle();
  EXPECT_EQ(sheetTitles(), QStringList{library});
  auto* dump = qobject_cast<w_s_library_dump*>(sheets().value(0));
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->dw_lib_blocks->report().RowCount(), 1);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DroppedFilesTest, FilesDroppedOnAFieldOrTheEditorOpenAndTextDraggedInStaysText) {
  w_lib_notepad* editor = w_lib_notepad::uf_open(frame_);
  ASSERT_TRUE(editor);
  auto* sheet = new shell_test::TestSheet({QStringLiteral("")});
  ASSERT_TRUE(frame_->openSheet(sheet));
  settle();
  const QString library = writeLibrary(QStringLiteral("a.pbl"), 3);
  const QString text = dir_.filePath(QStringLiteral("notes.txt"));
  // Both take drops of text themselves.
  const struct {
    const char* what;
    QWidget* target;
  } targets[] = {{"the editor", editor->rte_notepad->viewport()}, {"a field", sheet->sle}};
  for (const auto& t : targets) {
    SCOPED_TRACE(t.what);
    ASSERT_TRUE(t.target->acceptDrops());
    const qsizetype before = sheets().size();
    const auto taken = dropUrls(t.target, fileUrls({library, text}));
    EXPECT_TRUE(taken.drag_taken && taken.drop_taken);
    settle();
    const QStringList titles = sheetTitles();
    EXPECT_EQ(titles.mid(before), (QStringList{library, "w_lib_notepad " + text}));
    EXPECT_EQ(editor->rte_notepad->toPlainText(), "");
    EXPECT_EQ(sheet->sle->text(), "");
  }
  // Text dragged in from another program is text, as it was.
  QMimeData dragged;
  dragged.setText(QStringLiteral("dragged text"));
  const qsizetype before = sheets().size();
  EXPECT_TRUE(dropData(editor->rte_notepad->viewport(), dragged).drop_taken);
  EXPECT_TRUE(dropData(sheet->sle, dragged).drop_taken);
  settle();
  EXPECT_EQ(sheets().size(), before);
  EXPECT_EQ(editor->rte_notepad->toPlainText(), "dragged text");
  EXPECT_EQ(sheet->sle->text(), "dragged text");
  EXPECT_TRUE(ui().messages.empty());
}

}  // namespace

#include "dropped_files_gui_test.moc"
