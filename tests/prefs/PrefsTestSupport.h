#pragma once

#include "framework/Text.h"
#include "prefs/PrefContainer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the Preferences folder at a fresh temporary folder for one test.
class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        old_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", old_); }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    void writeFile(const QString& name, const QByteArray& data) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QByteArray old_;
};

// Whether the store holds an entry of this name, whatever its value: a name stored with an
// empty value reads as a missing one does. Names match without regard to case.
inline bool holdsName(const PrefContainer& prefs, const QString& name) {
    for (int i = 0; i < prefs.NumPrefs(); ++i) {
        if (framework::Uppercase(prefs.GetNthName(i)) == framework::Uppercase(name)) {
            return true;
        }
    }
    return false;
}
