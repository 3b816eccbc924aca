#pragma once
#include <functional>

// The one road by which the program ends itself. Tests replace it to observe the request.
namespace ProgramExit {

// Asks the program to end with `code`: leaves the event loop, or, before it runs, marks the request
// so that main returns.
void terminate(int code = 1);

bool requested();
int requestedCode();

using Handler = std::function<void(int)>;
// Installs a replacement (nullptr restores the default). Returns the previous one.
Handler setHandler(Handler handler);
void reset();

}  // namespace ProgramExit
