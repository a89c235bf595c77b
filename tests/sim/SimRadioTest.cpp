// SPDX-License-Identifier: Apache-2.0
// The simulated radio driven through the in-process wire, the way the program's port drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "SimLink.h"
#include "SimRadioPeer.h"
#include "TestLine.h"

namespace {

// A port opened on a fresh link with a radio behind it. The radio answers at once (unpaced):
// these tests look at its answer as soon as the write returns.
class Radio {
 public:
  // Each Radio starts from an empty registry of links, so a case never sees an earlier radio.
  // Unless paced, ",paced=0" is appended; with empty options that gives ",paced=0", and the parser
  // accepts it.
  explicit Radio(const std::string& options = "", bool paced = false) {
    SimLink::resetAll();
    link = SimLink::forPort("COM1");
    // The cast gives a null peer when MakeSimRadio rejects the options, as it does for "model=9".
    // The paced test asserts on peer for this reason.
    peer =
        std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options + (paced ? "" : ",paced=0")));
    link->setPeer(peer);
    std::string error;
    link->open(error);
    // 9600 8-N-1 is the rate and format a radio parsed from empty options listens at.
    at(Line(9600));
    // DTR and RTS start raised. pulseDtr needs a raised DTR to make its edge, and the kb1 cases
    // expect CTS while RTS is up.
    link->driveControlLines(true, true);
  }
  ~Radio() { SimLink::resetAll(); }

  // This changes only the port's settings; the radio keeps its own until it is told otherwise. A
  // configure error is discarded.
  void at(const LineSettings& s) {
    std::string error;
    link->configure(s, error);
  }
  // Writes and returns what the radio answered (it answers at once).
  std::string send(const std::string& bytes) {
    // This works only unpaced: the reply is already buffered when write returns. takeInput drains
    // it, so each send returns the reply to these bytes alone.
    link->write(bytes, nullptr);
    return link->takeInput();
  }
  // A DTR pulse, as the wake-up procedure gives: resets the radio.
  void pulseDtr() {
    // DTR drops while RTS keeps its current level, then DTR rises again. This edge re-arms the
    // once-only escape text.
    link->driveControlLines(false, link->rts());
    link->driveControlLines(true, link->rts());
  }
  // The standard wake-up: escape text, escape text, CR.
  std::string wake() {
    // For a default radio the three replies join as: banner plus "\r\n>", the second escape
    // echoed, then "\rError\r>". The second escape is taken as a command, and the CR completes it.
    pulseDtr();
    std::string reply = send(":krx6310");
    reply += send(":krx6310");
    return reply + send("\r");
  }
  // The value is read under withRadio, the same lock the port's writes use. It comes back as
  // stored, e.g. "00".
  std::string configValue(const std::string& name) {
    std::string v;
    peer->withRadio([&](SimRadio& r) { v = r.value(name); });
    return v;
  }

  std::shared_ptr<SimLink> link;
  std::shared_ptr<SimRadioPeer> peer;
};

}  // namespace

// Every chunk is recorded with the settings it came at. It is accepted only when rate, data bits
// and parity match the radio's; stop bits are not compared.
TEST(SimRadio, HearsOnlyItsOwnRateDataBitsAndParity) {
  struct Case {
    LineSettings sentAt;
    bool heard;
  };
  const Case cases[] = {{Line(19200), false},
                        {Line(9600, 8, EVENPARITY), false},
                        {Line(9600, 7, NOPARITY), false},
                        {Line(9600, 8, NOPARITY, TWOSTOPBITS), true},  // stop bits do not matter
                        {Line(9600), true}};
  for (const Case& c : cases) {
    // A fresh Radio per case resets the links, so each case starts a newly reset radio.
    Radio radio;
    radio.at(c.sentAt);
    const std::string reply = radio.wake();
    EXPECT_EQ(reply.find("Error") != std::string::npos, c.heard) << DescribeLineSettings(c.sentAt);
    std::vector<SimRadio::Received> received;
    radio.peer->withRadio([&](SimRadio& r) { received = r.received(); });
    // Three chunks are wake's three writes, and they are recorded whether or not they were heard.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, ":krx6310");
    EXPECT_EQ(received[0].settings, c.sentAt);
    // A chunk sent at the wrong settings is kept with an empty accepted part.
    EXPECT_EQ(received[0].accepted, c.heard ? ":krx6310" : "");
  }
}

TEST(SimRadio, WakeUpReplyStartsWithTheBannerAndHoldsError) {
  Radio radio;
  const std::string reply = radio.wake();
  EXPECT_EQ(reply, "KRX6310 2.4GHz FHSS Radio Modem  V2.14\r\n>:krx6310\rError\r>");
  // banner=0 drops only the banner line; the prompt and the Error reply stay the same.
  Radio quiet("banner=0");
  EXPECT_EQ(quiet.wake(), ">:krx6310\rError\r>");
}

TEST(SimRadio, EscapeTextIsHonouredOnceAfterResetUnlessUnlimited) {
  Radio once;
  ASSERT_NE(once.wake().find("Error"), std::string::npos);
  // z> leaves configuration mode. From here on, bytes go to the linked partner.
  once.send("z>\r");
  // The partner sends payload back with "\r\n" appended.
  EXPECT_EQ(once.send(":krx6310"), ":krx6310\r\n")
      << "a second escape before a reset is payload, which the partner sends back";
  EXPECT_EQ(once.send("wb?\r"), "wb?\r\r\n");
  EXPECT_NE(once.wake().find("Error"), std::string::npos) << "the DTR pulse re-arms it";

  // With unlimited escape, the escape text re-enters configuration mode without a DTR pulse. A
  // following lone CR gives just the prompt.
  Radio unlimited("escape=unlimited");
  unlimited.wake();
  unlimited.send("z>\r");
  EXPECT_NE(unlimited.send(":krx6310").find(">"), std::string::npos);
  EXPECT_EQ(unlimited.send("\r"), "\r>");
}

TEST(SimRadio, EachVariantWakesOnItsPreambleAndSeparatesReplies) {
  struct Case {
    const char* options;
    const char* preamble;
    const char* query;  // the reply to "wb?"
  };
  const Case cases[] = {
      {"", ":krx6310", "wb?\r00\r>"},
      {"variant=ioradio", "krx6\r", "wb?\r\n00\r\n>"},
      {"variant=sem", "\rehauq ksp\r\r", "wb?\r\n00\r\n>"},
  };
  for (const Case& c : cases) {
    Radio radio(c.options);
    // The non-standard variants listen at 38400, the rate that parsing "variant=sem" yields.
    radio.at(Line(std::string(c.options).empty() ? 9600 : 38400));
    radio.pulseDtr();
    // Preamble, escape text, then CR: the CR completes the escape as a command, so Error proves
    // configuration mode was entered.
    std::string reply = radio.send(c.preamble);
    reply += radio.send(":krx6310");
    reply += radio.send("\r");
    EXPECT_NE(reply.find("Error"), std::string::npos) << c.options << reply;
    // The variants end each reply line with "\r\n", where the standard radio uses "\r".
    EXPECT_EQ(radio.send("wb?\r"), c.query) << c.options;
  }
  // The preambles of the other variants mean nothing to a standard radio.
  Radio standard;
  // A fresh standard radio is in data mode, and these bytes contain no escape text. Nothing comes
  // back, as in data mode before any z>.
  EXPECT_EQ(standard.send("krx6\r\rehauq ksp\r"), "");
}

TEST(SimRadio, AnswersQueriesAndVerifiedWritesByModelAndFamily) {
  struct Case {
    const char* options;
    std::string command;
    std::string value;
  };
  // A 40-character command is refused like an unknown one.
  const std::string longLine(40, 'w');
  // Examples read as: "wb1" is accepted and "wb2" refused; "wn3E" is accepted and "wn3F" refused.
  // zh? and zl? give the first and last byte of the serial, upper-cased. Listing a command under
  // unsupported= makes both its query and its write fail. refuse= fails only the write.
  const Case cases[] = {
      {"", "zn?", "01"},
      {"", "zi?", "KRX6310 2.4GHz FHSS Radio Modem  V2.14"},
      {"serial=0a1b2c", "zh?", "0A"},
      {"serial=0a1b2c", "zl?", "2C"},
      {"", "wb?", "00"},
      {"", "wb1", "1"},
      {"", "wb2", "Error"},
      {"", "wu1", "1"},
      {"", "wd3f", "3F"},
      {"", "wd30", "30"},
      {"", "qp1", "01"},
      {"", "qp3", "Error"},
      {"", "zc02", "02"},
      {"", "zc1", "01"},
      {"", "wn0a", "0A"},
      {"", "wn3E", "3E"},
      {"", "wn3F", "Error"},
      {"", "sp0A", "0A"},
      {"", "sp03", "Error"},
      {"", "ph1D", "Error"},
      {"", "ph?", "90"},
      {"", "pn?", "3E"},
      {"", "wp02", "Error"},
      {"", "dx?", "00"},
      {"", "wa?", "Error"},
      {"", "wo?", "Error"},
      {"", "wn", "Error"},
      {"", "wn123", "Error"},
      {"", "xy?", "Error"},
      {"", longLine, "Error"},
      {"model=2", "ph?", "87"},
      {"model=2", "dx?", "Error"},
      {"model=4", "zn?", "04"},
      {"model=4", "sp?", "Error"},
      {"model=4", "wd?", "Error"},
      {"model=4", "wu?", "Error"},
      {"model=4", "px?", "Error"},
      {"model=4", "dx?", "Error"},
      {"model=4", "wb3", "3"},
      {"model=4", "wa03", "03"},
      {"model=4", "wn20", "Error"},
      {"model=4", "wp02", "02"},
      {"model=4", "pn?", "08"},
      {"model=4", "ph?", "90"},
      {"model=5", "wu?", "00"},
      {"model=5", "ph?", "87"},
      {"unsupported=qp+ww", "qp?", "Error"},
      {"unsupported=qp+ww", "ww00", "Error"},
      {"refuse=ph", "ph?", "90"},
      {"refuse=ph", "ph50", "Error"},
  };
  for (const Case& c : cases) {
    Radio radio(c.options);
    radio.wake();
    // Every reply has the same shape: the command echoed with its CR, the value, CR, then the
    // prompt.
    EXPECT_EQ(radio.send(c.command + "\r"), c.command + "\r" + c.value + "\r>")
        << c.options << " " << c.command;
  }
}

TEST(SimRadio, StoresOnMLeavesWithoutStoringOnZAndRestoresFactoryValuesOnM0) {
  // unit=1 makes the radio a base, so the wn writes are accepted here.
  Radio radio("unit=1");
  radio.wake();
  radio.send("wn05\r");
  // m> stores and leaves. Its reply has no prompt because the radio is back in data mode.
  EXPECT_EQ(radio.send("m>\r"), "m>\rOK\r");
  EXPECT_EQ(radio.send("wn?\r"), "") << "back in data mode";
  radio.wake();
  EXPECT_EQ(radio.send("wn?\r"), "wn?\r05\r>");
  radio.send("wn07\r");
  // z> leaves too, but the 07 written before it is lost, as the next query shows.
  radio.send("z>\r");
  radio.wake();
  EXPECT_EQ(radio.send("wn?\r"), "wn?\r05\r>") << "z> did not store";
  radio.send("wn07\r");
  // A lone ESC byte, without CR, also leaves without storing.
  radio.send("\x1b");
  EXPECT_EQ(radio.send("wn?\r"), "") << "ESC leaves";

  radio.wake();
  radio.send("ph50\r");
  // m0 stays in configuration mode: the prompt follows OK. It restores the factory values listed
  // below, discarding the ph50 just written.
  EXPECT_EQ(radio.send("m0\r"), "m0\rOK\r>");
  EXPECT_EQ(radio.configValue("wn"), "00");
  EXPECT_EQ(radio.configValue("wb"), "00");
  EXPECT_EQ(radio.configValue("ph"), "90");  // 144
  EXPECT_EQ(radio.configValue("pn"), "3E");
}

TEST(SimRadio, RateChangesAtOnceAndFormatWhenLeaving) {
  Radio radio;
  radio.wake();
  // The new rate applies at once. Only the echo, sent before the change, reaches the 9600 port.
  EXPECT_EQ(radio.send("sd0B\r"), "sd0B\r") << "the reply goes out at 19200 and is lost";
  // A CR sent at 9600 no longer reaches a radio at 19200.
  EXPECT_EQ(radio.send("\r"), "");
  radio.at(Line(19200));
  EXPECT_EQ(radio.send("sd?\r"), "sd?\r0B\r>");

  // The format is verified at the old settings and used from leaving on.
  EXPECT_EQ(radio.send("qs04\r"), "qs04\r04\r>");
  EXPECT_EQ(radio.send("wb?\r"), "wb?\r00\r>");
  radio.send("m>\r");
  // After m>, the radio is only heard at 7 data bits and even parity, so the port follows.
  radio.at(Line(19200, 7, EVENPARITY, ONESTOPBIT));
  EXPECT_NE(radio.wake().find("Error"), std::string::npos);

  // m0 goes back to 9600 8-N-1, but only once configuration mode is left.
  radio.send("m0\r");
  EXPECT_EQ(radio.send("wb?\r"), "wb?\r00\r>");
  radio.send("m>\r");
  radio.at(Line(9600));
  EXPECT_NE(radio.wake().find("Error"), std::string::npos);
}

TEST(SimRadio, SlowRateDivisorsOfTheLargerModels) {
  struct Case {
    const char* options;
    const char* divisor;
  };
  // Each pair reaches the same 1200 rate. Models 3 and 4 take FF normally, but 11F and 17F
  // respectively when qp is listed unsupported.
  const Case cases[] = {{"model=3", "FF"},
                        {"model=3,unsupported=qp", "11F"},
                        {"model=4", "FF"},
                        {"model=4,unsupported=qp", "17F"}};
  for (const Case& c : cases) {
    Radio radio(c.options);
    radio.wake();
    radio.send(std::string("sd") + c.divisor + "\r");
    radio.at(Line(1200));
    // A bare prompt at 1200 shows the radio moved to that rate and is still in configuration mode.
    EXPECT_EQ(radio.send("\r"), "\r>") << c.options;
  }
}

TEST(SimRadio, ModemLinesFollowCablePowerAndLink) {
  Radio radio;
  // ModemLines reads in the order DSR, CTS, DCD, as the dsr=0,cts=0 case below shows.
  const ModemLines all{true, true, true};
  EXPECT_EQ(radio.link->lines(), all);
  radio.peer->withRadio([](SimRadio& r) { r.setLinked(false); });
  EXPECT_EQ(radio.link->lines(), (ModemLines{true, true, false}));
  radio.peer->withRadio([](SimRadio& r) { r.setPower(false); });
  // Without power, DSR and DCD drop but CTS stays. Pulling the cable drops all three.
  EXPECT_EQ(radio.link->lines(), (ModemLines{false, true, false}));
  EXPECT_EQ(radio.wake(), "") << "a radio without power hears nothing";
  radio.peer->withRadio([](SimRadio& r) {
    r.setPower(true);
    r.setCable(false);
  });
  EXPECT_EQ(radio.link->lines(), ModemLines{});
  EXPECT_EQ(radio.wake(), "");
  radio.peer->withRadio([](SimRadio& r) { r.setCable(true); });
  EXPECT_NE(radio.wake().find("Error"), std::string::npos);

  // A base whose DCD mode is "always asserted" shows DCD without a link.
  radio.send("wb1\r");
  EXPECT_TRUE(radio.link->lines().dcd);
  radio.send("ww01\r");
  EXPECT_FALSE(radio.link->lines().dcd);

  Radio noDsr("dsr=0,cts=0");
  EXPECT_EQ(noDsr.link->lines(), (ModemLines{false, false, true}));
}

TEST(SimRadio, StartsUnpluggedWithPowerZeroAndComesUpAfreshWhenPluggedIn) {
  // power=0 starts the radio unplugged: every modem line is low and nothing is heard.
  Radio radio("power=0");
  EXPECT_EQ(radio.link->lines(), ModemLines{});
  EXPECT_EQ(radio.wake(), "") << "an unplugged radio hears nothing";

  // SetSimRadioPower finds the radio by port name. It returns false when no radio sits behind that
  // port.
  ASSERT_TRUE(SetSimRadioPower("COM1", true));
  EXPECT_EQ(radio.link->lines(), (ModemLines{true, true, true}));
  ASSERT_NE(radio.wake().find("Error"), std::string::npos);
  EXPECT_EQ(radio.send("wn0A\r"), "wn0A\r0A\r>");

  ASSERT_TRUE(SetSimRadioPower("COM1", false));
  EXPECT_EQ(radio.link->lines(), ModemLines{}) << "DSR, CTS and DCD drop together";
  EXPECT_EQ(radio.send("wn?\r"), "");
  ASSERT_TRUE(SetSimRadioPower("COM1", true));
  // wn0A was never stored with m>, so after a power cycle the radio is back at 00.
  EXPECT_EQ(radio.configValue("wn"), "00") << "plugged in again it starts from its stored values";
  EXPECT_EQ(radio.send("wn?\r"), "") << "and in data mode";
  EXPECT_NE(radio.wake().find("Error"), std::string::npos);

  EXPECT_FALSE(SetSimRadioPower("COM9", true)) << "no radio behind that port";

  // Paced, the banner takes about 40 ms on the wire at 9600 bit/s: unplugged at once, none of
  // it arrives.
  const VirtualTime time;
  WaitClock::takePart();  // the clock stands still while this thread is busy
  Radio paced("", true);
  // Paced, the reply would come out a character time per byte. Cutting power within the same
  // virtual instant drops all of it, though 150 ms is far beyond the banner's roughly 40 ms.
  paced.link->write(":krx6310", nullptr);
  ASSERT_TRUE(SetSimRadioPower("COM1", false));
  WaitClock::sleepFor(std::chrono::milliseconds(150));
  EXPECT_EQ(paced.link->takeInput(), "");
}

TEST(SimRadio, CtsFollowsRtsAfterKb1OnABase) {
  struct Case {
    const char* options;
    bool switchToBase;
    bool ctsWithRtsOff;
  };
  // On a base, kb1 makes CTS follow RTS. A remote refuses kb1 and leaves CTS raised. ctsstuck
  // keeps CTS raised even on a base.
  const Case cases[] = {{"", true, false},  // the program's CTS check
                        {"", false, true},  // a remote refuses kb1
                        {"ctsstuck=1", true, true}};
  for (const Case& c : cases) {
    Radio radio(c.options);
    radio.wake();
    if (c.switchToBase) radio.send("wb1\r");
    radio.send("kb1\r");
    // RTS drops while DTR stays high. DTR must stay up, or the radio would see a reset edge.
    radio.link->driveControlLines(true, false);
    EXPECT_EQ(radio.link->lines().cts, c.ctsWithRtsOff) << c.options << c.switchToBase;
    radio.link->driveControlLines(true, true);
    EXPECT_TRUE(radio.link->lines().cts);
  }
}

TEST(SimRadio, OtherTestStreamsAreDrivenFromOutside) {
  Radio radio;
  radio.wake();
  // kd3 is echoed but gets no value line. The stream for it is produced only when the test calls
  // sendStream.
  EXPECT_EQ(radio.send("kd3\r"), "kd3\r");
  std::string command;
  radio.peer->withRadio([&](SimRadio& r) {
    command = r.testCommand();
    r.sendStream("0000");
  });
  EXPECT_EQ(command, "kd3");
  EXPECT_EQ(radio.link->takeInput(), "0000");
  // sendStream goes out at the radio's settings, so a port moved to 19200 receives none of it.
  radio.at(Line(19200));
  radio.peer->withRadio([](SimRadio& r) { r.sendStream("0000"); });
  EXPECT_EQ(radio.link->takeInput(), "") << "the port listens at another rate";
}

TEST(SimRadioOptions, KeysAndTheirChecks) {
  SimRadioOptions o;
  std::string error;
  ASSERT_TRUE(ParseSimRadioOptions(
      "model=4,unit=3,rate=19200,format=7e2,variant=ioradio,serial=00ab12,escape=unlimited,"
      "banner=0,unsupported=qp+WW,quality=40,drift=30,dsr=0,cts=0,linked=0,ctsstuck=1,power=0,"
      "paced=0,delay=5",
      o, error))
      << error;
  EXPECT_EQ(o.modelCode, 4);
  EXPECT_EQ(o.unitType, 3);
  EXPECT_EQ(o.rate, 19200u);
  // "7e2" parses to format code 4. Serials are upper-cased and unsupported names lower-cased into
  // a set.
  EXPECT_EQ(o.format, 4);
  EXPECT_EQ(o.variant, SimVariant::IORadio);
  EXPECT_EQ(o.serial, "00AB12");
  EXPECT_TRUE(o.escapeUnlimited);
  EXPECT_FALSE(o.banner);
  EXPECT_EQ(o.unsupported, (std::set<std::string>{"qp", "ww"}));
  EXPECT_EQ(o.linkQuality, 40);
  EXPECT_EQ(o.driftSeconds, 30);
  EXPECT_FALSE(o.dsr || o.cts || o.linked);
  EXPECT_TRUE(o.ctsStuck);
  EXPECT_FALSE(o.power);
  EXPECT_FALSE(o.paced);
  EXPECT_EQ(o.delayMs, 5);

  // Each parse starts from the defaults rather than the earlier result. Here only the variant's
  // 38400 differs, and parsing "" gives back every default.
  ASSERT_TRUE(ParseSimRadioOptions("variant=sem", o, error));
  EXPECT_EQ(o.rate, 38400u);
  ASSERT_TRUE(ParseSimRadioOptions("", o, error));
  EXPECT_EQ(o.rate, 9600u);
  EXPECT_EQ(o.modelCode, 1);
  EXPECT_TRUE(o.power);
  EXPECT_TRUE(o.paced);
  EXPECT_EQ(o.delayMs, 1);

  // Each entry fails on its own, whether by an unknown key, an unknown value or a number out of
  // range, and each leaves a message in error.
  for (const char* bad :
       {"model=7", "unit=2", "rate=12345", "format=8N2", "variant=x", "serial=12345",
        "escape=twice", "banner=2", "unsupported=q", "quality=101", "drift=-1", "power=2",
        "colour=red", "paced=2", "delay=1001", "delay=-1"}) {
    EXPECT_FALSE(ParseSimRadioOptions(bad, o, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // MakeSimRadio returns null for options the parser rejects.
  EXPECT_EQ(MakeSimRadio("model=9"), nullptr);
}

// The port's thread writes while a test thread pulls the radio's strings: one lock serialises
// them (run under ThreadSanitizer in the sanitizer build).
TEST(SimRadio, PortAndTestThreadsMayUseTheRadioAtOnce) {
  // The port thread sends while this thread changes the link and RTS; withRadio's lock serialises
  // both.
  Radio radio;
  radio.wake();
  std::thread port([&] {
    for (int i = 0; i < 200; ++i) radio.send("wb?\r");
  });
  for (int i = 0; i < 200; ++i) {
    radio.peer->withRadio([i](SimRadio& r) { r.setLinked(i % 2 == 0); });
    radio.link->driveControlLines(true, i % 2 == 0);
  }
  port.join();
  std::size_t chunks = 0;
  radio.peer->withRadio([&](SimRadio& r) { chunks = r.received().size(); });
  // 203 chunks is wake's three writes plus the 200 queries. Every chunk must be recorded despite
  // the interleaving.
  EXPECT_EQ(chunks, 203u);
}

namespace {

// A radio without a wire, woken, whose stream is pumped at chosen times.
struct StreamingRadio {
  // The radio is used without a link. Whatever it sends is appended to sent through the callback,
  // and nothing paces it.
  explicit StreamingRadio(const std::string& options) {
    SimRadioOptions o;
    std::string error;
    EXPECT_TRUE(ParseSimRadioOptions(options, o, error)) << error;
    // The callback holds this, so a StreamingRadio must stay where it was built.
    radio = std::make_unique<SimRadio>(
        o, [this](const std::string& bytes, const LineSettings&) { sent += bytes; });
    // A freshly built radio honours the escape text once. The commands sent later enter
    // configuration mode on that basis.
    radio->receive(":krx6310", Line(9600));
  }
  // Sends the commands, then returns what the radio streamed over the next `ms`.
  std::string streamAfter(std::initializer_list<const char*> commands, int ms = 1000) {
    for (const char* c : commands) radio->receive(std::string(c) + "\r", Line(9600));
    // Command replies are cleared here, so only what pump emits over the window is returned.
    sent.clear();
    // pump emits everything due up to the given time. The window ends `ms` after the current clock
    // reading.
    radio->pump(SimRadio::Clock::now() + std::chrono::milliseconds(ms));
    return sent;
  }
  std::unique_ptr<SimRadio> radio;
  std::string sent;
};

// CountOf counts the characters of text that occur anywhere in chars, e.g. 2 for "0347" with "37".
int CountOf(const std::string& text, const std::string& chars) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [&](char c) { return chars.find(c) != std::string::npos; }));
}

}  // namespace

TEST(SimRadio, StreamsOneStatusCharacterPerPacketByModelAndCommand) {
  struct Case {
    const char* name;
    const char* options;
    std::initializer_list<const char*> commands;
    const char* stream;  // over one second
  };
  const Case cases[] = {
      {"receive only", "", {"kd1"}, "00000000000000000000"},
      {"bi-directional on a 6310", "", {"kd6"}, "3737373737"},
      {"bi-directional on a 6350", "model=4", {"ky1", "kd2"}, "3737373737"},
      {"bi-directional on a 420", "model=5", {"ky1", "kd2"}, "3737373737"},
      {"kd2 without ky1", "model=4", {"kd2"}, ""},
      {"kd6 on a 6350", "model=4", {"kd6"}, ""},
      {"half the packets good", "quality=50", {"kd1"}, "10101010101010101010"},
      {"half the exchanges good", "quality=50", {"kd6"}, "0347034703"},
      {"no link", "linked=0", {"kd1"}, ""},
      {"stopped by kd0", "", {"kd1", "kd0"}, ""},
      {"stopped by ky0 and kd0", "model=4", {"ky1", "kd2", "ky0", "kd0"}, ""},
  };
  for (const Case& c : cases) {
    StreamingRadio r(c.options);
    EXPECT_EQ(r.streamAfter(c.commands), c.stream) << c.name;
  }
  StreamingRadio esc("");
  esc.streamAfter({"kd1"});
  // ESC ends configuration mode, and the stream stops with it.
  esc.radio->receive("\x1b", Line(9600));
  EXPECT_FALSE(esc.radio->streaming()) << "leaving configuration mode ends the stream";
}

TEST(SimRadio, LinkQualityChangesWhileTheStreamRunsAndDrifts) {
  StreamingRadio r("quality=90");
  // At quality 90, 18 of the 20 packets in the first second are good.
  EXPECT_EQ(CountOf(r.streamAfter({"kd1"}), "0"), 18);
  r.radio->setLinkQuality(25);
  r.sent.clear();
  // The first pump already reached about one second ahead, so this one adds about two seconds.
  // That is 40 packets, 10 of them good at quality 25.
  r.radio->pump(SimRadio::Clock::now() + std::chrono::milliseconds(3000));
  EXPECT_EQ(r.sent.size(), 40u);
  EXPECT_EQ(CountOf(r.sent, "0"), 10);

  SimRadioOptions o;
  std::string error;
  ASSERT_TRUE(ParseSimRadioOptions("quality=90,drift=20", o, error));
  SimRadio drifting(o, nullptr);
  const auto start = SimRadio::Clock::now();
  EXPECT_NEAR(drifting.linkQuality(start), 90, 1);
  // With drift=20, quality falls linearly from 90 to 10 over half the period and climbs back. So
  // at 5 s it is 50, and at 20 s it is 90 again.
  EXPECT_NEAR(drifting.linkQuality(start + std::chrono::seconds(5)), 50, 1);
  EXPECT_NEAR(drifting.linkQuality(start + std::chrono::seconds(10)), 10, 1);
  EXPECT_NEAR(drifting.linkQuality(start + std::chrono::seconds(20)), 90, 1);
}

TEST(SimRadio, StreamReachesThePortByItselfAtAboutItsPacketRate) {
  const VirtualTime time;
  WaitClock::takePart();  // the clock stands still while this thread is busy
  Radio radio("quality=50");
  radio.wake();
  EXPECT_EQ(radio.send("kd1\r"), "kd1\r");
  std::string got;
  const auto start = WaitClock::now();
  // The port is polled every 20 ms of virtual time. Nothing calls pump: the paced radio delivers
  // the stream by itself.
  while (got.size() < 10 && MillisecondsSince(start) < 3000) {
    WaitClock::sleepFor(std::chrono::milliseconds(20));
    got += radio.link->takeInput();
  }
  ASSERT_GE(got.size(), 10u) << got;
  EXPECT_EQ(got.substr(0, 10), "1010101010");
  // Ten packets at one every 50 ms take at least 500 ms. The upper bound allows little slack
  // because virtual time does not run ahead.
  EXPECT_GE(MillisecondsSince(start), 500) << "a packet every 50 ms";
  EXPECT_LT(MillisecondsSince(start), 560);
  radio.send("kd0\r");
  // Anything already in flight when kd0 arrived is drained first, so the next check sees only what
  // comes after.
  radio.link->takeInput();
  WaitClock::sleepFor(std::chrono::milliseconds(150));
  EXPECT_EQ(radio.link->takeInput(), "") << "kd0 ended the stream";
}

TEST(SimRadio, AfterZTheLinkedPartnerSendsThePayloadBack) {
  Radio radio("escape=unlimited");
  radio.wake();
  // The one-digit argument comes back padded to two hex digits.
  EXPECT_EQ(radio.send("zc2\r"), "zc2\r02\r>");
  EXPECT_EQ(radio.send("z>\r"), "z>\rOK\r");
  EXPECT_EQ(radio.send("This is a test."), "This is a test.\r\n");
  radio.peer->withRadio([](SimRadio& r) { r.setLinked(false); });
  // Unlinked, payload reaches no partner and nothing comes back.
  EXPECT_EQ(radio.send("Nobody hears this."), "");
  radio.peer->withRadio([](SimRadio& r) { r.setLinked(true); });
  EXPECT_EQ(radio.send(":krx6310"), "KRX6310 2.4GHz FHSS Radio Modem  V2.14\r\n>")
      << "the escape text is not payload";
  EXPECT_EQ(radio.send("\r"), "\r>");
  radio.send("m>\r");
  // m> also leaves to data mode, but payload is sent back only after z>.
  EXPECT_EQ(radio.send("after m>"), "") << "only z> passes payload to the partner";
}

TEST(SimRadio, BiDirectionalStreamFollowsTheDxCurve) {
  // dxgood=10-30 sets the dx range where every exchange is good. dx0a (10) and dx1e (30) are
  // inside it; dx08 and dx20 (32) fall outside, so every exchange there is bad.
  StreamingRadio r("dxgood=10-30");
  const std::string poor = r.streamAfter({"dx08", "kd6"});
  EXPECT_EQ(poor.size(), 10u);
  EXPECT_EQ(CountOf(poor, "37"), 0);
  EXPECT_EQ(CountOf(r.streamAfter({"dx0a", "kd6"}), "37"), 10);
  EXPECT_EQ(CountOf(r.streamAfter({"dx1e", "kd6"}), "37"), 10);
  EXPECT_EQ(CountOf(r.streamAfter({"dx20", "kd6"}), "37"), 0);
}

TEST(SimRadio, RssiRepliesAndRecordsFollowTheHopCycle) {
  StreamingRadio r("channels=10");
  // Level index matches channel, so channel c reads 0x40 plus c.
  r.radio->setRssiLevels({0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49});
  const std::vector<int> pattern = r.radio->hopPattern();
  ASSERT_EQ(pattern.size(), 10u);
  EXPECT_EQ(std::set<int>(pattern.begin(), pattern.end()).size(), 10u) << "every channel once";

  EXPECT_EQ(r.streamAfter({"kd4"}, 100), "") << "the pattern comes after half a second";
  std::string expected;
  // Channels are 0 to 9, so "0" plus the digit makes two characters, each followed by two spaces.
  for (int c : pattern) expected += "0" + std::to_string(c) + "  ";
  EXPECT_EQ(r.streamAfter({}, 600), expected + "\r\n>");
  r.sent.clear();
  r.radio->receive("kd5\r", Line(9600));
  EXPECT_EQ(r.sent, "kd5\r\n09  00\r>");

  r.sent.clear();
  r.radio->receive("kd8\r", Line(9600));
  EXPECT_EQ(r.sent, "kd8\r\n00  88>\n");
  // 11 hops per cycle at 20 ms: channel 0 closes each cycle.
  const std::string records = r.streamAfter({}, 440);
  ASSERT_EQ(records.size(), 22u * 4);
  for (int hop = 0; hop < 22; ++hop) {
    // Hops 10 and 21 are the eleventh of their cycle, channel 0. Their records read "4000".
    const int channel = hop % 11 < 10 ? pattern[hop % 11] : 0;
    char want[8];
    std::snprintf(want, sizeof want, "%02X%02X", 0x40 + channel, channel);
    EXPECT_EQ(records.substr(hop * 4, 4), want) << hop;
  }
}

// Paced, the reply comes over the line: nothing while the query is still on its way in and
// the radio thinks, then one character time per byte.
TEST(SimRadio, PacedRepliesTakeTheirTimeOnTheLine) {
  struct Case {
    uint32_t rate;
    const char* options;
  };
  const VirtualTime time;
  WaitClock::takePart();  // the clock stands still while this thread is busy
  for (const Case& c : {Case{9600, "delay=20"}, Case{1200, "rate=1200,delay=0"}}) {
    SCOPED_TRACE(c.options);
    Radio radio(std::string(c.options) + ",escape=unlimited", true);
    radio.at(Line(c.rate));
    radio.link->write(":krx6310", nullptr);
    ASSERT_TRUE(radio.peer);
    std::string woken;  // the banner and the prompt, a character time each
    // The prompt is polled for in 10 ms steps for up to 2 s of virtual time.
    for (int i = 0; i < 200 && !woken.ends_with(">"); ++i) {
      WaitClock::sleepFor(std::chrono::milliseconds(10));
      woken += radio.link->takeInput();
    }
    ASSERT_TRUE(woken.ends_with(">")) << woken;
    const std::string query = "wb?\r", reply = "wb?\r00\r>";
    // One character is 10 bits. At 9600 that is about 1.04 ms, so 12 characters plus the 20 ms
    // delay come to about 32.5 ms. At 1200 it is about 8.33 ms, so about 100 ms.
    const double character = 10.0 * 1000 / c.rate;
    const double earliest =
        character * static_cast<double>(query.size() + reply.size()) + (c.rate == 9600 ? 20 : 0);
    const auto start = WaitClock::now();
    radio.link->write(query, nullptr);
    // Paced, nothing can arrive until the query has crossed the line and the delay has passed.
    EXPECT_EQ(radio.link->takeInput(), "") << "not at once";
    std::string got;
    while (got.size() < reply.size() && MillisecondsSince(start) < 2000) {
      WaitClock::sleepFor(std::chrono::milliseconds(1));
      got += radio.link->takeInput();
    }
    const double ms = MillisecondsSince(start);
    EXPECT_EQ(got, reply);
    EXPECT_GE(ms, earliest);
    EXPECT_LT(ms, earliest + 2) << "as soon as its last character is in";
  }
}
