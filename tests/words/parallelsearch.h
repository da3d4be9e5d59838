#pragma once

// Long searches of the judges' tests spread over every processor.

#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Asks problemOf(i) for each i from 0 to count - 1, on as many threads as there are processors, and
// gives the problem of the lowest i that has one, or an empty text. problemOf must only read what
// the threads share.
template <typename ProblemOf> QString FirstProblemInParallel(qsizetype count, const ProblemOf& problemOf)
{
    std::vector<QString> problems(static_cast<std::size_t>(count));
    std::atomic<qsizetype> next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t) {
        threads.emplace_back([&] {
            for (qsizetype i = next++; i < count; i = next++)
                problems[static_cast<std::size_t>(i)] = problemOf(i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const auto found = std::find_if(problems.begin(), problems.end(), [](const QString& p) { return !p.isEmpty(); });
    return found == problems.end() ? QString() : *found;
}
