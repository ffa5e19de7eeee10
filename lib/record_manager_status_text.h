// The run time's text for a record-manager status, shown by the programs when
// an operation they handle themselves fails.
#pragma once

#include <string>

namespace kr::lib {

// RecordManagerStatusText: "STATUS 4: KEY VALUE NOT FOUND", and for a status
// without a text of its own "STATUS n: RECORD MANAGER ERROR".
std::string BtrieveErrorText(int status);

}  // namespace kr::lib
