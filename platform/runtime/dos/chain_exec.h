// Chaining: the next program replaces this one in the same process and takes
// over the hand-over image, the open plain files and whatever the other layers
// left open on purpose (the record manager's lock descriptors).
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/dos/chain_image.h"

namespace kr::rt {

// Adds this layer's state to the image, writes it into a sealed memory file
// named by KR_CHAIN_FD, lets that file and the open plain files survive the
// exec, and starts `program` ("KRMENU") from the program directory in this
// process. Returns only when the program could not be started, with the
// reason; the descriptors are then close-on-exec again.
std::string chainTo(ChainImage image, std::string_view program);

}  // namespace kr::rt
