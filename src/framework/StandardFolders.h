#pragma once

#include <QString>

namespace framework {

// The user's Preferences folder (the generic configuration folder), created when missing.
// Empty when it cannot be determined.
QString preferencesFolder();

} // namespace framework
