#include "keyflowmain.h"

#include <QApplication>

namespace keyflow {

int RunKeyflow(int argc, char** argv, MessageService*)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace keyflow
