#pragma once
// The user's input kept from the program's windows while a box stands over
// work that keeps the event loop running (a load waited for, a print with its
// Cancel button): the windows go on painting and the timers and sockets are
// served, but keys, clicks, the wheel, touches and the like are discarded, so
// that nothing the user does meanwhile reaches what the work is using or
// starts other work. A dialog opened above the box meanwhile (by a handler
// that ran during the wait) gets its input, or it could never be closed.
// Everything here runs on the user-interface thread.

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

class InputBlocker : public QObject {
 public:
  // Whether the box itself takes the user's input: a box with nothing to
  // press does not; one with a Cancel button does, and only it.
  enum class BoxInput { Discarded, Taken };

  // Blocks while it lives, from now on.
  explicit InputBlocker(QWidget* box, BoxInput box_input = BoxInput::Discarded);
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  // Whether an event of `type` is the user's input.
  static bool isUserInput(QEvent::Type type);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether `watched` is the box, one of its widgets or its window.
  bool withinBox(const QObject* watched) const;

  QPointer<QWidget> box_;
  BoxInput box_input_;
};

}  // namespace platform
