// The station's communication area file, its byte services and the library
// operations on its fields (run requests, system code, title, menu flags).
#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/io/system_writes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/runtime/dos/comm_area_map.h"

namespace kr::rt {

// Maps a station's file into memory and serves bounds-checked reads and writes on it. attach() has
// to succeed first, because each read or write service goes through check(), which throws while
// bytes_ is null. The request, system code, title and menu operations are thin layers over those
// services, so what they store lands directly in the shared mapping. The object owns its mapping
// and gives it up in detach(), which destruction and move assignment also use.
CommunicationArea::~CommunicationArea() { detach(); }

// The source is left unattached, so its destructor cannot unmap the bytes this object now uses.
CommunicationArea::CommunicationArea(CommunicationArea&& other) noexcept
    : bytes_(other.bytes_), lastMenuFlagA_(other.lastMenuFlagA_), lastMenuFlagB_(other.lastMenuFlagB_) {
  other.bytes_ = nullptr;
}

CommunicationArea& CommunicationArea::operator=(CommunicationArea&& other) noexcept {
  // Without this test a self-move would unmap the area and then keep a null pointer.
  if (this != &other) {
    detach();
    bytes_ = other.bytes_;
    lastMenuFlagA_ = other.lastMenuFlagA_;
    lastMenuFlagB_ = other.lastMenuFlagB_;
    other.bytes_ = nullptr;
  }
  return *this;
}

bool CommunicationArea::attach(const std::string& hostPath, std::string& error) {
  detach();
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot open the communication area " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  // The area's blocks are reserved before it is mapped (a new area, or one
  // left sparse): a mapping over blocks the disk has no room for dies of
  // SIGBUS at the first write into it.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = "cannot read the communication area " + hostPath + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (st.st_size < area::kSize || st.st_blocks * 512 < area::kSize) {
    if (const int rc = io::Fallocate(fd, 0, area::kSize); rc != 0) {
      error = "cannot reserve the communication area " + hostPath + ": " + std::strerror(rc);
      ::close(fd);
      return false;
    }
  }
  void* p = ::mmap(nullptr, area::kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  const int mapErrno = errno;
  ::close(fd);  // the mapping keeps the file
  if (p == MAP_FAILED) {
    error = "cannot map the communication area " + hostPath + ": " + std::strerror(mapErrno);
    return false;
  }
  bytes_ = static_cast<std::uint8_t*>(p);
  return true;
}

void CommunicationArea::detach() {
  if (bytes_ != nullptr) ::munmap(bytes_, area::kSize);
  bytes_ = nullptr;
}

void CommunicationArea::check(int offset, int length) const {
  if (bytes_ == nullptr) throw std::logic_error("communication area not attached");
  // A range may end exactly at 512: 510+2 passes, 510+3 throws.
  if (offset < 0 || length < 0 || offset + length > area::kSize)
    throw std::out_of_range("communication area bytes " + std::to_string(offset) + "+" +
                            std::to_string(length));
}

std::string CommunicationArea::read(int offset, int length) const {
  check(offset, length);
  // Only zero bytes at the end are dropped; blanks from write() and zeros inside the text stay.
  std::string text(reinterpret_cast<const char*>(bytes_ + offset), static_cast<size_t>(length));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

void CommunicationArea::write(int offset, int length, std::string_view text) {
  check(offset, length);
  // The whole field is rewritten, so no tail of a longer earlier text survives.
  for (int i = 0; i < length; ++i)
    bytes_[offset + i] = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : ' ';
}

int CommunicationArea::readByte(int offset) const {
  check(offset, 1);
  return bytes_[offset];
}

void CommunicationArea::writeByte(int offset, int value) {
  check(offset, 1);
  bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
}

int CommunicationArea::read16(int offset) const {
  check(offset, 2);
  // The bytes are unsigned, so the result is 0 to 65535; a stored -1 reads back as 65535.
  return bytes_[offset] | (bytes_[offset + 1] << 8);
}

void CommunicationArea::write16(int offset, int value) {
  check(offset, 2);
  bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes_[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void CommunicationArea::writeRequestField(int offset, std::string_view text) {
  // At most 79 characters are kept, which leaves the 80th byte for the carriage return; write()
  // blanks the rest.
  std::string field(text.substr(0, area::kRequestFieldLength - 1));
  field += '\r';
  write(offset, area::kRequestFieldLength, field);
}

int CommunicationArea::ExecRequest(std::string_view command, std::string_view returnProgram,
                                   int requestNumber) {
  // Binary zero here, while the other two requests store the characters '1' and '2'.
  writeByte(area::kRequestCode, 0);
  writeByte(area::kRequestMarker, 1);
  writeByte(area::kRequestFlag, requestNumber > 99 ? 1 : 0);
  writeRequestField(area::kRequestCommand, command);
  writeRequestField(area::kRequestReturnProgram, returnProgram);
  return 0;
}

// Puts the same program in both text fields and leaves marker and flag as the last request set
// them.
void CommunicationArea::ExitRequest(std::string_view program) {
  writeByte(area::kRequestCode, '1');
  writeRequestField(area::kRequestCommand, program);
  writeRequestField(area::kRequestReturnProgram, program);
}

// Changes the code byte alone, so the texts of an earlier request stay in force.
void CommunicationArea::ExecRequestTwo() { writeByte(area::kRequestCode, '2'); }

std::string CommunicationArea::GetSystemCode() const {
  std::string code = read(area::kCurrentSystemCode, 2);
  // Only zero bytes count as empty; two blanks are returned as two blanks.
  return code.empty() ? std::string("SX") : code;
}

void CommunicationArea::SetSystemCode(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  write(area::kCurrentSystemCode, 2, upper);
}

std::string CommunicationArea::GetScreenTitle() const {
  return read(area::kCurrentTitle, area::kCurrentTitleLength);
}

void CommunicationArea::SetScreenTitle(std::string_view title) {
  write(area::kCurrentTitle, area::kCurrentTitleLength, title);
}

// The previous result lives in this object, not in the area. After 65, a call with 300 answers 65
// even if another program has since changed the byte; before any call it is 0.
int CommunicationArea::menuFlag(int offset, int value, int& previous) {
  if (value < 0) {
    previous = readByte(offset);
  } else if (value <= 255) {
    writeByte(offset, value);
    previous = value;
  }
  return previous;
}

int CommunicationArea::MenuFlagA(int value) { return menuFlag(area::kMenuStateA, value, lastMenuFlagA_); }
int CommunicationArea::MenuFlagB(int value) { return menuFlag(area::kMenuStateB, value, lastMenuFlagB_); }

}  // namespace kr::rt
