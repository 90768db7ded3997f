// Handlers of the settings controls: sizes, letter size and spacing, case, lengths,
// directions, options and the text colour.

#include "Window1.h"

#include "framework/Text.h"

#include <QLineEdit>

// Placeholders: the settings work fills these in.

void Window1::LittleArrows2_Up() {}
void Window1::LittleArrows2_Down() {}
void Window1::LittleArrows3_Up() {}
void Window1::LittleArrows3_Down() {}
void Window1::LittleArrows1_Up() {}
void Window1::LittleArrows1_Down() {}
void Window1::LASpacing_Up() {}
void Window1::LASpacing_Down() {}
void Window1::EditField5_TextChange() {}
void Window1::RadioButton1_Action() {}
void Window1::RadioButton2_Action() {}
void Window1::RadioButton3_Action() {}
void Window1::CBLength1_Action(int /*index*/) {}
void Window1::flipDirs_Action() {}
void Window1::CBShowSolution_Action() {}
void Window1::CBPrintWords_Action() {}
void Window1::CheckBox1_Action() {}
bool Window1::ColourPick_MouseDown(int /*x*/, int /*y*/) {
    return false;
}
void Window1::ColourPick_Paint(QPainter& /*g*/) {}
void Window1::EditField3_Open() {}
void Window1::EditField4_Open() {}
void Window1::EditField5_Open() {}
void Window1::EFSpacing_Open() {}

// The window's opening relies on this one: it is what gives theFontSize and theFontSpacing
// the numbers the two fields show.
void Window1::EFSpacing_TextChange() {
    theFontSize = framework::ValInt(EditField5()->text());
    theFontSpacing = framework::ValInt(EFSpacing()->text());
    reRender();
}
