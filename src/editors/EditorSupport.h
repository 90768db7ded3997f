#pragma once

#include "framework/Text.h"
#include "shell/ControlLook.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// What the option editors share: line ends between text areas and documents, key filters and
// the making of their controls.
namespace editors {

// Documents keep line ends as carriage returns; text areas show line feeds.
using framework::shownLineEnds;
using framework::storedLineEnds;
using framework::withoutLineEnds;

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

// For a dialog with no cancel button: Escape, wherever the focus is, leaves it open and
// changes nothing. Cancel and the close button still close it.
void keepOpenOnEscape(QDialog* dialog);

// The making of dialog controls, shared with every window.
using ::makeButton;
using ::makeControl;
using ::makeTextArea;
using ::setTabChain;
using ::startFocusOn;

} // namespace editors
