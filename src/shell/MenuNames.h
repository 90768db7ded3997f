#pragma once

#include <QLatin1StringView>

// The name of every menu item, menu and separator of the menu bar: handlers are bound, items
// looked up and enabled by these, so a misspelt name fails to compile instead of finding
// nothing. Each name is spelt here once.
namespace MenuNames {

// The five menus.
inline constexpr QLatin1StringView UntitledMenu6{"UntitledMenu6"}; // File
inline constexpr QLatin1StringView UntitledMenu2{"UntitledMenu2"}; // Edit
inline constexpr QLatin1StringView UntitledMenu1{"UntitledMenu1"}; // Font
inline constexpr QLatin1StringView UntitledMenu0{"UntitledMenu0"}; // Window
inline constexpr QLatin1StringView HelpMenu{"HelpMenu"};           // Help

// File
inline constexpr QLatin1StringView MenuNew{"MenuNew"};
inline constexpr QLatin1StringView FileOpen{"FileOpen"};
inline constexpr QLatin1StringView FileClose{"FileClose"};
inline constexpr QLatin1StringView FileSave{"FileSave"};
inline constexpr QLatin1StringView FileSaveAs{"FileSaveAs"};
inline constexpr QLatin1StringView FilePageSetup{"FilePageSetup"};
inline constexpr QLatin1StringView FilePrint{"FilePrint"}; // opens the Print submenu
inline constexpr QLatin1StringView PrintPuzzle{"PrintPuzzle"};
inline constexpr QLatin1StringView PrintSolution{"PrintSolution"};
inline constexpr QLatin1StringView PrintBoth{"PrintBoth"};
inline constexpr QLatin1StringView MOpenList{"MOpenList"};
inline constexpr QLatin1StringView FileImportPicture{"FileImportPicture"};
inline constexpr QLatin1StringView FileSaveList{"FileSaveList"};
inline constexpr QLatin1StringView FileExportPuzzle{"FileExportPuzzle"}; // opens its submenu
inline constexpr QLatin1StringView ExportPuzzleAsText{"ExportPuzzleAsText"};
inline constexpr QLatin1StringView ExportPuzzleAsStyledText{"ExportPuzzleAsStyledText"};
inline constexpr QLatin1StringView ExportPuzzleAsPicture{"ExportPuzzleAsPicture"};
inline constexpr QLatin1StringView FileQuit{"FileQuit"};

// Edit
inline constexpr QLatin1StringView EditUndo{"EditUndo"};
inline constexpr QLatin1StringView EditCut{"EditCut"};
inline constexpr QLatin1StringView EditCopy{"EditCopy"};
inline constexpr QLatin1StringView EditPaste{"EditPaste"};
inline constexpr QLatin1StringView EditClear{"EditClear"};
inline constexpr QLatin1StringView EditPrefs{"EditPrefs"};
inline constexpr QLatin1StringView EditMask{"EditMask"};
inline constexpr QLatin1StringView EditClues{"EditClues"};
inline constexpr QLatin1StringView EditPhrase{"EditPhrase"};
inline constexpr QLatin1StringView EditLocked{"EditLocked"};
inline constexpr QLatin1StringView EditInstructions{"EditInstructions"};
inline constexpr QLatin1StringView EditCharacters{"EditCharacters"};

// Font and Window: the two growable groups, addressed by name and index.
inline constexpr QLatin1StringView FontFontName{"FontFontName"};
inline constexpr QLatin1StringView WindowopenWindows{"WindowopenWindows"};

// Help
inline constexpr QLatin1StringView AppleAbout{"AppleAbout"};
inline constexpr QLatin1StringView checkForUpdate{"checkForUpdate"};

// Separators, in menu order: five in File, two in Edit, one in Help.
inline constexpr QLatin1StringView UntitledMenu11{"UntitledMenu11"};
inline constexpr QLatin1StringView UntitledMenu10{"UntitledMenu10"};
inline constexpr QLatin1StringView UntitledMenu9{"UntitledMenu9"};
inline constexpr QLatin1StringView UntitledMenu8{"UntitledMenu8"};
inline constexpr QLatin1StringView UntitledMenu7{"UntitledMenu7"};
inline constexpr QLatin1StringView UntitledMenu5{"UntitledMenu5"};
inline constexpr QLatin1StringView UntitledMenu4{"UntitledMenu4"};
inline constexpr QLatin1StringView UntitledSeparator{"UntitledSeparator"};

} // namespace MenuNames
