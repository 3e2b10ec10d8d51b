// Simulated learners for the parameter fit's benchmark, and the log loss of
// weights on the last days of a log.
//
//   fitbench simulate LEARNER OUT    writes learner A's or B's log (cardtool's
//                                    review log with times)
//   fitbench evaluate LOG FIRSTDAY WEIGHTS...
//                                    log loss and predicted recall of each
//                                    weights file (21 numbers, one line) on the
//                                    items whose last review is on FIRSTDAY
//                                    (YYYY-MM-DD) or later, their history
//                                    from the whole log

#include "lernplan/FsrsOptimizer.h"
#include "lernplan/FsrsSimulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace lernplan;

namespace {

// Julian day of the log's first day: 2025-01-06.
constexpr std::int64_t FirstDay = 2460682;

std::string dateOf(std::int64_t julian)
{
    // Julian day number to a civil date (Fliegel and Van Flandern).
    std::int64_t l = julian + 68569;
    const std::int64_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t j = 80 * l / 2447;
    const std::int64_t day = l - 2447 * j / 80;
    l = j / 11;
    const std::int64_t month = j + 2 - 12 * l;
    const std::int64_t year = 100 * (n - 49) + i + l;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", (long long)year, (long long)month, (long long)day);
    return text;
}

std::int64_t julianOf(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365LL * y + y / 4 - y / 100 + y / 400 - 32045;
}

SimulatedLearner learner(const std::string& name)
{
    SimulatedLearner l;
    if (name == "A") {
        // Remembers well, easy material: long first stabilities.
        l.weights = {0.40, 1.18, 3.13, 15.47, 7.21, 0.53, 1.07, 0.02, 1.62, 0.15, 1.08,
                     1.98, 0.10, 0.30, 2.20, 0.24, 2.95, 0.50, 0.66, 0.10, 0.20};
        l.days = 300;
        l.newPerDay = 9;
        l.seed = 11;
    } else {
        // Hard material, forgets fast, steep curve.
        l.weights = {0.10, 0.60, 1.50, 5.00, 7.50, 0.60, 1.80, 0.01, 1.50, 0.20, 1.00,
                     1.80, 0.08, 0.30, 1.80, 0.50, 2.00, 0.60, 0.20, 0.12, 0.35};
        l.days = 240;
        l.newPerDay = 8;
        l.seed = 23;
    }
    return l;
}

int simulate(const std::string& name, const char* out)
{
    const std::vector<SimulatedGrade> log = simulateLearner(learner(name));
    std::ofstream file(out);
    for (const SimulatedGrade& g : log) {
        char line[64];
        std::snprintf(line, sizeof line, "k%lld\t%s %02d:%02d\t%d\n", (long long)g.grade.card,
                      dateOf(FirstDay + g.grade.day).c_str(), g.minute / 60, g.minute % 60, g.grade.grade);
        file << line;
    }
    std::fprintf(stderr, "%zu reviews\n", log.size());
    return file ? 0 : 1;
}

std::vector<LoggedGrade> readLog(const char* logPath)
{
    std::ifstream file(logPath);
    std::map<std::string, std::int64_t> cards;
    std::vector<LoggedGrade> grades;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string card, when, grade;
        if (!std::getline(fields, card, '\t') || !std::getline(fields, when, '\t') || !std::getline(fields, grade))
            continue;
        const auto id = cards.emplace(card, std::int64_t(cards.size())).first->second;
        grades.push_back({id, julianOf(std::stoi(when.substr(0, 4)), std::stoi(when.substr(5, 2)), std::stoi(when.substr(8, 2))),
                          std::stoi(grade)});
    }
    return grades;
}

int timeFit(const char* logPath)
{
    const auto start = std::chrono::steady_clock::now();
    const std::vector<LoggedGrade> grades = readLog(logPath);
    const auto read = std::chrono::steady_clock::now();
    const std::vector<FitItem> items = formItems(grades);
    const auto formed = std::chrono::steady_clock::now();
    TrainingOptions options;
    options.cardBatches = std::getenv("CARDS") != nullptr;
    options.keepBestEpoch = std::getenv("LAST") == nullptr;
    const auto fit = fitWeights(items, {}, options);
    for (double x : fit->weights)
        std::fprintf(stderr, "%.4f\t", x);
    std::fprintf(stderr, "\n");
    const auto done = std::chrono::steady_clock::now();
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("read %.1f ms, items %.1f ms, fit %.1f ms, %zu items\n", ms(start, read), ms(read, formed),
                ms(formed, done), fit->items);
    return 0;
}

int evaluate(const char* logPath, const char* firstDay, int count, char** weightFiles)
{
    const std::vector<LoggedGrade> grades = readLog(logPath);
    const std::int64_t cut = julianOf(std::atoi(firstDay), std::atoi(firstDay + 5), std::atoi(firstDay + 8));
    std::vector<FitItem> test;
    // Items keep the log's order; an item's last review is its card's review on that day.
    std::vector<FitItem> all = formItems(grades);
    std::map<std::int64_t, std::vector<std::int64_t>> daysOf;
    for (const LoggedGrade& g : grades)
        daysOf[g.card].push_back(g.day);
    for (FitItem& item : all) {
        if (daysOf[item.card][item.reviews.size() - 1] >= cut)
            test.push_back(std::move(item));
    }
    std::printf("test items\t%zu\n", test.size());
    for (int i = 0; i < count; ++i) {
        std::ifstream wf(weightFiles[i]);
        Weights w{};
        for (double& x : w)
            wf >> x;
        std::printf("%s\tlogloss\t%.6f\trecall\t%.4f\n", weightFiles[i], logLoss(test, w), predictedRecall(test, w));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "simulate") == 0)
        return simulate(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "fit") == 0)
        return timeFit(argv[2]);
    if (argc >= 5 && std::strcmp(argv[1], "evaluate") == 0)
        return evaluate(argv[2], argv[3], argc - 4, argv + 4);
    std::fprintf(stderr, "usage: fitbench simulate A|B OUT | evaluate LOG FIRSTDAY WEIGHTS...\n");
    return 2;
}
