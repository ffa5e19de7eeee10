// Drawing the not-available notice and waiting for the user.
#include "platform/tools/kr/notice_screen.h"

#include <cstdio>
#include <string>

#include "platform/runtime/screen/key_codes.h"
#include "platform/runtime/screen/screen.h"

namespace kr::session {
namespace {

// Columns count from 1. On an 80-column screen the 13 characters of "NOT AVAILABLE" start at (80 -
// 13) / 2 + 1 = 34, with the odd blank left on the right. A text wider than the screen starts at
// column 1.
int centreColumn(std::string_view text) {
  const int column = (rt::ScreenColumns - static_cast<int>(text.size())) / 2 + 1;
  return column < 1 ? 1 : column;
}

}  // namespace

void showNotAvailable(std::string_view program, const rt::AreaDefaults& colours) {
  const std::string heading = "NOT AVAILABLE";
  const std::string line = "The program " + std::string(program) + " is not installed on this system.";
  std::string error;
  // Nothing may be drawn before the start succeeds, and a failed start returns without the
  // shutdown that ends the normal path.
  if (!rt::screen::start("kr", &error)) {
    std::fprintf(stderr, "kr: %s (%s)\n", line.c_str(), error.c_str());
    return;
  }
  rt::Palette palette;
  palette.normalForeground = colours.normalForeground;
  palette.normalBackground = colours.normalBackground;
  palette.highlightForeground = colours.highlightForeground;
  palette.markerForeground = colours.markerForeground;
  palette.attentionForeground = colours.attentionForeground;
  palette.currentLineForeground = colours.currentLineForeground;
  rt::SetPalette(palette);

  rt::SetColours(colours.normalForeground, colours.normalBackground);
  rt::ClearScreen();
  rt::HideCursor();
  rt::SetColours(colours.highlightForeground, colours.normalBackground);
  rt::PrintAt(10, centreColumn(heading), heading);
  // The heading's highlight colour stays in force until changed, so the normal colours are set
  // again for the text.
  rt::SetColours(colours.normalForeground, colours.normalBackground);
  rt::PrintAt(12, centreColumn(line), line);
  rt::WriteStatusLine(3, "<Enter>=Continue");
  for (;;) {
    const std::string key = rt::ReadKey();
    // The length test comes first, so an empty or longer key string is never taken for Enter or
    // Escape by its first byte.
    if (key.size() == 1 && (static_cast<std::uint8_t>(key[0]) == rt::key::Enter ||
                            static_cast<std::uint8_t>(key[0]) == rt::key::Escape))
      break;
    rt::Beep();
  }
  rt::screen::shutdown();
}

}  // namespace kr::session
