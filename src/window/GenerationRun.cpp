#include "GenerationRun.h"

#include "puzzle/Puzzle.h"

#include <stdexcept>

RunStarter workerRunStarter() {
    return [](Puzzle& puzzle, std::shared_ptr<RunFlags> flags, QObject* context,
              std::function<void(const RunResult&)> onFinished) {
        puzzle.Run(std::move(flags), context, std::move(onFinished));
    };
}

GenerationRun::GenerationRun(std::shared_ptr<Puzzle> puzzle) : puzzle_(std::move(puzzle)) {
    if (!puzzle_) {
        throw std::invalid_argument("GenerationRun without a puzzle");
    }
}

GenerationRun::~GenerationRun() {
    if (applied_) {
        puzzle_->wait(); // the worker has reported; at most it is returning
    } else {
        kill();
    }
}

void GenerationRun::start(const RunStarter& starter,
                          std::function<void(const RunResult&)> onFinished) {
    flags_->beginRun();
    starter(*puzzle_, flags_, this, std::move(onFinished));
}

void GenerationRun::kill() {
    puzzle_->setKilled(true);
    flags_->creating.store(false);
    puzzle_->wait();
}
