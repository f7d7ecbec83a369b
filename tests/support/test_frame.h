#pragma once
// The frame as the sheets and grids see it (platform::mdi::Frame), for GUI
// tests below the shell: an MDI area that opens the sheets at their designed
// size, counts the reports posted to it and keeps what is shown in its status
// line. It is the registered frame while it lives.

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <vector>

#include "platform/mdi/mdi.h"

namespace testing_support {

class TestFrame : public QMainWindow, public platform::mdi::Frame {
  Q_OBJECT

 public:
  TestFrame();

  QWidget* frameWindow() override { return this; }
  QWidget* activeSheet() const override;
  bool openSheet(QWidget* sheet) override;
  QRect mdiClientGeometry() const override { return area->geometry(); }
  void setMicrohelp(const QString& text) override { microhelp << text; }

  // The open sheets of class `Sheet`, in the order they were opened.
  template <class Sheet>
  std::vector<Sheet*> sheets() const {
    std::vector<Sheet*> out;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (auto* s = qobject_cast<Sheet*>(sub->widget())) out.push_back(s);
    return out;
  }

  Q_INVOKABLE void ue_sheet_opened() { ++opened; }
  Q_INVOKABLE void ue_sheet_closed() { ++closed; }

  QMdiArea* area = nullptr;
  int opened = 0;
  int closed = 0;
  QStringList microhelp;
  platform::mdi::FrameRegistration registration{this};
};

// Runs posted events (the sheets' reports) and deferred deletions.
void settle();

}  // namespace testing_support
