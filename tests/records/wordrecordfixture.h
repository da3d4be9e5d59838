#pragma once

// Japanese drills stored as the romaji window stores them, and the records window shown on them.

#include "clock.h"
#include "fakes.h"
#include "frmrecord.h"
#include "pendingrun.h"
#include "practicerun.h"
#include "recordlines.h"
#include "runs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace keyflow::test {

inline const QDateTime Tuesday(QDate(2024, 5, 7), QTime(10, 0, 0));
inline const QString Ideo(u'\u3000');

inline QDateTime At(int daysBack, const char* hns)
{
    return QDateTime(Tuesday.date().addDays(-daysBack), QTime::fromString(QString::fromLatin1(hns), u"hh:mm:ss"));
}

// A drill as the romaji window hands it over: `kana` units typed with two keys each and `misses`
// wrong keys; the units stored are those of `missed`, one wrong key on each.
inline WordRun Drill(const QDateTime& moment, const QString& list, int kana, int ms, int misses = 0,
    KanaInput input = KanaInput::Romaji, int testSeconds = 0, const QStringList& missed = {})
{
    WordRun run;
    run.id = NewRunId();
    run.moment = moment;
    run.list = list;
    run.words = 1;
    run.kana = kana;
    run.keys = 2 * kana + misses;
    run.misses = misses;
    run.ms = ms;
    run.input = input;
    if (testSeconds > 0) {
        run.kind = DrillKind::Test;
        run.testSeconds = testSeconds;
    }
    for (int pos = 0; pos < missed.size(); ++pos)
        run.units.append({ 0, pos, missed[pos], QStringLiteral("x"), 1, pos == 0 ? -1 : 300 });
    return run;
}

inline void Store(const QList<WordRun>& drills)
{
    const Outcome stored = StoreRuns(PendingRuns { {}, drills });
    QVERIFY2(stored.ok(), qPrintable(stored.errorText));
}

inline QStringList items(const QAbstractItemView* list)
{
    const QAbstractItemModel* model = list->model();
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i)
        texts.append(model->data(model->index(i, 0)).toString());
    return texts;
}

inline QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

inline QStringList headingsFrom(const QDate& today, int days)
{
    QStringList headings;
    for (int i = 0; i < days; ++i)
        headings.append(DayHeading(today.addDays(-i)));
    return headings;
}

// The window shown and active, so that its access keys reach it.
struct Shown {
    explicit Shown(const QDateTime& moment = Tuesday)
        : clock(moment)
        , window(clock)
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    template <typename T = QWidget> T* find(const char* name) const
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    void toJapanese() { QTest::mouseClick(find<QRadioButton>("optPage_1"), Qt::LeftButton); }
    QAbstractItemView* drills() const { return find<QAbstractItemView>("lstWordRecord"); }
    QListWidget* summary() const { return find<QListWidget>("lstWordSummary"); }

    TestClock clock;
    frmRecord window;
};

} // namespace keyflow::test
