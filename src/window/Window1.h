#pragma once

#include "document/PuzzleDocument.h"
#include "drawing/PuzzlePicture.h"
#include "files/LoadedDocument.h"
#include "framework/MacFileInfo.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/WordRules.h"
#include "shell/DocumentWindow.h"
#include "window/GenerationRun.h"
#include "window/PuzzleView.h"
#include "window/Window1Form.h"
#include "window/WindowServices.h"
#include "window/WordListImport.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace PuzzleExport {
struct TextFileKind;
}

class QAbstractButton;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPainter;
class QPrinter;

class Anchors;
class PrefContainer;
class Puzzle;
class SortedList;
struct PreferenceValues;
enum class PrintJob;

// The document window: it owns one PuzzleDocument and its controls are the document's view.
// A handler changes the document through one of its operations and hands the answer to
// documentChanged, which shows what changed; setDocument shows a whole document at once (a
// document read from a file).
//
// The window's form builds its controls once, in three batches, while the window is
// constructed: each control is created, registered and given its text size and settings. The
// window connects its handlers only then, so initial settings run no handler. When the
// application opens the window (Event_Open), the controls' own Open events run first, then
// the window's.
//
// Handlers are private: the window is driven through its controls, its menu items, its
// document (apply, setDocument) and what the application asks of a document window.
// Handlers are named after the control and the event. They run on the main thread; an
// exception never leaves one: it is shown as a modal message.
class Window1 : public DocumentWindow {
    Q_OBJECT
public:
    // A window of the application shell, reading and writing the preferences store; what it
    // asks of the world outside goes through services (empty members: the platform's own).
    Window1(Shell& shell, PrefContainer& prefs, WindowServices services = {});
    ~Window1() override;

    // ---- The document (Window1.cpp)
    const PuzzleDocument& document() const { return doc_; }
    // Shows a whole document (one read from a file): the controls, the list and the picture
    // follow it, with no handler run. Reading the document back gives it unchanged.
    void setDocument(PuzzleDocument document);
    // A document operation applied to this window's document, its answer shown as the
    // window's own handlers' answers are (documentChanged): the one way in for a change that
    // does not come through the window's controls and menus.
    template <class... Params, class... Args>
    void apply(DocumentChange (PuzzleDocument::*operation)(Params...), Args&&... args) {
        documentChanged((doc_.*operation)(std::forward<Args>(args)...));
    }

    // ---- What the window shows besides its controls
    // The canvas's picture and scrolling (Window1Canvas.cpp, Window1Drawing.cpp).
    const PuzzleView& view() const { return view_; }
    // The window's generation runs: whether one is under way or creating, its progress.
    const GenerationRun& generationRun() const { return run_; }
    // No fill re-roll is under way.
    bool nudgeOver() const { return nudgeOver_; }
    // A word-list import is under way: until its words are in the list box.
    bool importingList() const { return listImport_.active(); }

    // ---- The controls, as the form set them up: tests reach them here.
    const Window1Form& form() const { return ui_; }

    // ---- What the application asks of a document window (see DocumentWindow)
    // Opening (Window1.cpp).
    void Event_Open() override;
    // Closing: asks about unsaved changes, then stops a run (Window1Run.cpp).
    bool Event_CancelClose(bool appQuitting) override;
    bool askToSaveChanges() override;
    // Shows what a document reader read into this new window: the file's name as the title,
    // then the document it hands back (its puzzle paired, valid and drawn, the window bound to
    // the file and not modified); a file refused as newer leaves the window as it was under
    // the file's name. A file that cannot be read changes nothing: the report says why, and
    // the window is not to be shown (Window1Files.cpp).
    LoadReport takeDocument(LoadedDocument loaded) override;
    // Imports the words of a text file in the background: they join the full list, the
    // window takes the file's name, and the busy state shows until the words are in
    // (Window1Lists.cpp).
    void OpenList(const QString& path) override;
    // The wheel turns while a file is read for the window (Window1.cpp).
    void showReading(const QString& fileName) override;
    // No word, no puzzle, no file and no change: a window that would show nothing
    // (Window1Lists.cpp).
    bool holdsNothing() const override;
    // The file the document was read from or last saved to.
    QString documentFile() const override { return doc_.saveTo; }
    void enableMenuItems() override { Event_EnableMenuItems(); }

protected:
    // Events (Window1.cpp; the Escape key in Window1Run.cpp, closing in Window1Files.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // ---- The document (Window1.cpp)
    // What an operation on the document changed, shown: what it refused (beep and notice),
    // the changed mark, the list, the controls and the picture as they now are, and a
    // menu-enabling pass. Every change to the document ends here.
    void documentChanged(const DocumentChange& change);
    // Sets every control from the document, with no handler run.
    void showDocument();
    // Sets the check boxes, case buttons, directions and lengths from the document, with no
    // handler run.
    void showOptions();

    PuzzleDocument doc_;
    PuzzleView view_;
    WindowServices services_;
    PrefContainer& prefs_;
    // A document is being shown whole (setDocument).
    bool isLoading_ = false;

    // ---- Construction (Window1Controls.cpp): the form sets the controls up, then this
    // connects the handlers to them.
    void connectControls();
    void runControlOpenEvents();
    // The control's changes go into the document through its operation, before any handler
    // of the control runs.
    void keepInDocument(QAbstractButton* control, std::function<DocumentChange(bool on)> operation);
    void keepInDocument(QAbstractButton* control, PuzzleDocument::Check box);
    void keepInDocument(QLineEdit* control, PuzzleDocument::Text field);

    // Connects a control's signal to a handler: the handler observer hears of it and no
    // exception leaves it (Window1Controls.cpp).
    template <class Sender, class Signal, class Fn>
    void connectHandler(Sender* sender, Signal signal, Fn handler);

    // ---- Opening (Window1.cpp)
    // While a word list is imported: Add, Delete, Nudge and Create off, the wheel turning.
    void showBusy();
    // Add and Delete on, and Nudge and Create too unless a run or a re-roll is under way.
    void unshowBusy();

    // ---- Words (Window1Words.cpp)
    void addWord(const QString& word);
    // The case buttons changed: the list follows.
    void caseChange();
    // Shows the display list in ListBox1: word and clue per row.
    void fillListBox();
    // Sets the list's clue column from the display list; its rows stay.
    void showClues();
    // A word operation's change; a word taken in (added or edited in) also empties the entry
    // field.
    void wordEntered(const DocumentChange& change);

    // ---- Word entry handlers (Window1Words.cpp)
    bool EditField1_KeyDown(const QString& key);
    void PushButton1_Action();
    void PushButton2_Action();
    bool ListBox1_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    void ListBox1_Change();
    void ListBox1_CellAction(int row, int column);
    void ListBox1_DoubleClick();
    void ListBox1_Open();
    // Delete and Backspace remove the selected rows, as the Delete button does.
    bool ListBox1_KeyDown(int key);
    QString oldEditedWord;

    // ---- Word lists (Window1Lists.cpp). An import's words go into the document; an import
    // that fails or finds no word changes nothing and says so in a notice, and a window that
    // then holds nothing closes unless it is the last.
    void applyListImport(const QString& path, ImportedList& list);
    bool anotherDocumentWindowShown() const;
    // Where Export List writes.
    QString chooseWordListFile(const QString& suggestedName);

    // ---- Run control (Window1Run.cpp)
    void StartStop_Action();
    void Timer1_Action();
    // The fill re-roll: the document's operation, done at once; the buttons are off while it
    // runs (a failure's message may be up).
    void NudgeButton_Action();
    // A generation run is under way: from Create until its result has been applied.
    bool runActive() const { return run_.active(); }
    // A new puzzle is wanted: from Create until Stop, the close or the run's end.
    bool creating() const { return run_.creating(); }
    // What a new puzzle and the fill read from this document now.
    PuzzleSettings puzzleSettings() const;
    FillSettings fillSettings() const;
    void startRun();
    void stopRun();
    void applyRunResult(const RunResult& result);
    void endRunWithoutPuzzle();
    bool ActionDisabled = false;
    bool nudgeOver_ = true;
    // The last run's puzzle could not be drawn: the previous one is back, and no re-roll.
    bool runDrawFailed_ = false;

    // ---- Canvas (Window1Canvas.cpp)
    void WordCanvas_Paint(QPainter& g);
    // The wheel or the trackpad over the canvas: moves the scroll bars. The deltas are a
    // mouse wheel's eighths of a degree, or a trackpad's pixels when it reports them.
    bool WordCanvas_MouseWheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods);
    void hScrollBar_ValueChanged();
    void vScrollBar_ValueChanged();
    bool WordCanvas_MouseDown(int x, int y);
    void WordCanvas_MouseDrag(int x, int y);
    bool WordCanvas_ConstructContextualMenu(QMenu& base, int x, int y);
    bool WordCanvas_ContextualMenuAction(QAction* item);
    QString GetStartLetter(int x, int y, int& column, int& row) const;
    void TrackClick(int x, int y, bool dragging);
    // The canvas drag: armed by a plain press, started once the mouse has moved far enough.
    void startPictureDrag(int x, int y);
    bool dragArmed_ = false;
    int LastClickX = 0;
    int LastClickY = 0;
    int cmm_X = 0;
    int cmm_Y = 0;

    // ---- Drawing (Window1Drawing.cpp)
    // Redraws the current puzzle when no run is active and a puzzle exists.
    void reRender();
    // Highlights a word of the current puzzle in the window's picture.
    void highlightWord(const QString& word);
    // Draws the current puzzle into the window's picture.
    void drawPuzzle();
    // Shows a drawing: the picture, its cell size and its scroll ranges.
    void showPicture(DrawResult drawn);
    // The scroll bars reach the whole picture: its size less the canvas's. The cell cursor
    // takes the picture's grid; when its cells changed size, the view is scrolled so the
    // cursor's cell (or the one in the middle, when the cursor is out of view) stays where it
    // was in the view.
    void applyScrollRanges();
    // What drawing reads from this window now.
    DrawSettings drawSettings() const;

    // ---- Settings (Window1Settings.cpp)
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    void LittleArrows3_Up();
    void LittleArrows3_Down();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LASpacing_Up();
    void LASpacing_Down();
    void RadioButton1_Action();
    void RadioButton2_Action();
    void RadioButton3_Action();
    void CBLength1_Action(int index);
    void flipDirs_Action();
    void CBShowSolution_Action();
    void CBPrintWords_Action();
    void CheckBox1_Action();
    bool ColourPick_MouseDown(int x, int y);
    void ColourPick_Paint(QPainter& g);

    // ---- Menus and the editors they open (Window1Menus.cpp; Save and Save As are with the
    // files, below)
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    // Asks for a menu-enabling pass once the current event is over, when this window is in
    // front: after puzzleValid, saved, the list's rows or theFont changed.
    void menuStateChanged();
    bool FontFontName_Action(int index);
    bool FileSaveList_Action();
    bool FilePageSetup_Action();
    bool PrintSolution_Action();
    bool PrintPuzzle_Action();
    bool PrintBoth_Action();
    bool EditMask_Action();
    bool ExportPuzzleAsText_Action();
    bool ExportPuzzleAsPicture_Action();
    bool FileClose_Action();
    bool EditClues_Action();
    bool EditPhrase_Action();
    bool EditLocked_Action();
    bool EditPrefs_Action();
    bool EditInstructions_Action();
    bool ExportPuzzleAsStyledText_Action();
    void DoExportPuzzleAsStyledText();
    bool EditCharacters_Action();
    // The three print commands: page setup when none is stored, the print dialog, the pages.
    bool printCommand(PrintJob job);
    // Opens the phrase editor on the hidden phrase, else on the locked text.
    void openPhraseEditor(bool phrase);
    // No export while a run is under way: the puzzle being built is not to be read.
    bool exportsAllowed() const;
    // Asks where to write an export, offering the filters (the first picked at first), and
    // answers the file to write, which finalName makes of the name chosen and the filter
    // picked; empty when cancelled. The dialog asks about replacing that final file.
    using ExportName = std::function<QString(const QString& chosen, const QString& filter)>;
    QString chooseExportFile(const QString& suggestedName, const QStringList& filters,
                             QString& chosenFilter, const ExportName& finalName);
    // Asks where to write, then writes the document in the format and stamps the codes.
    void exportText(QByteArray (*format)(const PuzzleDocument&),
                    const PuzzleExport::TextFileKind& kind, const framework::MacFileCodes& codes);
    // How an export to path ended: its failure message shown, or, written, its folder noted as
    // the one the file dialogs start in.
    void reportExport(const QString& path, const QString& failure);
    bool menuPassPending_ = false;

    // ---- Documents and their files (Window1Files.cpp)
    bool FileSaveAs_Action();
    bool FileSave_Action();
    enum class SaveOutcome { Saved, Cancelled, Failed };
    // Whether the document can be written: a valid puzzle that no run is building.
    bool canSave() const;
    SaveOutcome saveAs();
    SaveOutcome save();
    // Writes the document as the file at path. Afterwards the window is bound to it, saved and
    // not modified; after a failure (its message shown) nothing has changed.
    bool writeDocument(const QString& path);
    QString askForSaveFile();
    SaveAnswer askCloseQuestion(const QString& text, bool offerSave);
    // A question or file dialog of this window is waiting for its answer.
    int modalDepth_ = 0;

    // ---- Resizing and the splitter (Window1Resize.cpp)
    void Event_Resized();
    void WindowSplitter1_SplitterMoved(int dx, int dy);
    void WindowSplitter1_MouseEnter();
    void WindowSplitter1_MouseExit();
    bool WindowSplitter1_MouseDown(int x, int y);
    void WindowSplitter1_MouseUp(int x, int y);
    void theSplitterMoved(int dx, int dy);
    void handleResize();

    // ---- Focus (Window1.cpp)
    // The control whose focus waits on the window while it is off (see focusNextPrevChild).
    QPointer<QWidget> parkedFocus_;
    void restoreParkedFocus();

    Window1Form ui_;
    std::unique_ptr<Anchors> anchors_;
    bool alive_ = true;

    // Its worker reaches nothing of the window; a result still queued goes with it.
    WordListImport listImport_;
    // Last, so it goes first: its worker is joined before anything it might reach goes.
    GenerationRun run_;
};
