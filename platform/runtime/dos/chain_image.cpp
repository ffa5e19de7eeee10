// The hand-over image: its byte format, the sealed memory file it travels in,
// and its checks at start.
#include "platform/runtime/dos/chain_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kr::rt {
namespace {

// Packs named sections into one checksummed byte string, carries it in a sealed memory file and
// unpacks it in the next program. The sender goes from serialise to writeChainImage; the receiver
// goes from takeHandOver to parse, which checks the frame before it walks the sections. Writer and
// reader share the header and checksum sizes below, so a change of layout must be made in both and
// in the version number.
constexpr std::string_view kMarker("KRCHAIN\0", 8);
constexpr size_t kHeaderSize = 8 + 4 + 8 + 4;
constexpr size_t kChecksumSize = 8;
constexpr std::uint64_t kMaxImageSize = 256u << 20;

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Shifting makes the byte order independent of the machine: 300 at width 2 becomes 2C 01.
void putLe(std::string& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads `width` bytes little-endian at `at`, advancing it; false past the end.
bool getLe(std::string_view in, size_t& at, int width, std::uint64_t& value) {
  // Subtracting avoids the overflow that `at + width` could have, but relies on `at` never being
  // past the end.
  if (in.size() - at < static_cast<size_t>(width)) return false;
  value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += static_cast<size_t>(width);
  return true;
}

}  // namespace

void ChainImage::put(std::string_view name, std::string bytes) {
  sections_[std::string(name)] = std::move(bytes);
}

const std::string* ChainImage::find(std::string_view name) const {
  const auto it = sections_.find(name);
  return it == sections_.end() ? nullptr : &it->second;
}

std::vector<std::string> ChainImage::names() const {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : sections_) out.push_back(name);
  return out;
}

std::string ChainImage::serialise() const {
  std::string out(kMarker);
  putLe(out, kChainImageVersion, 4);
  // The size is worked out before the sections are written because it stands ahead of them. An
  // image without sections is 24 + 8 = 32 bytes.
  size_t total = kHeaderSize + kChecksumSize;
  for (const auto& [name, bytes] : sections_) total += 2 + name.size() + 8 + bytes.size();
  putLe(out, total, 8);
  putLe(out, sections_.size(), 4);
  for (const auto& [name, bytes] : sections_) {
    putLe(out, name.size(), 2);
    out += name;
    putLe(out, bytes.size(), 8);
    out += bytes;
  }
  // The checksum is computed before its own bytes are appended, so it covers everything ahead of
  // it, header included.
  putLe(out, fnv1a(out), 8);
  return out;
}

bool ChainImage::parse(std::string_view in, ChainImage& image, std::string& error) {
  if (in.size() < kHeaderSize + kChecksumSize || in.substr(0, kMarker.size()) != kMarker) {
    error = "the hand-over is not a chain image";
    return false;
  }
  size_t at = kMarker.size();
  std::uint64_t version = 0, size = 0, count = 0;
  // These results need no check: the length test above guarantees the whole header is there.
  getLe(in, at, 4, version);
  getLe(in, at, 8, size);
  getLe(in, at, 4, count);
  // The version is compared before size and checksum, so an image of another version is reported
  // as such and not as damaged.
  if (version != kChainImageVersion) {
    error = "the hand-over has version " + std::to_string(version) + ", this program reads version " +
            std::to_string(kChainImageVersion);
    return false;
  }
  if (size != in.size()) {
    error = "the hand-over is " + std::to_string(in.size()) + " bytes long, its header says " +
            std::to_string(size);
    return false;
  }
  const std::string_view body = in.substr(0, in.size() - kChecksumSize);
  size_t sumAt = body.size();
  std::uint64_t sum = 0;
  getLe(in, sumAt, 8, sum);
  if (sum != fnv1a(body)) {
    error = "the hand-over's checksum does not match its contents";
    return false;
  }
  ChainImage result;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t nameLength = 0, dataLength = 0;
    // A broken section only ends the loop; the count and position test after it turns that into an
    // error. Lengths are compared with what is left, so a huge stored length cannot wrap around.
    if (!getLe(body, at, 2, nameLength) || nameLength == 0 || body.size() - at < nameLength) break;
    const std::string_view name = body.substr(at, nameLength);
    at += nameLength;
    if (!getLe(body, at, 8, dataLength) || body.size() - at < dataLength) break;
    if (result.find(name) != nullptr) {
      error = "the hand-over holds section " + std::string(name) + " twice";
      return false;
    }
    result.put(name, std::string(body.substr(at, dataLength)));
    at += dataLength;
  }
  // Catches both an early end, which leaves fewer sections than `count`, and bytes left over after
  // the last one.
  if (result.sections_.size() != count || at != body.size()) {
    error = "the hand-over's sections do not fill it exactly";
    return false;
  }
  image = std::move(result);
  return true;
}

int writeChainImage(const ChainImage& image, std::string& error) {
  const std::string bytes = image.serialise();
  const int fd = ::memfd_create("kr-chain", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    error = std::string("cannot create the hand-over: ") + std::strerror(errno);
    return -1;
  }
  size_t done = 0;
  // A write may take only part of the bytes or be interrupted by a signal, so it goes on from
  // `done` until nothing is left.
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = std::string("cannot write the hand-over: ") + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    done += static_cast<size_t>(w);
  }
  // Sealing must follow the writing, as the write seal forbids any more of it. The last seal stops
  // the set from being changed.
  if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    error = std::string("cannot seal the hand-over: ") + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

HandOver takeHandOver() {
  HandOver h;
  const char* value = std::getenv(kChainFdVariable);
  if (value == nullptr) return h;
  // The text is copied first because unsetenv may invalidate the pointer from getenv.
  const std::string text(value);
  ::unsetenv(kChainFdVariable);
  // From here every early return means refused; only a fully parsed image changes that.
  h.status = HandOver::Status::Refused;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  // Numbers below 3 are the standard streams and are never taken as a hand-over.
  if (text.empty() || *end != '\0' || errno != 0 || n < 3 || n > 65535) {
    h.error = "the hand-over descriptor \"" + text + "\" is not a descriptor number";
    return h;
  }
  const int fd = static_cast<int>(n);
  const int seals = ::fcntl(fd, F_GET_SEALS);
  struct stat st {};
  if (seals < 0 || (seals & F_SEAL_WRITE) == 0 || ::fstat(fd, &st) != 0) {
    h.error = "descriptor " + text + " is not a sealed hand-over";
    if (seals >= 0) ::close(fd);
    return h;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxImageSize) {
    h.error = "the hand-over is too large";
    ::close(fd);
    return h;
  }
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    // Reading by explicit offset matters: the file position is shared across exec and still stands
    // at the end, where the sender stopped writing.
    const ssize_t r = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    // An early end needs no message here: the shortened bytes fail the size test in parse.
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  bytes.resize(got);
  if (!ChainImage::parse(bytes, h.image, h.error)) return h;
  h.status = HandOver::Status::Valid;
  return h;
}

}  // namespace kr::rt
