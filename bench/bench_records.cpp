// Opens the records window on a database of many runs and times its refill for 1, 52 and 520
// weeks, and for the largest week number. Usage: bench_records [--runs N] [--repeat N] [--no-index]
//   --no-index  drops the shipped indexes from the copy first, to show what they are worth.

#include "clock.h"
#include "frmrecord.h"
#include "recordlines.h"
#include "sqliteaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace keyflow;

namespace {

class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime& moment)
        : m_moment(moment)
    {
    }
    double secondsSinceMidnight() const override { return m_moment.time().msecsSinceStartOfDay() / 1000.0; }
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};

void run(const QString& sql)
{
    QString error;
    SQLite3NonQuery(sql, error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_records: %s\n", qPrintable(error));
        std::exit(1);
    }
}

// The runs spread evenly at random over the 520 weeks that end today, so every listed day has some.
void fill(const QDate& today, int runs)
{
    const char* targets[] = { "A-P", "Q-Z", "A-Z" };
    std::mt19937 random(20240507);
    std::uniform_int_distribution<int> dayBack(0, 520 * 7 - 1);
    std::uniform_int_distribution<int> second(0, 86399);
    std::uniform_int_distribution<int> target(0, 2);
    std::uniform_int_distribution<int> seconds(4, 120);
    const int batch = 500;
    for (int done = 0; done < runs;) {
        QString sql = QStringLiteral("insert into t_learn values\r\n");
        for (int k = 0; k < batch && done < runs; ++k, ++done) {
            const QTime time = QTime(0, 0).addSecs(second(random));
            sql += QString::asprintf("%s('%s','%s','%s',%d)\r\n", k == 0 ? " " : ",",
                qPrintable(YmdText(today.addDays(-dayBack(random)))), qPrintable(time.toString(u"hh:mm:ss")),
                targets[target(random)], seconds(random));
        }
        run(sql);
    }
}

void dropIndexes()
{
    QStringList rows;
    QString error;
    if (!SQLite3Query(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 't_learn'"),
            rows, error)) {
        std::fprintf(stderr, "bench_records: %s\n", qPrintable(error));
        std::exit(1);
    }
    for (int k = 1; k < rows.size(); ++k)
        run(QStringLiteral("drop index ") + rows[k]);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int runs = 100000;
    int repeat = 3;
    bool index = true;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--runs" && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == u"--no-index")
            index = false;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral(KEYFLOW_STAGE_DIR "/db/kf.sqlite3"), path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "bench_records: cannot copy the shipped database\n");
        return 1;
    }
    if (LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")) != 0) {
        std::fprintf(stderr, "bench_records: cannot load SQLite\n");
        return 1;
    }
    OpenPracticeDb(path);
    if (!index)
        dropIndexes();

    const FixedClock clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    QElapsedTimer timer;
    timer.start();
    fill(clock.now().date(), runs);
    std::printf("database: %d runs over 520 weeks%s, filled in %.0f ms\n", runs,
        index ? ", shipped schema" : ", shipped schema without its indexes", double(timer.elapsed()));

    timer.restart();
    frmRecord window(clock);
    window.show();
    QApplication::processEvents();
    std::printf("open (construct, show, 1 week): %.1f ms\n", timer.nsecsElapsed() / 1e6);

    auto* week = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"));
    auto* more = window.findChild<QPushButton*>(QStringLiteral("cmdInc_1"));
    auto* lstRecord = window.findChild<QListWidget*>(QStringLiteral("lstRecord"));
    std::printf("%8s %10s %12s %12s %12s\n", "weeks", "lines", "median ms", "best ms", "ms per week");
    for (const int weeks : { 1, 52, 520, MaxWeekNumber }) {
        std::vector<double> times;
        for (int r = 0; r < repeat; ++r) {
            week->setText(QString::number(weeks - 1));
            timer.restart();
            more->click();
            // The list lays its items out later; the user sees the refill only after that.
            QApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double med = median(times);
        std::printf("%8d %10d %12.1f %12.1f %12.2f\n", weeks, lstRecord->count(), med,
            *std::min_element(times.begin(), times.end()), med / weeks);
    }
    ClosePracticeDb();
    return 0;
}
