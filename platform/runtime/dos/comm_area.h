// The communication area: one 512-byte file per station, mapped shared by every
// program of the station, so what one program writes the next program and the
// session launcher read. Byte numbers are those of comm_area_map.h.
//
// Texts read with read() lose their trailing zero bytes (a fresh area reads as
// empty texts); texts written with write() are cut or blank-padded to the
// length given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr::rt {

class CommunicationArea {
 public:
  CommunicationArea() = default;
  ~CommunicationArea();
  CommunicationArea(CommunicationArea&& other) noexcept;
  CommunicationArea& operator=(CommunicationArea&& other) noexcept;
  CommunicationArea(const CommunicationArea&) = delete;
  CommunicationArea& operator=(const CommunicationArea&) = delete;

  // Maps the area file at hostPath, creating it (all zero bytes) when it does
  // not exist. False with a message when the file cannot be opened or mapped.
  bool attach(const std::string& hostPath, std::string& error);
  bool attached() const { return bytes_ != nullptr; }
  void detach();

  // GetCommAreaAddress: byte n of the area is address()[n].
  std::uint8_t* address() { return bytes_; }
  const std::uint8_t* address() const { return bytes_; }

  // ReadCommArea / WriteCommArea / ReadCommAreaByte / WriteCommAreaByte.
  // An offset or length outside the area throws std::out_of_range.
  std::string read(int offset, int length) const;
  void write(int offset, int length, std::string_view text);
  int readByte(int offset) const;
  void writeByte(int offset, int value);  // the low eight bits of value
  // Little-endian 16-bit values (bytes 22-23, 92-93).
  int read16(int offset) const;
  void write16(int offset, int value);

  // Run requests. The request fields take 80 bytes with the carriage return: a
  // longer text is cut to 79 characters so the carriage return always ends it.
  // ExecRequest returns its result (0).
  int ExecRequest(std::string_view command, std::string_view returnProgram, int requestNumber);
  void ExitRequest(std::string_view program);
  void ExecRequestTwo();

  std::string GetSystemCode() const;  // "SX" when the bytes are empty
  void SetSystemCode(std::string_view code);
  std::string GetScreenTitle() const;
  void SetScreenTitle(std::string_view title);

  // Below 0 reads the byte; 0-255 writes it; 256 or more changes nothing. Each
  // returns its result, and 256 or more the previous call's result.
  int MenuFlagA(int value);
  int MenuFlagB(int value);

 private:
  void check(int offset, int length) const;
  void writeRequestField(int offset, std::string_view text);
  int menuFlag(int offset, int value, int& previous);

  std::uint8_t* bytes_ = nullptr;
  int lastMenuFlagA_ = 0;
  int lastMenuFlagB_ = 0;
};

}  // namespace kr::rt
