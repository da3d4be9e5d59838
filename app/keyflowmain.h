// The program's entry, with the seams that tests set.
#pragma once

#include <functional>

namespace keyflow {

class Clock;
class MessageService;

// Starts the program: the checks, the practice window and the event loop. The message service
// shows every message box (BoxMessageService unless one is given); the clock is the system's
// unless one is given; `started`, when given, runs once the window is shown, the records are open and
// the event loop runs.
int RunKeyflow(int argc, char** argv, MessageService* messages = nullptr, const std::function<void()>& started = {},
    const Clock* clock = nullptr);

} // namespace keyflow
