// A child process for the processes that share a database with a test: it holds locks, writes runs
// until it is killed, and gives up root so that a file it may not write stays unwritten.
//
//   storechild_store load <folder>                 prints 0 when SQLite loads from the folder, else 1
//   storechild_store open [--as-nobody] <db>
//   storechild_store lock <db> <milliseconds>
//   storechild_store read [--as-nobody] <db> <milliseconds>   hold a read transaction, printing "reading"
//   storechild_store fill <db> <count>
//   storechild_store pending <db>          store the runs of the side file, as start-up does
//   storechild_store storerun [--as-nobody] [--fsize <bytes>] <db> <target> <seconds>
//                                          store one run, files limited to the size once opened
//   storechild_store question <db> first|count-<target>|best|bestdate-<seconds>

#include "childlimits.h"
#include "childmessages.h"
#include "messages.h"
#include "recordstore.h"
#include "runs.h"
#include "runsaver.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QThread>
#include <QTime>

#include <cstdio>

using namespace keyflow;
using keyflow::test::DropRoot;
using keyflow::test::LimitFileSize;

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QDateTime RunMoment()
{
    return QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3));
}

// A run as the drill finishes it: the drill's letters in their order.
PracticeRun DrillRun(const QDateTime& moment, const QString& target, int seconds, int misses)
{
    PracticeRun run { NewRunId(), moment, target, seconds, {} };
    const char first = target == u"Q-Z" ? 'Q' : 'A';
    const char last = target == u"A-P" ? 'P' : 'Z';
    for (char letter = first; letter <= last; ++letter)
        run.letters.append(LetterStroke { letter, misses, letter == first ? -1 : 200 });
    return run;
}

int Usage()
{
    std::fprintf(stderr, "storechild_store: bad arguments\n");
    return 2;
}

// The answer of a question: its value, or the text the window would show.
QString Answer(const Outcome& outcome, const QString& value)
{
    return outcome.ok() ? value : QStringLiteral("error: ") + outcome.errorText;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static keyflow::test::NonBlockingMessages messages;
    setMessageService(&messages);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString mode = args.takeFirst();
    const bool asNobody = args.removeAll(QStringLiteral("--as-nobody")) > 0;
    qint64 sizeLimit = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--fsize")); at >= 0 && at + 1 < args.size()) {
        sizeLimit = args.at(at + 1).toLongLong();
        args.remove(at, 2);
    }

    if (mode == u"load") {
        if (args.size() != 1)
            return Usage();
        Say(LoadSqliteLibraries(args[0]).ok() ? QStringLiteral("0") : QStringLiteral("1"));
        return 0;
    }

    if (args.isEmpty())
        return Usage();
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        Say(QStringLiteral("no library"));
        return 3;
    }
    if (asNobody && !DropRoot()) {
        Say(QStringLiteral("cannot drop root"));
        return 77; // the test skips: it cannot make the file unwritable
    }
    if (const Outcome opened = OpenPracticeDb(args[0]); !opened.ok()) {
        Say(QStringLiteral("error: ") + opened.errorText);
        return 1;
    }
    Say(QStringLiteral("opened"));

    if (mode == u"open")
        return 0;
    if (mode == u"pending") {
        const Outcome pending = StorePendingRuns();
        Say(pending.ok() ? QStringLiteral("stored") : QStringLiteral("notice: ") + pending.errorText);
        return 0;
    }
    if (mode == u"storerun" && args.size() == 3) {
        if (sizeLimit >= 0)
            LimitFileSize(static_cast<rlim_t>(sizeLimit));
        const Outcome outcome = StorePracticeRuns({ DrillRun(RunMoment(), args[1], args[2].toInt(), 0) });
        Say(Answer(outcome, QStringLiteral("stored")));
        return 0;
    }
    if (mode == u"lock" && args.size() == 2) {
        if (!SQLite3Run(QStringLiteral("begin exclusive")).ok())
            return 4;
        Say(QStringLiteral("locked"));
        QThread::msleep(args[1].toULong());
        return SQLite3Run(QStringLiteral("commit")).ok() ? 0 : 4;
    }
    if (mode == u"read" && args.size() == 2) {
        QStringList rows;
        if (!SQLite3Run(QStringLiteral("begin")).ok()
            || !SQLite3Query(QStringLiteral("select count(*) from t_learn"), rows).ok()) {
            Say(QStringLiteral("error: cannot read"));
            return 4;
        }
        Say(QStringLiteral("reading"));
        QThread::msleep(args[1].toULong());
        return SQLite3Run(QStringLiteral("commit")).ok() ? 0 : 4;
    }
    if (mode == u"fill" && args.size() == 2) {
        static const QString targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };
        const int count = args[1].toInt();
        for (int i = 0; i < count; ++i) {
            // The path of a finished drill: the run and its letters in one transaction.
            const Outcome outcome
                = StorePracticeRuns({ DrillRun(RunMoment().addSecs(i), targets[i % 3], i % 100, i % 2) });
            if (!outcome.ok()) {
                Say(QStringLiteral("error: ") + outcome.errorText);
                return 1;
            }
            Say(QString::number(i + 1));
        }
        return 0;
    }
    if (mode == u"question" && args.size() == 2) {
        const QString question = args[1];
        QString value;
        Outcome outcome;
        if (question == u"first")
            outcome = GetFirstRecordDate(value);
        else if (question.startsWith(u"count-"))
            outcome = CountTargetRecords(question.mid(6), value);
        else if (question == u"best")
            outcome = GetBestAZSeconds(value);
        else if (question.startsWith(u"bestdate-"))
            outcome = GetBestAZDate(question.mid(9), value);
        else
            return Usage();
        Say(Answer(outcome, value));
        return 0;
    }
    return Usage();
}
