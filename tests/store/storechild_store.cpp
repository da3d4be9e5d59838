// A child process for the paths of the record store that end the program, and for the processes
// that share a database with a test: it holds locks, writes runs until it is killed, and gives up
// root so that a file it may not write stays unwritten.
//
//   storechild_store load <folder>
//   storechild_store open [--as-nobody] <db>
//   storechild_store add [--as-nobody] <db> <target> <seconds>
//   storechild_store lock <db> <milliseconds>
//   storechild_store fill <db> <count>
//   storechild_store pending <db>          store the runs of the side file, as start-up does
//   storechild_store storerun [--fsize <bytes>] <db> <target> <seconds>
//                                          store one run, files limited to the size once opened
//   storechild_store question <db> first|count-<target>|best|bestdate-<seconds>|day-<ymd>
//   storechild_store resultvalue <element 0> <element 1> <column>

#include "childlimits.h"
#include "childmessages.h"
#include "messages.h"
#include "recordstore.h"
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

int Usage()
{
    std::fprintf(stderr, "storechild_store: bad arguments\n");
    return 2;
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
        Say(QString::number(LoadSqliteLibraries(args[0])));
        return 0;
    }
    if (mode == u"resultvalue") {
        if (args.size() != 3)
            return Usage();
        Say(GetResultValue({ args[0], args[1] }, 1, args[2]));
        return 0;
    }

    if (args.isEmpty())
        return Usage();
    if (LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")) != 0) {
        Say(QStringLiteral("no library"));
        return 3;
    }
    if (asNobody && !DropRoot()) {
        Say(QStringLiteral("cannot drop root"));
        return 77; // the test skips: it cannot make the file unwritable
    }
    OpenPracticeDb(args[0]);
    Say(QStringLiteral("opened"));

    if (mode == u"open")
        return 0;
    if (mode == u"add" && args.size() == 3) {
        AddPracticeRecord(RunMoment(), args[1], args[2].toInt());
        Say(QStringLiteral("stored"));
        return 0;
    }
    if (mode == u"pending") {
        StorePendingRuns(nullptr, messages);
        Say(QStringLiteral("stored"));
        return 0;
    }
    if (mode == u"storerun" && args.size() == 3) {
        if (sizeLimit >= 0)
            LimitFileSize(static_cast<rlim_t>(sizeLimit));
        const QString error = StorePracticeRun(PracticeRun { RunMoment(), args[1], args[2].toInt(), {} });
        Say(error.isEmpty() ? QStringLiteral("stored") : QStringLiteral("error: ") + error);
        return 0;
    }
    if (mode == u"lock" && args.size() == 2) {
        QString error;
        SQLite3NonQuery(QStringLiteral("begin exclusive"), error);
        if (!error.isEmpty())
            return 4;
        Say(QStringLiteral("locked"));
        QThread::msleep(args[1].toULong());
        SQLite3NonQuery(QStringLiteral("commit"), error);
        return error.isEmpty() ? 0 : 4;
    }
    if (mode == u"fill" && args.size() == 2) {
        static const QString targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };
        const int count = args[1].toInt();
        for (int i = 0; i < count; ++i) {
            // The path of a finished drill: the run and its letters in one transaction.
            PracticeRun run { RunMoment().addSecs(i), targets[i % 3], i % 100, {} };
            for (char letter = i % 3 == 1 ? 'Q' : 'A'; letter <= (i % 3 == 0 ? 'P' : 'Z'); ++letter)
                run.letters.append(LetterStroke { letter, i % 2, letter == 'A' || letter == 'Q' ? -1 : 200 });
            const QString error = StorePracticeRun(run);
            if (!error.isEmpty())
                MessageAndEnd(error);
            Say(QString::number(i + 1));
        }
        return 0;
    }
    if (mode == u"question" && args.size() == 2) {
        const QString question = args[1];
        if (question == u"first")
            Say(GetFirstRecordDate());
        else if (question.startsWith(u"count-"))
            Say(CountTargetRecords(question.mid(6)));
        else if (question == u"best")
            Say(GetBestAZSeconds());
        else if (question.startsWith(u"bestdate-"))
            Say(GetBestAZDate(question.mid(9)));
        else if (question.startsWith(u"day-")) {
            QStringList rows;
            GetDayRecords(question.mid(4), rows);
            Say(rows.join(u'\n'));
        } else
            return Usage();
        return 0;
    }
    return Usage();
}
