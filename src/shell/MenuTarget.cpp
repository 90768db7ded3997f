/*
 * Keeps one handler per item name in a hash and runs it by name; adding a name again replaces its
 * handler.
 */
#include "MenuTarget.h"

bool MenuTarget::handleMenuItem(const QString& itemName, int index) {
    const auto it = handlers_.constFind(itemName);
    if (it == handlers_.constEnd()) {
        return false;
    }
    // A copy: the handler may rebind or destroy its target.
    const Handler handler = *it;
    handler(index);
    return true;
}

bool MenuTarget::hasMenuHandler(const QString& itemName) const {
    return handlers_.contains(itemName);
}

void MenuTarget::addMenuHandler(const QString& itemName, Handler handler) {
    handlers_.insert(itemName, std::move(handler));
}

void MenuTarget::addMenuHandler(const QString& itemName, std::function<bool()> handler) {
    // Wraps a handler without an index so both kinds are stored and called alike; the index is
    // dropped.
    handlers_.insert(itemName, [h = std::move(handler)](int) { return h(); });
}
