#pragma once

#include <QStringList>

class DocumentWindow;
class QWidget;

// What a window asks of the application it lives in. The application object provides it;
// windows get it when they are made, so nothing below the application reaches up for it.
class Shell {
public:
    Shell() = default;
    virtual ~Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Numbers, titles ("Untitled N") and shows a new document window.
    virtual void RegisterWindow(DocumentWindow* window) = 0;
    // The whole application is quitting: windows close without asking.
    virtual bool isQuitting() const = 0;
    // The front window that is not a notice; none when no window is open.
    virtual QWidget* frontWindow() const = 0;
    // The whole menu-enabling pass, now.
    virtual void EnableMenuItems() = 0;
    // The installed font families, in the platform's order.
    virtual QStringList installedFonts() const = 0;
};
