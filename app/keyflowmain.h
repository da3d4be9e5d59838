#pragma once

namespace keyflow {

class MessageService;

// Starts the program: checks, the practice window and the event loop. The message service shows the
// start-up failures; BoxMessageService unless one is given.
int RunKeyflow(int argc, char** argv, MessageService* messages = nullptr);

} // namespace keyflow
