// SPDX-License-Identifier: Apache-2.0
#include "ToolChecks.h"

ToolInputs InputsOf(const RadioConfig& c, bool dcdShown, RadioVariant variant) {
  ToolInputs in;
  // Router mode 0 is taken as Point-Multipoint, and serial protocol 0 and 2 as transparent and
  // DNP3.
  in.pointMultiPoint = c.routerMode.edited == 0;
  in.transparent = c.serialProtocol.edited == 0;
  in.dnp3 = c.serialProtocol.edited == 2;
  in.transmitDelay = c.transmitDelay.edited;
  in.minimumPacket = c.minimumPacket.edited;
  in.baudRate = c.baudRate.edited;
  in.dcdShown = dcdShown;
  in.variant = variant;
  return in;
}

// Collects every failing check rather than stopping at the first; the caller acts on each Refusal
// in turn. Range with transmit delay 1 and minimum packet 2 returns two entries: Transmit Delay,
// then Minimum Packet.
std::vector<FailedCheck> FailedChecks(RfTool tool, const ToolInputs& in) {
  std::vector<FailedCheck> failed;
  auto check = [&failed](bool fails, const FailedCheck& what) {
    if (fails) failed.push_back(what);
  };
  switch (tool) {
    // Range refuses Point-Multipoint, any transmit delay at position 1 or above, and minimum
    // packet at position 2 or above, each with a stop.
    case RfTool::Range:
      check(in.pointMultiPoint,
            {QT_TRANSLATE_NOOP("Messages",
                               "This tool cannot run with unit set in Point-Multipoint mode."),
             QT_TRANSLATE_NOOP("Messages", "Range Error"), MB_OK, Refusal::Stop});
      check(in.transmitDelay >= 1,
            {QT_TRANSLATE_NOOP(
                 "Messages",
                 "This tool cannot run with Transmit Delay set to something other than 0."),
             QT_TRANSLATE_NOOP("Messages", "Transmit Delay Error"), MB_OK, Refusal::Stop});
      check(in.minimumPacket >= 2,
            {QT_TRANSLATE_NOOP(
                 "Messages",
                 "This tool cannot run with Minimum Packet set to something other than 1."),
             QT_TRANSLATE_NOOP("Messages", "Minimum Packet Error"), MB_OK, Refusal::Stop});
      break;
    case RfTool::KD6:
      // KD6 only warns with OK/Cancel for Point-Multipoint on a transparent link; DNP3 refuses
      // without running the stop.
      check(in.pointMultiPoint && in.transparent,
            {QT_TRANSLATE_NOOP("Messages",
                               "This tool might not display valid data unless in Point-Point mode"),
             QT_TRANSLATE_NOOP("Messages", "PP Problem"), MB_OKCANCEL, Refusal::StopOnCancel});
      check(in.dnp3, {QT_TRANSLATE_NOOP(
                          "Messages",
                          "This tool cannot run in DNP3 mode.  Please switch mode and try again."),
                      QT_TRANSLATE_NOOP("Messages", "DNP3 Error"), MB_OK, Refusal::Refuse});
      break;
    case RfTool::RSSI: {
      // Every variant other than Standard is treated as having a link light. When DCD is not
      // shown, exactly one of the next two warnings appears.
      const bool linkLight = in.variant != RadioVariant::Standard;
      check(!in.dcdShown && linkLight,
            {QT_TRANSLATE_NOOP(
                 "Messages",
                 "This tool might not show the correst data if the link light is not present.  Do "
                 "you wish to continue?"),
             QT_TRANSLATE_NOOP("Messages", "No link"), MB_OKCANCEL, Refusal::StopOnCancel});
      check(!in.dcdShown && !linkLight,
            {QT_TRANSLATE_NOOP(
                 "Messages",
                 "This tool might not show the correct data if DCD is not present.  Do you wish to "
                 "continue?"),
             QT_TRANSLATE_NOOP("Messages", "No DCD"), MB_OKCANCEL, Refusal::StopOnCancel});
      check(in.minimumPacket >= 2,
            {QT_TRANSLATE_NOOP(
                 "Messages",
                 "This tool cannot run with Minimum Packet size set to something other than 0."),
             QT_TRANSLATE_NOOP("Messages", "Minimum Packet Error"), MB_OK, Refusal::Stop});
      // A rate of 0 means the list shows none, and that passes.
      check(in.baudRate > 0 && in.baudRate < 9600,
            {QT_TRANSLATE_NOOP("Messages",
                               "This tool cannot run with Baudrate set to a value less than 9600"),
             QT_TRANSLATE_NOOP("Messages", "Baudrate Error"), MB_OK, Refusal::Stop});
      break;
    }
    case RfTool::KD1:
    // KD1 and None have no checks, so they return an empty list.
    case RfTool::None: break;
  }
  return failed;
}
