#pragma once

#include "shell/ControlLook.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// What the option editors share: line ends between text areas and documents, key filters and
// the making of their controls.
namespace editors {

// Documents keep line ends as carriage returns: every line end (CR LF, LF, CR, the line and
// paragraph separators) becomes one.
QString storedLineEnds(const QString& text);
// Every line end as a text area shows it, one line feed each.
QString shownLineEnds(const QString& text);
// The text with every line end left out.
QString withoutLineEnds(const QString& text);

// A text area's text as typed, line ends stored as carriage returns. The raw text, so a
// no-break space stays one.
QString areaText(const QPlainTextEdit* area);
// Shows a stored text in a text area, whatever its line ends.
void setAreaText(QPlainTextEdit* area, const QString& text);

// Offers the key presses that reach one control to a handler first, as keyText reads them; a
// handler answering true consumes the key, so neither the control nor a default button sees
// it. Owned by the control.
class KeyFilter : public QObject {
public:
    using Handler = std::function<bool(const QString& key)>;
    KeyFilter(QWidget* control, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};

// A control of a dialog, owned by it: named, given its text size (0 keeps the default size)
// before anything else, and placed in the dialog's coordinates.
template <class Control>
Control* makeControl(QWidget* dialog, const char* name, const QRect& place, int textSize) {
    auto* control = new Control(dialog);
    control->setObjectName(QLatin1StringView(name));
    if (textSize > 0) {
        setTextSize(control, textSize);
    }
    control->setGeometry(place);
    return control;
}

// A push button that Return presses only when it is the dialog's default button.
QPushButton* makeButton(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place, int textSize, bool isDefault = false);

// A plain-text area in which Tab moves the focus; it has a vertical scroll bar or none, and
// never a horizontal one (lines wrap).
QPlainTextEdit* makeTextArea(QWidget* dialog, const char* name, const QRect& place, int textSize,
                             bool scrollBar);

} // namespace editors
