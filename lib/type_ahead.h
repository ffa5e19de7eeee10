// Discarding keys typed ahead before a wait on a message or question.
#pragma once

namespace kr::lib {

// ClearTypeAhead, then StopKeyPlayback.
void CancelTypeAhead();

}  // namespace kr::lib
