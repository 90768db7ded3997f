#pragma once

#include <QHash>
#include <QString>

#include <functional>

// A window (or the application object) that handles menu items by name. Handlers are bound
// once, by item name; group items ("FontFontName", "WindowopenWindows") get the item's index.
// The enabling pass asks the front window to enable what applies to it.
class MenuTarget {
public:
    using Handler = std::function<bool(int index)>;

    MenuTarget() = default;
    virtual ~MenuTarget() = default;
    MenuTarget(const MenuTarget&) = delete;
    MenuTarget& operator=(const MenuTarget&) = delete;

    // Runs this target's handler of the item. False when it has none (then the next target
    // in line gets the item); the handler's own answer is not part of the routing.
    virtual bool handleMenuItem(const QString& itemName, int index);
    virtual bool hasMenuHandler(const QString& itemName) const;
    // This target's share of the menu-enabling pass; items start it disabled.
    virtual void enableMenuItems() {}

protected:
    void addMenuHandler(const QString& itemName, Handler handler);
    void addMenuHandler(const QString& itemName, std::function<bool()> handler);

private:
    QHash<QString, Handler> handlers_;
};
