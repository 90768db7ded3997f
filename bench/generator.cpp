// Generator benchmark: fixed word lists, fixed seeds, one full puzzle (construction, search,
// fill) per iteration. Reports the time per puzzle and the isSafe calls it took.
//
// The puzzles are made as a document window makes them, one after another in the window's
// search memory (one SearchMemoryPool for the whole program). The whole-puzzle cases make one
// puzzle before they start timing, as a window that has made it once; "faults" are then the
// page faults of each repeated puzzle (memory the system had to hand out afresh), "searchPages"
// the pages of the search memory a puzzle of that size works in, and "faultShare" the first
// over the second.
//
// BM_setup times the set-up alone (Puzzle::create: the grids, the words, their stacks and, where
// a puzzle takes them up front, every word's search orders) and, in the same iterations, the
// random draws the orders take (one for the start direction and one per cell of each word's two
// orders) summed in a loop as cheap as the draws allow, both in the thread's processor time;
// "setupOverDraws" is the ratio of the two.
//
// BM_first_create makes a new window's first puzzle and then its second, in the process's
// processor time, set-up, search and fill: the first works in memory fresh from the system.
// BM_15x15_20words_subsets makes hundreds of small puzzles of different words and reports the
// spread of their times (see there).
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
// --held-case) and reports that process's resident memory before the puzzle and after it is
// gone, the puzzle made outside a window. BM_held_after_window does the same for two puzzles
// made one after another in a window's memory, measured after the window has let go of it as a
// closing window does.
#include "RunBenchmarks.h"
#include "framework/Memory.h"
#include "framework/Random.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SearchMemory.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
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

// Takes a word drawn from pool out of it.
QString takeOne(std::vector<std::string_view>& pool, std::mt19937_64& rng) {
    const auto at = static_cast<std::ptrdiff_t>(rng() % pool.size());
    const std::string_view w = pool[static_cast<std::size_t>(at)];
    pool.erase(pool.begin() + at);
    return QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
}

void longestFirst(std::vector<QString>& words) {
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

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
        words.push_back(takeOne(pool, rng));
    }
    longestFirst(words);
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

// The search memory of the one window the benchmarks make their puzzles in.
const std::shared_ptr<SearchMemoryPool>& windowMemory() {
    static const auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
    return pool;
}

// A new puzzle from the draws in force, made as the window makes one.
std::unique_ptr<Puzzle> seededPuzzle(const PuzzleSettings& settings) {
    std::unique_ptr<Puzzle> z = Puzzle::create(settings, windowMemory());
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

long pageBytes() {
    return sysconf(_SC_PAGESIZE);
}

void runPuzzles(benchmark::State& state, const PuzzleSettings& settings) {
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    std::uint64_t calls = 0;
    int solved = 0;
    const auto onePuzzle = [&] {
        const SeededDraws draws(seed);
        const std::unique_ptr<Puzzle> z = seededPuzzle(settings);
        RunFlags flags;
        flags.beginRun();
        const bool success = z->Event_Run(flags).outcome == RunOutcome::Success;
        if (success) {
            z->fillGrid(fill);
        }
        calls = z->isSafeCalls();
        benchmark::DoNotOptimize(z->dgridCell(0, 0));
        return success;
    };
    onePuzzle(); // the window has made this puzzle once
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        solved += onePuzzle() ? 1 : 0;
    }
    const double faults =
        static_cast<double>(minorFaults() - faultsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double searchPages =
        static_cast<double>(windowMemory()->bytes()) / static_cast<double>(pageBytes());
    state.counters["isSafe"] = static_cast<double>(calls);
    state.counters["solved"] =
        benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
    state.counters["faults"] = faults;
    state.counters["searchPages"] = searchPages;
    state.counters["faultShare"] = searchPages > 0 ? faults / searchPages : 0;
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

// Thousands of words: each word's search order takes width + height draws, some 5 MB of them
// here were they all kept.
void BM_200x200_3200words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(200, 200, manyWords(3200), kAllDirections);
    runPuzzles(state, s);
}

void BM_283x283_6400words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(283, 283, manyWords(6400), kAllDirections);
    runPuzzles(state, s);
}

// A large grid whose search orders alone would take some 40 MB were they all kept.
void BM_400x400_12800words(benchmark::State& state) {
    static const PuzzleSettings s = settingsFor(400, 400, manyWords(12800), kAllDirections);
    runPuzzles(state, s);
}

// The cheapest loop that spends count draws: four sums, so no addition waits on the one before.
double drawSum(std::size_t count) {
    std::array<double, 4> sums{};
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        sums[0] += framework::random();
        sums[1] += framework::random();
        sums[2] += framework::random();
        sums[3] += framework::random();
    }
    for (; k < count; ++k) {
        sums[0] += framework::random();
    }
    return sums[0] + sums[1] + sums[2] + sums[3];
}

// This thread's processor time: on a loaded machine the wall clock also counts the time the
// thread waited for a processor, which differs from one timed stretch to the next.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Set-up alone against its draws, on a square grid of range(0) with range(1) words, both in
// processor time.
void BM_setup(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto words = static_cast<std::size_t>(state.range(1));
    const PuzzleSettings settings = settingsFor(side, side, manyWords(words), kAllDirections);
    const std::size_t draws = 1 + words * 2 * static_cast<std::size_t>(side);
    framework::seedRandom(1);
    benchmark::DoNotOptimize(seededPuzzle(settings)); // made once before
    double setup = 0;
    double drawing = 0;
    for (auto _ : state) {
        framework::seedRandom(1);
        const double start = threadSeconds();
        std::unique_ptr<Puzzle> z = Puzzle::create(settings, windowMemory());
        const double made = threadSeconds();
        benchmark::DoNotOptimize(z->shuffleGrid(0).X().data());
        z.reset();
        const double drawFrom = threadSeconds();
        benchmark::DoNotOptimize(drawSum(draws));
        const double drawn = threadSeconds();
        state.SetIterationTime(made - start);
        setup += made - start;
        drawing += drawn - drawFrom;
    }
    const auto perPuzzle = [&](double total) {
        return total * 1e3 /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    };
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["setupMs"] = perPuzzle(setup);
    state.counters["drawMs"] = perPuzzle(drawing);
    state.counters["setupOverDraws"] = drawing > 0 ? setup / drawing : 0;
}

// Processor time of the whole process so far (every thread), in seconds.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One Create in pool as a window makes it, the puzzle shown (held) until then let go once the
// new one is there: set-up, search and fill. Adds their processor time to whole and the set-up's
// to setup.
void timedCreate(const PuzzleSettings& settings, const std::shared_ptr<SearchMemoryPool>& pool,
                 std::unique_ptr<Puzzle>& shown, double& whole, double& setup) {
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    const SeededDraws draws(1);
    const double start = processSeconds();
    std::unique_ptr<Puzzle> z = Puzzle::create(settings, pool);
    const double made = processSeconds();
    RunFlags flags;
    flags.beginRun();
    if (z->Event_Run(flags).outcome == RunOutcome::Success) {
        z->fillGrid(fill);
    }
    benchmark::DoNotOptimize(z->dgridCell(0, 0));
    shown = std::move(z); // the one shown before gives its memory back to the pool
    const double end = processSeconds();
    whole += end - start;
    setup += made - start;
}

// A new window's first Create against a repeated one, on a square grid of range(0) with
// range(1) words. Each iteration is a new window: a pool of its own, empty, let go when the
// window closes. The window holds the puzzle it shows while the next is made, so its second
// Create works in fresh memory too; the third works in the first's. "firstMs" and "repeatMs"
// are the first and the third Create (set-up, search, fill) in the process's processor time,
// "firstSetupMs" and "repeatSetupMs" their set-ups, "firstFaults" and "repeatFaults" their page
// faults.
void BM_first_create(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto words = static_cast<std::size_t>(state.range(1));
    const PuzzleSettings settings = settingsFor(side, side, manyWords(words), kAllDirections);
    double first = 0;
    double repeat = 0;
    double firstSetup = 0;
    double repeatSetup = 0;
    long firstFaults = 0;
    long repeatFaults = 0;
    for (auto _ : state) {
        auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
        std::unique_ptr<Puzzle> shown;
        long faults = minorFaults();
        timedCreate(settings, pool, shown, first, firstSetup);
        firstFaults += minorFaults() - faults;
        double second = 0;
        double secondSetup = 0;
        timedCreate(settings, pool, shown, second, secondSetup);
        faults = minorFaults();
        timedCreate(settings, pool, shown, repeat, repeatSetup);
        repeatFaults += minorFaults() - faults;
        shown.reset(); // the window closes
        pool.reset();
        framework::giveBackFreeMemory();
    }
    const auto perWindow = [&](double total) {
        return total /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    };
    state.counters["firstMs"] = perWindow(first) * 1e3;
    state.counters["repeatMs"] = perWindow(repeat) * 1e3;
    state.counters["firstOverRepeat"] = repeat > 0 ? first / repeat : 0;
    state.counters["firstSetupMs"] = perWindow(firstSetup) * 1e3;
    state.counters["repeatSetupMs"] = perWindow(repeatSetup) * 1e3;
    state.counters["firstFaults"] = perWindow(static_cast<double>(firstFaults));
    state.counters["repeatFaults"] = perWindow(static_cast<double>(repeatFaults));
}

// Subset k of a family: 20 distinct words of kWords of at least minLength letters, drawn with
// the seed k, longest first.
std::vector<QString> subsetWords(std::uint64_t k, std::size_t minLength) {
    std::vector<std::string_view> pool;
    for (const std::string_view w : kWords) {
        if (w.size() >= minLength) {
            pool.push_back(w);
        }
    }
    std::mt19937_64 rng(k);
    std::vector<QString> words;
    for (int n = 0; n < 20; ++n) {
        words.push_back(takeOne(pool, rng));
    }
    longestFirst(words);
    return words;
}

// Small puzzles, 15 x 15 with 20 words each: range(2) subsets of the family of words of at least
// range(0) letters, from seed range(1) on, each subset drawn and made with its own seed, one
// after another in one window's memory. All of them are made once before timing. Times are the
// thread's processor time per puzzle (set-up, search, fill), summed over the iterations:
// "meanMs", "medianMs", "maxMs" (and "maxSeed", the subset that took it), "hardShare" the ten
// slowest's share of the whole; "hardNsPerCall" is the search's time per isSafe call in the ten
// slowest, "easyNsPerCall" in the faster half.
void BM_15x15_20words_subsets(benchmark::State& state) {
    const auto minLength = static_cast<std::size_t>(state.range(0));
    const auto firstSeed = static_cast<std::uint64_t>(state.range(1));
    const auto count = static_cast<std::size_t>(state.range(2));
    std::vector<PuzzleSettings> subsets;
    for (std::size_t k = 0; k < count; ++k) {
        subsets.push_back(
            settingsFor(15, 15, subsetWords(firstSeed + k, minLength), kAllDirections));
    }
    struct One {
        double seconds = 0;
        double searchSeconds = 0;
        std::uint64_t calls = 0;
    };
    std::vector<One> ones(count);
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    int solved = 0;
    const auto makeAll = [&](bool timed) {
        solved = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const SeededDraws draws(firstSeed + k);
            const double start = threadSeconds();
            std::unique_ptr<Puzzle> z = seededPuzzle(subsets[k]);
            RunFlags flags;
            flags.beginRun();
            const double searchFrom = threadSeconds();
            const bool success = z->Event_Run(flags).outcome == RunOutcome::Success;
            const double searched = threadSeconds();
            if (success) {
                z->fillGrid(fill);
                ++solved;
            }
            benchmark::DoNotOptimize(z->dgridCell(0, 0));
            const std::uint64_t calls = z->isSafeCalls();
            z.reset();
            const double end = threadSeconds();
            if (timed) {
                ones[k].seconds += end - start;
                ones[k].searchSeconds += searched - searchFrom;
                ones[k].calls = calls;
            }
        }
    };
    makeAll(false);
    for (auto _ : state) {
        makeAll(true);
    }
    const auto iterations =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    std::vector<std::size_t> bySpeed(count);
    std::iota(bySpeed.begin(), bySpeed.end(), std::size_t{0});
    std::sort(bySpeed.begin(), bySpeed.end(),
              [&](std::size_t a, std::size_t b) { return ones[a].seconds < ones[b].seconds; });
    double total = 0;
    for (const One& one : ones) {
        total += one.seconds;
    }
    // The search's time per call over a range of the subsets taken fastest first.
    const auto nsPerCall = [&](std::size_t from, std::size_t to) {
        double seconds = 0;
        double calls = 0;
        for (std::size_t k = from; k < to; ++k) {
            seconds += ones[bySpeed[k]].searchSeconds;
            calls += static_cast<double>(ones[bySpeed[k]].calls);
        }
        return calls > 0 ? seconds / iterations * 1e9 / calls : 0;
    };
    const double median =
        count % 2 == 1
            ? ones[bySpeed[count / 2]].seconds
            : (ones[bySpeed[count / 2 - 1]].seconds + ones[bySpeed[count / 2]].seconds) / 2;
    const std::size_t hard = std::min<std::size_t>(10, count);
    double hardSeconds = 0;
    for (std::size_t k = count - hard; k < count; ++k) {
        hardSeconds += ones[bySpeed[k]].seconds;
    }
    const double mean = total / static_cast<double>(count);
    state.counters["meanMs"] = mean / iterations * 1e3;
    state.counters["medianMs"] = median / iterations * 1e3;
    state.counters["meanOverMedian"] = median > 0 ? mean / median : 0;
    state.counters["maxMs"] = ones[bySpeed.back()].seconds / iterations * 1e3;
    state.counters["maxSeed"] = static_cast<double>(firstSeed + bySpeed.back());
    state.counters["hardShare"] = total > 0 ? hardSeconds / total : 0;
    state.counters["hardNsPerCall"] = nsPerCall(count - hard, count);
    state.counters["easyNsPerCall"] = nsPerCall(0, count / 2);
    state.counters["solved"] = solved;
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

// A puzzle made, searched and filled; null when it could not be made.
std::shared_ptr<Puzzle> searchedPuzzle(const PuzzleSettings& settings,
                                       const std::shared_ptr<SearchMemoryPool>& pool) {
    FillSettings fill;
    fill.caseMode = CaseMode::Upper;
    fill.fillUsed = false;
    std::shared_ptr<Puzzle> z =
        pool ? Puzzle::create(settings, pool) : Puzzle::create(settings, false);
    if (!z) {
        return nullptr;
    }
    RunFlags flags;
    flags.beginRun();
    if (z->Event_Run(flags).outcome == RunOutcome::Success) {
        z->fillGrid(fill);
    }
    benchmark::DoNotOptimize(z->dgridCell(0, 0));
    return z;
}

// In the fresh process: memory before and after. Outside a window: one puzzle, gone again.
// In a window: two puzzles made one after another, the first kept while the second is made as
// the window keeps the puzzle it shows, then the window's memory let go and given back as a
// closing window does.
int heldCase(std::size_t index, bool inWindow) {
    const HeldCase& c = kHeldCases[index];
    const PuzzleSettings settings =
        settingsFor(c.width, c.height, c.many ? manyWords(c.words) : pickWords(kWords, c.words),
                    kAllDirections);
    const double fresh = residentBytes();
    const SeededDraws draws(1);
    if (inWindow) {
        auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
        std::shared_ptr<Puzzle> shown = searchedPuzzle(settings, pool);
        shown = searchedPuzzle(settings, pool);
        shown.reset();
        pool.reset();
        framework::giveBackFreeMemory();
    } else {
        searchedPuzzle(settings, nullptr);
    }
    const double held = residentBytes();
    std::printf("%.0f %.0f\n", fresh, held);
    return 0;
}

void measureHeld(benchmark::State& state, bool inWindow) {
    const auto index = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kHeldCases[index].name);
    double fresh = 0;
    double held = 0;
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe " +
                                    (inWindow ? "--held-window-case " : "--held-case ") +
                                    std::to_string(index);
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

void BM_held_after(benchmark::State& state) {
    measureHeld(state, false);
}

void BM_held_after_window(benchmark::State& state) {
    measureHeld(state, true);
}

} // namespace

BENCHMARK(BM_15x15_20words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_30x30_80words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_50x50_200words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_10x10_crowded_right_down)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_100x100_800words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_400x400_200words)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_200x200_3200words)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_283x283_6400words)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_400x400_12800words)->Arg(1)->Unit(benchmark::kMillisecond);
// The exponent: one grid, 400 to 3,200 words; then the three large cases above.
BENCHMARK(BM_setup)
    ->Args({141, 400})
    ->Args({141, 800})
    ->Args({141, 1600})
    ->Args({141, 3200})
    ->Args({200, 3200})
    ->Args({283, 6400})
    ->Args({400, 12800})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_first_create)
    ->Args({200, 3200})
    ->Args({283, 6400})
    ->Args({400, 12800})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// Words of any length, and the family of the longer words, whose hardest of 3,000 subsets lie
// between seeds 2,001 and 2,500.
BENCHMARK(BM_15x15_20words_subsets)
    ->ArgNames({"minLength", "seed", "subsets"})
    ->Args({0, 1, 500})
    ->Args({7, 1, 500})
    ->Args({7, 2001, 500})
    ->Args({7, 1, 3000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_18words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_20words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_20words_tail)->Arg(205)->Arg(218)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_12x12_crowded_30words)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_held_after)
    ->DenseRange(0, static_cast<int>(std::size(kHeldCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_held_after_window)
    ->DenseRange(0, static_cast<int>(std::size(kHeldCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && (std::string_view(argv[1]) == "--held-case" ||
                      std::string_view(argv[1]) == "--held-window-case")) {
        const auto index = static_cast<std::size_t>(std::atoi(argv[2]));
        const bool inWindow = std::string_view(argv[1]) == "--held-window-case";
        return index < std::size(kHeldCases) ? heldCase(index, inWindow) : 1;
    }
    return bench::runBenchmarks(argc, argv);
}
