// The hand-over image: round trip, refusal of altered and cut images, and
// taking it over from the descriptor named in the environment.
#include "platform/runtime/dos/chain_image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/runtime/dos/dos_test_support.h"

namespace kr::rt {
namespace {

// Checks the image format in memory first and then its passage through a real descriptor. One
// sample with zero bytes, a large section and an empty one feeds most cases, so text handling that
// stops at a zero byte would show up. The hand-over tests set the environment variable of the test
// process itself and count on takeHandOver to remove it again.
ChainImage sample() {
  ChainImage image;
  image.put("common", std::string("\0\1\2 block", 9));
  image.put("screen", std::string(4000, 'x'));
  image.put("empty", "");
  return image;
}

TEST(ChainImage, RoundTrip) {
  const std::string bytes = sample().serialise();
  ChainImage back;
  std::string error;
  ASSERT_TRUE(ChainImage::parse(bytes, back, error)) << error;
  // The names come back sorted, not in the order they were put, because the sections live in a
  // map.
  EXPECT_EQ(back.names(), (std::vector<std::string>{"common", "empty", "screen"}));
  EXPECT_EQ(*back.find("common"), std::string("\0\1\2 block", 9));
  EXPECT_EQ(back.find("screen")->size(), 4000u);
  EXPECT_EQ(*back.find("empty"), "");
  EXPECT_EQ(back.find("recman"), nullptr);
  ASSERT_TRUE(ChainImage::parse(ChainImage().serialise(), back, error)) << error;
  EXPECT_TRUE(back.names().empty());
}

TEST(ChainImage, CutImagesAreRefused) {
  const std::string bytes = sample().serialise();
  // Every cut through the header and the first sections is tried, then steps of 97 keep the
  // 4088-byte sample quick.
  for (size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : 97)) {
    ChainImage back;
    std::string error;
    EXPECT_FALSE(ChainImage::parse(bytes.substr(0, n), back, error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ChainImage, AlteredImagesAreRefused) {
  const std::string bytes = sample().serialise();
  ChainImage back;
  std::string error;
  // The offsets hit, in turn, the marker, version, size, section count, the name "common", the
  // data of "screen" and the checksum.
  for (size_t at : {size_t{0}, size_t{8}, size_t{12}, size_t{20}, size_t{30}, bytes.size() / 2, bytes.size() - 1}) {
    std::string forged = bytes;
    forged[at] = static_cast<char>(forged[at] ^ 0x20);
    EXPECT_FALSE(ChainImage::parse(forged, back, error)) << at;
  }
  std::string version = bytes;
  // Byte 8 is the low byte of the version. The checksum is now wrong too, so the message proves
  // that the version is tested first.
  version[8] = 2;
  EXPECT_FALSE(ChainImage::parse(version, back, error));
  EXPECT_NE(error.find("version 2"), std::string::npos) << error;
  EXPECT_FALSE(ChainImage::parse(bytes + "extra", back, error));
  EXPECT_FALSE(ChainImage::parse("not an image at all, not at all", back, error));
  EXPECT_NE(error.find("not a chain image"), std::string::npos) << error;
}

TEST(HandOver, AbsentWithoutTheVariable) {
  ::unsetenv(kChainFdVariable);
  EXPECT_EQ(takeHandOver().status, HandOver::Status::Absent);
}

TEST(HandOver, TakenFromTheSealedMemoryFile) {
  std::string error;
  const int fd = writeChainImage(sample(), error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::setenv(kChainFdVariable, std::to_string(fd).c_str(), 1);
  const HandOver h = takeHandOver();
  ASSERT_EQ(h.status, HandOver::Status::Valid) << h.error;
  EXPECT_EQ(h.image.find("screen")->size(), 4000u);
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);            // closed
  EXPECT_EQ(std::getenv(kChainFdVariable), nullptr);  // and no child sees it
}

TEST(HandOver, RefusedWhenNotASealedImage) {
  testing::ScratchDir dir;
  // The file holds a valid image, so only its missing seals can be the reason for refusal.
  testing::writeFile(dir / "plain", sample().serialise());
  const int plain = ::open((dir / "plain").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(plain, 0);
  // In turn: no number, a standard stream, an unsealed file, and a number in range that should not
  // be open.
  for (const std::string& value : {std::string("abc"), std::string("1"), std::to_string(plain), std::string("999")}) {
    ::setenv(kChainFdVariable, value.c_str(), 1);
    const HandOver h = takeHandOver();
    EXPECT_EQ(h.status, HandOver::Status::Refused) << value;
    EXPECT_FALSE(h.error.empty());
  }
  ::close(plain);
}

}  // namespace
}  // namespace kr::rt
