// The hand-over between chained programs: named sections of bytes, each owned
// by the layer that wrote it, written into a sealed memory file whose number
// travels in KR_CHAIN_FD. The image carries a marker, a version, its size and a
// checksum; a program refuses an image that fails any of them.
//
// Image layout (integers little-endian):
//   "KRCHAIN\0"  u32 version  u64 size of the whole image  u32 section count
//   per section: u16 name length, name, u64 data length, data
//   u64 checksum (FNV-1a 64 of every byte before it)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kr::rt {

inline constexpr const char* kChainFdVariable = "KR_CHAIN_FD";
inline constexpr std::uint32_t kChainImageVersion = 1;

class ChainImage {
 public:
  // Sets section `name` (1-255 bytes) to `bytes`, replacing an earlier one.
  void put(std::string_view name, std::string bytes);
  // The section's bytes, or nullptr when the image has no such section.
  const std::string* find(std::string_view name) const;
  std::vector<std::string> names() const;

  std::string serialise() const;
  // False with a message for anything but a complete, unaltered image.
  static bool parse(std::string_view bytes, ChainImage& image, std::string& error);

 private:
  std::map<std::string, std::string, std::less<>> sections_;
};

// Writes the image into a new sealed memory file, close-on-exec; -1 with a
// message on failure.
int writeChainImage(const ChainImage& image, std::string& error);

// What a program found at start.
struct HandOver {
  enum class Status { Absent, Valid, Refused };
  Status status = Status::Absent;
  ChainImage image;
  std::string error;  // why a hand-over was refused
};

// Reads the hand-over named by KR_CHAIN_FD: the descriptor must be a sealed
// memory file holding a valid image. The descriptor is closed and the variable
// removed either way, so that no child started later sees them.
HandOver takeHandOver();

}  // namespace kr::rt
