#include <QApplication>
#include <QLabel>

// Until the frame exists the program shows a placeholder window.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Vendrak"));
  label.show();
  return app.exec();
}
