#pragma once

#include <QString>

namespace framework {

// The user's Preferences folder (the generic configuration folder), created when missing.
// Empty when it cannot be determined.
QString preferencesFolder();

// The temporary folder: TMPDIR when set, else /tmp; as an absolute path, whether it is there or
// not, so that a folder that cannot be used is still named.
QString temporaryFolder();

} // namespace framework
