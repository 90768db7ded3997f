#include "Nudge.h"

#include "framework/Errors.h"
#include "framework/Messages.h"
#include "puzzle/Puzzle.h"

#include <exception>

namespace {
const QString kNudgeFailed = QStringLiteral("Nil object in Nudge");
}

Nudge::Nudge(std::shared_ptr<Puzzle> z, FillSettings fill, Redraw redraw)
    : z_(std::move(z)), fill_(std::move(fill)), redraw_(std::move(redraw)) {}

void Nudge::Event_Run() {
    try {
        if (z_) {
            z_->fillGrid(fill_);
            if (redraw_) {
                redraw_(*z_);
            }
        }
    } catch (const std::exception&) {
        framework::alert(kNudgeFailed);
    }
    nudgeOver_ = true;
}
