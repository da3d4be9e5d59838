// A child process for a page of the records list that cannot be read, which ends the program.
//
//   recordpageschild_window <database>
// opens the records window on the database (it must hold more runs today than one screen shows),
// loses the connection, and scrolls to the end of the list.

#include "childmessages.h"
#include "clock.h"
#include "frmrecord.h"
#include "messages.h"
#include "sqliteaccess.h"

#include <QAbstractItemView>
#include <QApplication>

using namespace keyflow;

namespace {
class FixedClock final : public Clock {
public:
    double secondsSinceMidnight() const override { return 36000; }
    QDateTime now() const override { return QDateTime(QDate(2024, 5, 7), QTime(10, 0)); }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    keyflow::test::NonBlockingMessages messages;
    setMessageService(&messages);
    if (argc != 2 || LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")) != 0)
        return 2;
    OpenPracticeDb(QString::fromLocal8Bit(argv[1]));
    FixedClock clock;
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
