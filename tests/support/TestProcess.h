#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Sets up a test program before anything of Qt starts: its own settings folder for the whole
// run, so that what a test leaves there (preferences, the toolkit's dialog settings) never
// reaches the user's folder nor that of another test program running beside it; and the
// offscreen platform unless another is asked for, so that listing the tests needs no display.
inline void setUpTestProcess() {
    static QTemporaryDir config;
    if (config.isValid()) {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
