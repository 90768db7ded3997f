// The plain Qt widget program start-up is weighed against (startup.cpp): an application object
// and one window of the program's size, shown, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Untitled 1"));
    window.resize(600, 420);
    window.show();
    return QApplication::exec();
}
