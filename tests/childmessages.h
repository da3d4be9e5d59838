#pragma once

// For the test programs that run an ending path in a child process: the box does not wait for a
// click, and says on standard output that it was shown and with which title. The text itself
// reaches standard error through MessageAndEnd.

#include "messages.h"

#include <QString>

#include <cstdio>

namespace keyflow::test {

class NonBlockingMessages final : public MessageService {
public:
    void show(QWidget*, const QString&, const QString& title) override
    {
        std::printf("box[%s]\n", title.toUtf8().constData());
        std::fflush(stdout);
    }
};

} // namespace keyflow::test
