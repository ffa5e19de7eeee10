// The sorted output under construction: written to a new file beside the
// output path and moved over it only when complete, so a failed sort leaves an
// earlier output file as it was and never a half-written one.
#pragma once

#include <string>

#include "platform/sort/file_io.h"

namespace kr::sortpkg {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // removes the new file unless it was committed

  // Creates the new file beside path; false when its directory cannot take it.
  bool create(const std::string& path);
  int fd() const { return handle_.fd(); }
  // Closes the new file and gives it the output's name; false on any error.
  bool commit();

 private:
  FileHandle handle_;
  std::string path_;
  std::string partPath_;
};

}  // namespace kr::sortpkg
