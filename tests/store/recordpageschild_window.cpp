// A child process for a page of the records list that cannot be read, which ends the program.
//
//   recordpageschild_window <database>
// opens the records window on the database (it must hold more runs today than one screen shows),
// loses the connection, and scrolls to the end of the list.

#include "childmessages.h"
#include "fakes.h"
#include "frmrecord.h"
#include "messages.h"
#include "sqliteaccess.h"

#include <QAbstractItemView>
#include <QApplication>

using namespace keyflow;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    keyflow::test::NonBlockingMessages messages;
    setMessageService(&messages);
    if (argc != 2 || !LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()
        || !OpenPracticeDb(QString::fromLocal8Bit(argv[1])).ok())
        return 2;
    test::TestClock clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    frmRecord window(clock);
    window.show();
    QApplication::processEvents();
    ClosePracticeDb();
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    list->scrollToBottom();
    list->viewport()->repaint();
    QApplication::processEvents();
    return 3;
}
