// The plain Qt widget program start-up is weighed against (startup.cpp): an application object
// and one window of the program's size, shown, nothing else. With --text the window shows one
// line of text, so the program pays for the font system as any window with words does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QWidget plain;
    QLabel words(QStringLiteral("Untitled 1"));
    QWidget& window = text ? static_cast<QWidget&>(words) : plain;
    window.setWindowTitle(QStringLiteral("Untitled 1"));
    window.resize(600, 420);
    window.show();
    return QApplication::exec();
}
