// The run time's help context: the number of the help text that belongs to
// what the station is doing now. A window that opens over a program (the zoom
// window) learns the context at its start, sets its own and gives the
// program's back when it closes.
#pragma once

namespace kr::lib {

// The current help context.
int GetHelpContext();
void SetHelpContext(int context);

// Where the context lives: the program's own help-context variable (its
// CommonBlock's HelpContext, which its key waits pass to the key reader).
// Until a program names one, and after nullptr, the run time keeps a value
// of its own (0 at start).
void KeepHelpContextIn(int* variable);

}  // namespace kr::lib
