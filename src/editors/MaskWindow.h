#pragma once

#include "editors/MaskEdit.h"
#include "editors/MaskWindowForm.h"
#include "shell/Canvas.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QImage;
class QMimeData;
class QPainter;

namespace MaskTexts {
inline const QString kTitleSuffix = QStringLiteral(" Mask Edit");
inline const QString kSelectAPicture = QStringLiteral("Select a picture");
// %1: the file's name.
inline const QString kNotAPicture = QStringLiteral("The file \u201c%1\u201d could not be opened "
                                                   "as a picture. The backdrop is unchanged.");
} // namespace MaskTexts

// The mask editor: the document's grid drawn over an optional backdrop picture. Pressing a
// cell switches it on (masked out of the puzzle) or off, dragging paints that state; the
// buttons clear, invert or auto-mask the cells and clear the picture; a picture comes in by
// drop, Edit > Paste or File > Import Picture; the slider scales it.
//
// An application-modal dialog shown without blocking its opener. It works on its own copy:
// OK hands the edited value to the OK handler and closes; Cancel and the close box hand over
// nothing; Escape does nothing. It deletes itself when closed.
//
// The keyboard reaches every button (Tab, then Return or Space presses the focused one) and the
// picture: there the cell cursor moves by the arrows, Page Up and Page Down, Home and End, and
// the view follows it; Space switches the cell under it as a press does, and Shift+arrows
// paint the cells they pass as a drag from the first does. The wheel and the trackpad scroll
// the picture, Shift turning the wheel sideways.
//
// Handlers are private: the editor is driven through its controls and its menus.
class MaskWindow : public QDialog {
    Q_OBJECT
public:
    explicit MaskWindow(QWidget* parent = nullptr);
    ~MaskWindow() override;

    // Sets the editor up from a document; called once, before the dialog is shown. Throws
    // myErr "Low Memory" when the grid's pictures cannot be made.
    void init(const MaskSetup& setup);

    using OKHandler = std::function<void(const MaskValue&)>;
    void setOKHandler(OKHandler handler) { okHandler_ = std::move(handler); }
    // Asks for a file, with the dialog's title; empty when the user cancelled. The platform's
    // open dialog unless replaced (tests).
    using FileChooser = std::function<QString(QWidget* parent, const QString& title)>;
    void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    // The edited document's file (empty when it has none): the open dialog starts beside it.
    void setDocumentPath(const QString& path) { documentPath_ = path; }

    // The editing state; none before init.
    const MaskEdit* edit() const { return edit_.get(); }
    // The controls, as the form set them up: tests reach them here.
    const MaskWindowForm& form() const { return ui_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Handlers
    // Paints the canvas's exposed rectangle.
    void Canvas1_Paint(QPainter& g, const QRect& exposed);
    void Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    // Space on the picture presses the cursor's cell; true when it was Space.
    bool Canvas1_KeyDown(int key, Qt::KeyboardModifiers mods);
    void Canvas1_CursorMoved(const Canvas::CursorMove& move);
    void Canvas1_DropObject(const QMimeData& item);
    // The wheel or the trackpad over the canvas scrolls the picture; true when it asked to.
    bool Canvas1_MouseWheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods);
    void hScrollBar_ValueChanged();
    void vScrollBar_ValueChanged();
    void OKButton_Action();
    void CancelButton_Action();
    void pScale_ValueChanged();
    void BevelClearMask_Action();
    void BevelClearPicture_Action();
    void BevelAutoMask_Action();
    void BevelInvertMask_Action();
    void Event_Resized();
    void EditPaste_Action();
    void FileImportPicture_Action();

    void connectHandlers();
    void setScrollMaxima();
    // The cell cursor takes the grid's cells.
    void setCursorGrid();
    // A picture from a file, or a message that the file holds none and nothing changed.
    void takePictureFile(const QString& path);
    void notAPicture(const QString& fileName);
    void replaceBackdrop(const QImage& picture);
    // Repaints what the last press or drag changed, at once.
    void repaintChange();
    // Runs a handler: no exception leaves it.
    template <class Fn> void runHandler(Fn&& handler);

    std::unique_ptr<MaskEdit> edit_;
    bool initialised = false;
    OKHandler okHandler_;
    FileChooser fileChooser_;
    QString documentPath_;
    MaskWindowForm ui_;
};
