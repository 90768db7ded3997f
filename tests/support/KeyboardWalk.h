#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <utility>

// The keyboard's way through a window, as the user presses Tab. The window must be active.

// Names the controls of a walk for a readable failure: by the names given, else by their
// object names.
class ControlNames {
public:
    void name(QWidget* control, const QString& name) { names_.insert(control, name); }
    QString of(const QWidget* control) const {
        if (control == nullptr) {
            return QStringLiteral("(none)");
        }
        return names_.value(control, control->objectName());
    }
    QStringList of(const QList<QWidget*>& controls) const {
        QStringList result;
        for (const QWidget* control : controls) {
            result << of(control);
        }
        return result;
    }

private:
    QHash<const QWidget*, QString> names_;
};

// Gives `from` the focus as Tab would, then presses Tab `steps` times on whatever has the
// focus: the controls that receive it, in turn.
inline QList<QWidget*> tabWalk(QWidget* from, qsizetype steps) {
    from->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walked;
    for (qsizetype i = 0; i < steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            break;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    return walked;
}

// Presses a key on a control as the keyboard does while the control has the focus.
inline void pressOn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, key, modifiers);
}
