// A child process for the run lines of a day whose rows lack a column, which ends the program.
//
//   recordlineschild_window <element 0> <element 1>
// prints the run line of the row when there is one.

#include "childmessages.h"
#include "messages.h"
#include "recordlines.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace keyflow;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    keyflow::test::NonBlockingMessages messages;
    setMessageService(&messages);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    QStringList lines;
    FormatDayRows(QStringList { args[1], args[2] }, lines);
    std::printf("%s\n", lines.value(1).toUtf8().constData());
    return 0;
}
