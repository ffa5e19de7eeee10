// Discarding keys typed ahead.
#include "lib/type_ahead.h"

#include "platform/runtime/screen/screen.h"

namespace kr::lib {

void CancelTypeAhead() {
    rt::ClearTypeAhead();
    rt::StopKeyPlayback();
}

}  // namespace kr::lib
