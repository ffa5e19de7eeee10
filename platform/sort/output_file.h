// The sorted output under construction: written to a new file in the output's
// directory and given the output's name only when complete, so a failed sort
// leaves an earlier output file as it was and never a half-written one.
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

  // Creates the new file; false when the output's directory cannot take it.
  bool create(const std::string& path);
  int fd() const { return handle_.fd(); }
  // Closes the new file and gives it the output's name; false on any error.
  bool commit();

 private:
  // A name beside the output that no other file has, for the finished file on
  // its way to the output's name.
  std::string passingName() const;

  FileHandle handle_;
  std::string path_;
  std::string directory_;  // with its trailing "/", or empty for the current one
  std::string name_;
  bool nameless_ = false;  // a file without a name yet, gone if the process dies
  std::string partPath_;   // the passing name while it exists
};

}  // namespace kr::sortpkg
