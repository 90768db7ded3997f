#pragma once

#include "window/GenerationRun.h"
#include "window/WordListImport.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPrinter;

// The answers to "Save changes to the document ... before closing?".
enum class SaveAnswer { Save, DontSave, Cancel };

// What a document window asks of the world outside it: its dialogs, file choosers, printer
// dialogs, the contextual menu, the word-list reader and the run's search. Given once, when
// the window is made. An empty member is the platform's own (its dialog, the menu shown under
// the mouse, WordListFile::read, the run's worker thread); tests replace them so that no
// dialog waits for a user.
struct WindowServices {
    // Told each time a control event reaches a handler.
    std::function<void()> handlerObserver;

    // Reads a word list being imported, on the import's worker thread.
    WordListImport::Reader listReader;
    // Carries out a run's search.
    RunStarter runStarter;

    // Asks for a colour: the prompt and the colour to start at; an invalid colour when
    // cancelled.
    std::function<QColor(const QString& prompt, const QColor& initial)> colourChooser;
    // Asks where to write an export or the word list: the suggested file name and the filters
    // offered (none: any file); the filter the user picked goes to chosenFilter. Empty when
    // cancelled.
    std::function<QString(const QString& suggestedName, const QStringList& filters,
                          QString& chosenFilter)>
        exportChooser;
    // Asks for the file to save the document as: dialog title, prompt, suggested path; empty
    // when cancelled.
    std::function<QString(const QString& title, const QString& prompt,
                          const QString& suggestedPath)>
        saveFileChooser;
    // Asks the close question: its text, and whether Save can be offered.
    std::function<SaveAnswer(const QString& text, bool canSave)> closeQuestion;
    // The page-setup and print dialogs printing opens, each answering whether the user
    // confirmed (the printer then holds the choice).
    std::function<bool(QPrinter&)> pageSetupDialog;
    std::function<bool(QPrinter&)> printDialog;
    // Shows a contextual menu at a global position and answers the item chosen; none when it
    // was dismissed.
    std::function<QAction*(QMenu& menu, QPoint globalPos)> popUpMenu;
};
