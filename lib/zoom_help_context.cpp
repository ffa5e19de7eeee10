// The run time's help context, kept in the program's variable once it names one.
#include "lib/zoom_help_context.h"

namespace kr::lib {
namespace {

int ownContext = 0;
int* where = &ownContext;

}  // namespace

int GetHelpContext() { return *where; }

void SetHelpContext(int context) { *where = context; }

void KeepHelpContextIn(int* variable) { where = variable != nullptr ? variable : &ownContext; }

}  // namespace kr::lib
