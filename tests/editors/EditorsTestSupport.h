#pragma once

#include "puzzle/SortedList.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A word list as the window keeps it: the words with their clues, sorted.
inline SortedList wordsWithClues(std::initializer_list<std::pair<QString, QString>> entries) {
    SortedList list;
    for (const auto& [word, clue] : entries) {
        list.Add(word, clue);
    }
    list.CleanAlpha();
    return list;
}

// Shows the dialog as its opener does: window-modal, without waiting.
inline void openDialog(QDialog& dialog) {
    dialog.open();
    ASSERT_TRUE(waitExposed(&dialog));
}

// Ended with OK (or its equivalent): hidden, accepted.
inline bool acceptedAndClosed(const QDialog& dialog) {
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
}

inline bool rejectedAndClosed(const QDialog& dialog) {
    return !dialog.isVisible() && dialog.result() == QDialog::Rejected;
}

// The ways out of an editor without OK: its Cancel button, the Escape key on the focused
// control, and the close button the window manager adds.
enum class WayOut { Cancel, Escape, CloseButton };
inline constexpr WayOut kWaysOut[] = {WayOut::Cancel, WayOut::Escape, WayOut::CloseButton};

inline void leaveBy(QDialog& dialog, WayOut way, QWidget* focused, QAbstractButton* cancel) {
    switch (way) {
    case WayOut::Cancel:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case WayOut::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case WayOut::CloseButton:
        dialog.close();
        break;
    }
}
