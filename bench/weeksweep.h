#pragma once

// The records window's lists timed as the learner widens the period: each week count refilled, then
// the end of the list shown and one page up from there.

#include "figures.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>
#include <initializer_list>

namespace keyflow::bench {

// The events handled and the list's lines painted now, as the learner would see them.
inline void Settle(QAbstractItemView* list)
{
    QApplication::processEvents();
    list->viewport()->repaint();
}

// Prints a line a week count, from one week up to `maxWeeks`: the refill's median and worst of
// `repeat` clicks on `more` (the list's lines counted), then the end and one page up. Returns whether
// every refill kept within `targetMs`.
inline bool TimeWeekSweep(
    QLineEdit* week, QPushButton* more, QAbstractItemView* list, int maxWeeks, int repeat, double targetMs)
{
    QElapsedTimer timer;
    bool met = true;
    std::printf("%8s %10s %12s %12s %14s\n", "weeks", "lines", "median ms", "worst ms", "end, page ms");
    for (const int weeks : { 1, 52, 156, 520, 2600, maxWeeks }) {
        std::vector<double> times;
        for (int r = 0; r < repeat; ++r) {
            week->setText(QString::number(weeks - 1));
            timer.restart();
            more->click();
            Settle(list);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        // The lines at the end are made only when they are shown, then one page up from there.
        timer.restart();
        list->scrollToBottom();
        Settle(list);
        const double end = timer.nsecsElapsed() / 1e6;
        timer.restart();
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        Settle(list);
        const double page = timer.nsecsElapsed() / 1e6;
        const double worst = *std::max_element(times.begin(), times.end());
        met = met && worst <= targetMs;
        std::printf(
            "%8d %10d %12.1f %12.1f %7.1f %6.1f\n", weeks, list->model()->rowCount(), Median(times), worst, end, page);
    }
    return met;
}

} // namespace keyflow::bench
