#include "runsaver.h"

#include "appinfo.h"
#include "messages.h"
#include "pendingrun.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "text.h"

#include <QDir>
#include <QFile>

namespace keyflow {

namespace {

    QString Title()
    {
        return QString::fromLatin1(AppTitle);
    }

    QString RetryOffer(bool fromSideFile)
    {
        const QString retry
            = QStringLiteral("「%1」（Enter）でもう一度保存します。").arg(QString::fromUtf16(RetryButtonText));
        if (fromSideFile) {
            return retry
                + QStringLiteral("「%1」で終了すると、記録は保存待ちのまま次の起動で保存します。")
                      .arg(QString::fromUtf16(EndButtonText));
        }
        return retry
            + QStringLiteral("「%1」で終了すると、この記録を保存待ちのファイルに残し、次の起動で保存します。")
                  .arg(QString::fromUtf16(EndButtonText));
    }

    // An unreadable side file is kept under another name, never overwritten or deleted.
    void SetAside(const QString& side, const QString& why)
    {
        const QString aside = side + QStringLiteral(".unreadable");
        QFile::remove(aside);
        const bool moved = QFile::rename(side, aside);
        WriteToStderr(Title(),
            QStringLiteral("the side file %1 cannot be read (%2)%3")
                .arg(QDir::cleanPath(side), why,
                    moved ? QStringLiteral("; it is kept as ") + QDir::cleanPath(aside) : QString()));
    }

    // The runs already waiting in the side file, so that keeping one more loses none of them.
    QList<PracticeRun> WaitingRuns(const QString& path)
    {
        QList<PracticeRun> runs;
        QFile file(path);
        QString error;
        if (file.open(QIODevice::ReadOnly) && !ParsePendingRuns(file.readAll(), runs, error)) {
            file.close();
            SetAside(path, error);
        }
        return runs;
    }

    // Tries until the runs are stored or the learner ends; true when the learner was asked. On
    // "end", keep() keeps the runs and answers why it could not (empty when they are safe).
    template <typename Keep>
    bool StoreOrEnd(
        QWidget* parent, MessageService& messages, const QList<PracticeRun>& runs, bool fromSideFile, Keep keep)
    {
        QString note;
        for (bool asked = false;; asked = true) {
            QString errorText = StorePracticeRuns(runs, fromSideFile);
            if (errorText.isEmpty())
                return asked;
            if (!errorText.endsWith(CrLf))
                errorText += CrLf;
            const QString text = errorText + CrLf + note + RetryOffer(fromSideFile);
            WriteToStderr(Title(), text);
            if (messages.askRetry(parent, text, Title()))
                continue;
            const QString problem = keep();
            if (problem.isEmpty())
                EndProgram(1);
            // The runs could not be kept either: the learner is told, and may still try again.
            note = problem + CrLf + CrLf;
            const QString lost
                = QStringLiteral("この記録を残せませんでした。「%1」で終了すると、この記録は失われます。")
                      .arg(QString::fromUtf16(EndButtonText));
            const QString again = errorText + CrLf + note + lost;
            WriteToStderr(Title(), again);
            if (!messages.askRetry(parent, again, Title()))
                EndProgram(1);
        }
    }

} // namespace

bool StoreRunsOrKeep(QWidget* parent, MessageService& messages, const QList<PracticeRun>& runs)
{
    const QString side = PendingRunsPath(PracticeDbPath());
    return StoreOrEnd(parent, messages, runs, false, [&]() -> QString {
        const QString error = WritePendingRuns(side, WaitingRuns(side) + runs);
        if (error.isEmpty())
            return QString();
        return QStringLiteral("保存待ちのファイルに書き込めませんでした: ") + QDir::cleanPath(side)
            + QStringLiteral(" (") + error + u')';
    });
}

void StorePendingRuns(QWidget* parent, MessageService& messages)
{
    const QString side = PendingRunsPath(PracticeDbPath());
    QFile file(side);
    if (!file.exists())
        return;
    QList<PracticeRun> runs;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !ParsePendingRuns(file.readAll(), runs, error)) {
        // Nothing of it can be stored; it is set aside, and the learner can practise.
        file.close();
        SetAside(side, error.isEmpty() ? file.errorString() : error);
        return;
    }
    file.close();
    // The file is left as it is when the learner ends: it still holds every run.
    StoreOrEnd(parent, messages, runs, true, [] { return QString(); });
    // Removed only after the commit; should the program end before this, the next start finds the
    // runs stored and adds nothing.
    if (!QFile::remove(side))
        WriteToStderr(Title(), QStringLiteral("the side file %1 cannot be removed").arg(QDir::cleanPath(side)));
}

} // namespace keyflow
