// Runs the start-up check of the delivered files on the portable folder given, as the program does, with
// a message service that does not wait for a click.
//   kf_verify_probe <portable folder>
#include "messages.h"
#include "runtimefiles.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
class PrintingMessageService final : public keyflow::MessageService {
public:
    void show(QWidget*, const QString& text, const QString& title) override
    {
        std::printf("box [%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    PrintingMessageService service;
    keyflow::setMessageService(&service);
    // The first file that fails ends the probe with its message, as it ends the start.
    if (const QString problem = keyflow::RuntimeFileProblem(QString::fromLocal8Bit(argv[1])); !problem.isEmpty())
        keyflow::MessageAndEnd(problem);
    std::printf("passed\n");
    return 0;
}
