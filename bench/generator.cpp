// Generator benchmark: fixed word lists, fixed seeds, one full puzzle (construction, search,
// fill) per iteration. Reports the time per puzzle and the isSafe calls it took.
//
// The crowded family (12 x 12, words of 5 to 8 letters) is heavy-tailed: a run that goes on
// past KESTRANE_BENCH_CAP seconds (10 by default) is ended as a closing window would end it
// and counted under "capped"; "word0" then says how much of the first word's candidates the
// search had been through. KESTRANE_BENCH_PLAIN=1 runs the plain search instead.
// KESTRANE_BENCH_DRAWS=mt draws from a 64-bit Mersenne Twister seeded with the seed, as the
// default source did before it became xoshiro256**: the same puzzles as older builds make, each
// draw through the test hook's function call (dearer than either build's own source).
//
// BM_held_after runs one puzzle of each size in a fresh process (this program again, with
// --held-case) and reports that process's resident memory before the puzzle and after it is gone.
#include "RunBenchmarks.h"
#include "framework/Random.h"
#include "puzzle/Puzzle.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kWords[] = {
    "ABANDON",    "ABILITY",      "ABSENCE",    "ACADEMY",    "ACCOUNT",    "ACCUSE",
    "ACHIEVE",    "ACID",         "ACROSS",     "ACTION",     "ACTIVE",     "ACTOR",
    "ADAPT",      "ADDRESS",      "ADJUST",     "ADMIRE",     "ADVICE",     "AFFAIR",
    "AFRAID",     "AGENCY",       "AGENDA",     "AGREE",      "AHEAD",      "AIRPORT",
    "ALARM",      "ALBUM",        "ALCOHOL",    "ALERT",      "ALIVE",      "ALLOW",
    "ALMOST",     "ALONE",        "ALPHABET",   "AMAZING",    "AMBITION",   "AMOUNT",
    "ANCHOR",     "ANCIENT",      "ANGER",      "ANGLE",      "ANIMAL",     "ANKLE",
    "ANSWER",     "ANXIETY",      "APPLE",      "APRIL",      "ARCH",       "ARENA",
    "ARGUE",      "ARMY",         "ARRIVE",     "ARROW",      "ARTIST",     "ASPECT",
    "ASSET",      "ATOM",         "ATTACK",     "AUDIENCE",   "AUTUMN",     "AVENUE",
    "AWARD",      "BABY",         "BACKGROUND", "BADGE",      "BAKER",      "BALANCE",
    "BALLOON",    "BAMBOO",       "BANANA",     "BANDIT",     "BARREL",     "BASKET",
    "BATTERY",    "BEACH",        "BEAVER",     "BEDROOM",    "BEETLE",     "BELIEF",
    "BICYCLE",    "BIRTHDAY",     "BISCUIT",    "BLANKET",    "BLOSSOM",    "BOTTLE",
    "BRIDGE",     "BRIGHT",       "BROTHER",    "BUBBLE",     "BUCKET",     "BUDGET",
    "BUFFALO",    "BUILDING",     "BULLET",     "BUTTER",     "BUTTON",     "CABBAGE",
    "CABIN",      "CACTUS",       "CAMERA",     "CANDLE",     "CANYON",     "CAPTAIN",
    "CARPET",     "CARROT",       "CASTLE",     "CATTLE",     "CEILING",    "CELLAR",
    "CEREAL",     "CHAIR",        "CHAMPION",   "CHANNEL",    "CHAPTER",    "CHARITY",
    "CHEESE",     "CHERRY",       "CHICKEN",    "CHIMNEY",    "CHOCOLATE",  "CIRCLE",
    "CITIZEN",    "CLIMATE",      "CLOCK",      "CLOUD",      "COCONUT",    "COFFEE",
    "COLLEGE",    "COMFORT",      "COMPASS",    "CONCERT",    "COPPER",     "COTTON",
    "COUNTRY",    "COURAGE",      "COUSIN",     "COYOTE",     "CRADLE",     "CRAYON",
    "CRICKET",    "CRYSTAL",      "CUCUMBER",   "CURTAIN",    "CUSHION",    "CUSTOMER",
    "DAISY",      "DANCER",       "DEFENCE",    "DESERT",     "DIAMOND",    "DINOSAUR",
    "DOLPHIN",    "DRAGON",       "DRAWER",     "DREAM",      "DRIVER",     "EAGLE",
    "EARTH",      "ECHO",         "ELBOW",      "ELEPHANT",   "EMPEROR",    "ENGINE",
    "ESCAPE",     "EVENING",      "FABRIC",     "FALCON",     "FEATHER",    "FESTIVAL",
    "FIDDLE",     "FINGER",       "FIREWORK",   "FLAME",      "FLOWER",     "FOREST",
    "FORTUNE",    "FOUNTAIN",     "FRIDGE",     "GALAXY",     "GARDEN",     "GARLIC",
    "GIRAFFE",    "GLACIER",      "GOBLIN",     "GRAPE",      "GUITAR",     "HAMMER",
    "HARBOUR",    "HARVEST",      "HELMET",     "HONEY",      "HORIZON",    "ISLAND",
    "JACKET",     "JUNGLE",       "KANGAROO",   "KETTLE",     "KITCHEN",    "LADDER",
    "LANTERN",    "LEMON",        "LIBRARY",    "LIZARD",     "MAGNET",     "MEADOW",
    "MIRROR",     "MONKEY",       "MOUNTAIN",   "MUSEUM",     "NAPKIN",     "NEEDLE",
    "OCEAN",      "ORCHARD",      "PADDLE",     "PARROT",     "PEBBLE",     "PENGUIN",
    "PEPPER",     "PICNIC",       "PILLOW",     "PIRATE",     "PLANET",     "POCKET",
    "PUMPKIN",    "PUZZLE",       "RABBIT",     "RAINBOW",    "RIVER",      "ROCKET",
    "SADDLE",     "SALMON",       "SANDWICH",   "SHADOW",     "SPIDER",     "SQUIRREL",
    "STATION",    "SUNFLOWER",    "THUNDER",    "TIGER",      "TOMATO",     "TORTOISE",
    "TRUMPET",    "UMBRELLA",     "VILLAGE",    "VIOLIN",     "VOLCANO",    "WAGON",
    "WALNUT",     "WHISTLE",      "WINDOW",     "WIZARD",     "YELLOW",     "ZEBRA",
    "CAT",        "DOG",          "SUN",        "MAP",        "OWL",        "ANT",
    "BEE",        "ICE",          "OAK",        "INK",        "JAM",        "KEY",
    "BUTTERFLY",  "ADVENTURE",    "TELEPHONE",  "CROCODILE",  "PINEAPPLE",  "STRAWBERRY",
    "MICROSCOPE", "THANKSGIVING", "BLACKSMITH", "WATERMELON", "LIGHTHOUSE", "GRASSHOPPER",
};

// Words for the crowded case: short enough to fit a 10 x 10 grid laid right or down only.
constexpr std::string_view kCrowdedWords[] = {"LANTERN", "PICKLE", "MARBLE", "GROUND", "STREAM",
                                              "WINTER",  "CANDLE", "FOREST", "BISHOP", "TUNNEL",
                                              "VELVET",  "HOLLOW", "ORANGE", "MUFFIN"};

// count words spread evenly over the list, longest first as the word list's longest-first
// view gives them.
std::vector<QString> pickWords(std::span<const std::string_view> from, std::size_t count) {
    std::vector<QString> words;
    for (std::size_t k = 0; k < count && k < from.size(); ++k) {
        const std::string_view w = from[k * from.size() / count];
        words.push_back(QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())));
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return words;
}

PuzzleSettings settingsFor(int width, int height, std::vector<QString> words,
                           std::array<bool, kDirectionCount> directions) {
    PuzzleSettings s;
    s.width = width;
    s.height = height;
    s.directions = directions;
    s.caseMode = CaseMode::Upper;
    s.words = std::move(words);
    s.fillLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return s;
}

constexpr std::array<bool, kDirectionCount> kAllDirections{true, true, true, true,
                                                           true, true, true, true};
constexpr std::array<bool, kDirectionCount> kRightAndDown{false, false, true,  false,
                                                          true,  false, false, false};

// count words of kWords with 5 to 8 letters, a different choice for each seed: each word's
// length drawn first (5 to 8 equally often), then the word among those of that length; longest
// first.
std::vector<QString> crowdedWords(std::uint64_t seed, std::size_t count) {
    std::array<std::vector<std::string_view>, 9> byLength;
    for (const std::string_view w : kWords) {
        if (w.size() >= 5 && w.size() <= 8) {
            byLength[w.size()].push_back(w);
        }
    }
    std::mt19937_64 rng(seed);
    std::vector<QString> words;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<std::string_view>& pool = byLength[5 + rng() % 4];
        const auto at = static_cast<std::ptrdiff_t>(rng() % pool.size());
        const std::string_view w = pool[static_cast<std::size_t>(at)];
        pool.erase(pool.begin() + at);
        words.push_back(QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())));
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return words;
}

// count distinct words: the list as it stands, then reversed, then turned by two letters.
std::vector<QString> manyWords(std::size_t count) {
    const std::size_t n = std::size(kWords);
    std::vector<QString> words;
    for (std::size_t k = 0; k < count; ++k) {
        std::string w(kWords[k % n]);
        const std::size_t round = k / n;
        if (round % 3 == 1) {
            std::reverse(w.begin(), w.end());
        } else if (round % 3 == 2) {
            std::rotate(w.begin(), w.begin() + 2, w.end());
        }
        words.push_back(QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())));
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return words;
}

double capSeconds() {
    const char* text = std::getenv("KESTRANE_BENCH_CAP");
    const double cap = text ? std::atof(text) : 0.0;
    return cap > 0.0 ? cap : 10.0;
}

// KESTRANE_BENCH_PLAIN=1: the search without pruning, for comparison.
bool plainSearch() {
    const char* text = std::getenv("KESTRANE_BENCH_PLAIN");
    return text && text[0] == '1';
}

// KESTRANE_BENCH_DRAWS=mt: the draws of older builds.
bool olderDraws() {
    const char* text = std::getenv("KESTRANE_BENCH_DRAWS");
    return text && std::string_view(text) == "mt";
}

// The seed's draws for as long as it lives: the default source seeded with it, or the draws
// older builds took from that seed.
class SeededDraws {
public:
    explicit SeededDraws(std::uint64_t seed) : engine_(seed) {
        framework::seedRandom(seed);
        if (olderDraws()) {
            source_.emplace([this] { return framework::unitFromBits(engine_()); });
        }
    }

private:
    std::mt19937_64 engine_;
    std::optional<framework::ScopedRandomSource> source_;
};

// A new puzzle from the draws in force.
std::unique_ptr<Puzzle> seededPuzzle(const PuzzleSettings& settings) {
    std::unique_ptr<Puzzle> z = Puzzle::create(settings, false);
    z->setPruning(!plainSearch());
    return z;
}

// Ends the run it watches, as a closing window would, once it has gone on past its time.
class Watchdog {
public:
    Watchdog()
        : thread_([this](const std::stop_token& stop) {
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  const std::lock_guard lock(mutex_);
                  if (flags_ && std::chrono::steady_clock::now() > deadline_) {
                      flags_->killed = true;
                  }
              }
          }) {}

    void watch(RunFlags* flags, std::chrono::duration<double> cap) {
        const std::lock_guard lock(mutex_);
        flags_ = flags;
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(cap);
    }

private:
    std::mutex mutex_;
    RunFlags* flags_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::jthread thread_;
};

// One crowded puzzle per iteration, ended after the cap. Reports how the last run ended, the
// most words it had laid at once, and how far it had got through the first word's candidates.
void runCrowded(benchmark::State& state, std::size_t wordCount) {
    static Watchdog watchdog;
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const PuzzleSettings settings =
        settingsFor(12, 12, crowdedWords(seed, wordCount), kAllDirections);
    const auto cap = std::chrono::duration<double>(capSeconds());
    std::uint64_t calls = 0;
    int deepest = 0;
    double firstWord = 0;
    RunOutcome outcome = RunOutcome::Failed;
    for (auto _ : state) {
        const SeededDraws draws(seed);
        const std::unique_ptr<Puzzle> z = seededPuzzle(settings);
        RunFlags flags;
        flags.beginRun();
        deepest = 0;
        watchdog.watch(&flags, cap);
        outcome =
            z->Event_Run(flags, [&](int placed) { deepest = std::max(deepest, placed); }).outcome;
        watchdog.watch(nullptr, cap);
        calls = z->isSafeCalls();
        const std::array<int, 3> next = z->resumePoint(0);
        firstWord = ((next[0] * 12.0 + next[1]) * 12.0 + next[2]) / (8 * 12 * 12);
        benchmark::DoNotOptimize(z->gridCell(0, 0));
    }
    state.counters["isSafe"] = static_cast<double>(calls);
    state.counters["solved"] = outcome == RunOutcome::Success ? 1 : 0;
    state.counters["failed"] = outcome == RunOutcome::Failed ? 1 : 0;
    state.counters["capped"] = outcome == RunOutcome::Killed ? 1 : 0;
    state.counters["deepest"] = deepest;
    state.counters["word0"] = firstWord;
}

// Page faults of this process so far: memory taken fresh from the system.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void runPuzzles(benchmark::State& state, const PuzzleSettings& settings) {
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    std::uint64_t calls = 0;
    int solved = 0;
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        const SeededDraws draws(seed);
        const std::unique_ptr<Puzzle> z = seededPuzzle(settings);
        RunFlags flags;
        flags.beginRun();
        if (z->Event_Run(flags).outcome == RunOutcome::Success) {
            z->fillGrid(fill);
            ++solved;
        }
        calls = z->isSafeCalls();
        benchmark::DoNotOptimize(z->dgridCell(0, 0));
    }
    state.counters["isSafe"] = static_cast<double>(calls);
    state.counters["solved"] =
        benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_15x15_20words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(15, 15, pickWords(kWords, 20), kAllDirections);
    runPuzzles(state, s);
}

void BM_30x30_80words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(30, 30, pickWords(kWords, 80), kAllDirections);
    runPuzzles(state, s);
}

void BM_50x50_200words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(50, 50, pickWords(kWords, 200), kAllDirections);
    runPuzzles(state, s);
}

void BM_10x10_crowded_right_down(benchmark::State& state) {
    static const PuzzleSettings s =
        settingsFor(10, 10, pickWords(kCrowdedWords, std::size(kCrowdedWords)), kRightAndDown);
    runPuzzles(state, s);
}

void BM_100x100_800words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(100, 100, manyWords(800), kAllDirections);
    runPuzzles(state, s);
}

// A large grid with few words: the search is quick, so the cost of the grids' memory shows.
void BM_400x400_200words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(400, 400, pickWords(kWords, 200), kAllDirections);
    runPuzzles(state, s);
}

// A large grid whose search orders alone take some 40 MB.
void BM_400x400_12800words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(400, 400, manyWords(12800), kAllDirections);
    runPuzzles(state, s);
}

void BM_12x12_crowded_18words(benchmark::State& state) {
    runCrowded(state, 18);
}

void BM_12x12_crowded_20words(benchmark::State& state) {
    runCrowded(state, 20);
}

// Seeds from a wider sweep of the 20-word family on which the plain search takes far longest.
void BM_12x12_crowded_20words_tail(benchmark::State& state) {
    runCrowded(state, 20);
}

void BM_12x12_crowded_30words(benchmark::State& state) {
    runCrowded(state, 30);
}

// The sizes BM_held_after measures.
struct HeldCase {
    const char* name;
    int width;
    int height;
    std::size_t words;
    bool many; // manyWords rather than pickWords
};
constexpr HeldCase kHeldCases[] = {
    {"15x15/20", 15, 15, 20, false},          {"50x50/200", 50, 50, 200, false},
    {"100x100/800", 100, 100, 800, true},     {"400x400/200", 400, 400, 200, false},
    {"400x400/12800", 400, 400, 12800, true},
};

// Resident memory of this process, in bytes.
double residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
                     : 0;
}

// In the fresh process: memory before one puzzle (made, searched, filled) and after it is gone.
int heldCase(std::size_t index) {
    const HeldCase& c = kHeldCases[index];
    const PuzzleSettings settings =
        settingsFor(c.width, c.height, c.many ? manyWords(c.words) : pickWords(kWords, c.words),
                    kAllDirections);
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    const double fresh = residentBytes();
    {
        const SeededDraws draws(1);
        const std::unique_ptr<Puzzle> z = seededPuzzle(settings);
        RunFlags flags;
        flags.beginRun();
        if (z->Event_Run(flags).outcome == RunOutcome::Success) {
            z->fillGrid(fill);
        }
        benchmark::DoNotOptimize(z->dgridCell(0, 0));
    }
    const double held = residentBytes();
    std::printf("%.0f %.0f\n", fresh, held);
    return 0;
}

void BM_held_after(benchmark::State& state) {
    const auto index = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kHeldCases[index].name);
    double fresh = 0;
    double held = 0;
    for (auto _ : state) {
        const std::string command =
            "/proc/" + std::to_string(getpid()) + "/exe --held-case " + std::to_string(index);
        std::FILE* child = popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%lf %lf", &fresh, &held) != 2) {
            state.SkipWithError("the measuring process did not answer");
        }
        if (child) {
            pclose(child);
        }
    }
    constexpr double kMB = 1e6;
    state.counters["freshMB"] = fresh / kMB;
    state.counters["heldMB"] = held / kMB;
    state.counters["extraMB"] = (held - fresh) / kMB;
}

} // namespace

BENCHMARK(BM_15x15_20words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_30x30_80words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_50x50_200words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_10x10_crowded_right_down)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_100x100_800words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_400x400_200words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_400x400_12800words)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_18words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_20words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_20words_tail)->Arg(205)->Arg(218)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_30words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_held_after)
    ->DenseRange(0, static_cast<int>(std::size(kHeldCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--held-case") {
        const auto index = static_cast<std::size_t>(std::atoi(argv[2]));
        return index < std::size(kHeldCases) ? heldCase(index) : 1;
    }
    return bench::runBenchmarks(argc, argv);
}
