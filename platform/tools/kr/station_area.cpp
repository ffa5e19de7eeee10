// Filling the station's communication area.
#include "platform/tools/kr/station_area.h"

#include "platform/runtime/dos/comm_area_map.h"

namespace kr::session {

// Writes the session's share of the communication area, in three independent steps.
// fillFromSettings touches just the date and settings fields, so bytes that programs keep
// elsewhere in the area outlast a refill; clearArea wipes those too. writeDefaultRequest sets the
// request separately and has to run before a program starts, or it would overwrite that program's
// own request.
void clearArea(rt::CommunicationArea& area) {
  for (int i = 0; i < rt::area::kSize; ++i) area.writeByte(i, 0);
}

void fillFromSettings(rt::CommunicationArea& area, const rt::InstallationSettings& settings,
                      const std::string& date) {
  namespace a = rt::area;
  // The positions step over the slashes: "02/29/24" gives "02", "29" and "24". The date must
  // already have the full eight-character form, since substr throws when it starts beyond the end.
  area.write(a::kDateMonth, 2, date.substr(0, 2));
  area.write(a::kDateDay, 2, date.substr(3, 2));
  area.write(a::kDateYear, 2, date.substr(6, 2));

  const rt::AreaDefaults& d = settings.areaDefaults();
  area.writeByte(a::kNormalForeground, d.normalForeground);
  area.writeByte(a::kNormalBackground, d.normalBackground);
  area.writeByte(a::kSpareColour, d.spareColour);
  area.writeByte(a::kHighlightForeground, d.highlightForeground);
  area.writeByte(a::kMarkerForeground, d.markerForeground);
  area.writeByte(a::kAttentionForeground, d.attentionForeground);
  area.writeByte(a::kCurrentLineForeground, d.currentLineForeground);
  area.writeByte(a::kCursorStartLine, d.cursorStartLine);
  area.writeByte(a::kCursorStopLine, d.cursorStopLine);
  area.write16(a::kMessageDelay, d.messageDelay);
  area.writeByte(a::kPrintCompanyAddress, d.printCompanyAddress);
  area.write(a::kDriveTable, a::kDriveTableLength, settings.driveTable());
  area.writeByte(a::kSecurityActive, d.securityActive);
  area.writeByte(a::kAreaByte90, d.areaByte90);
  area.writeByte(a::kLockRetryLimit, d.lockRetryLimit);
  area.write16(a::kLockWaitCount, d.lockWaitCount);
  area.writeByte(a::kScreenPageLength, d.screenPageLength);
  area.writeByte(a::kDiskPageLength, d.diskPageLength);
}

void writeDefaultRequest(rt::CommunicationArea& area) { area.ExecRequest("SXMENU", "", 100); }

}  // namespace kr::session
