// SPDX-License-Identifier: Apache-2.0
#include "RadioSearch.h"

#include "CommPort.h"
#include "PortsAtOnce.h"

namespace {
// Chooses the every-port-at-once scan or the port-after-port rate scan from `in.allAtOnce`; both
// get the same port list, word length and discovery inputs.
ScanEnd scanPass(CommPort& port, const QString& ports, int dataBits, const SearchInputs& in,
                 const DiscoveryLink& link, FoundRadio& found) {
  if (in.allAtOnce) return ScanPortsAtOnce(port, ports, dataBits, in.discovery, link, found);
  return ScanBaudRates(port, ports, dataBits, in.discovery, link, found);
}
}  // namespace

SearchEnd SearchPorts(CommPort& port, SearchInputs& in, const DiscoveryLink& link,
                      const SearchLink& search, FoundRadio& found) {
  // Each stage is announced through `search.starting` before it runs, and a false answer ends the
  // search there as Stopped, so the caller can still adjust `in` between stages.
  if (!search.starting(SearchStage::PortList, {})) return SearchEnd::Stopped;
  QString ports = BuildPortList(port, in.first, in.discovery, link);
  // A thread that could not start is checked before the list is logged or judged empty.
  if (port.threadFailed()) return SearchEnd::ThreadFailed;
  LogPortList(ports, link);
  search.listed();
  if (ports.isEmpty()) return SearchEnd::NoPortOpens;

  if (!search.starting(SearchStage::ModemLines, ports)) return SearchEnd::Stopped;
  ports = CheckModemLines(port, ports, in.discovery, link);
  LogPortList(ports, link);
  search.listed();
  if (ports.isEmpty()) return SearchEnd::NoPortHasLines;

  // A radio at 7 data bits is found only in the pass at the other word length.
  for (SearchStage stage : {SearchStage::Rates, SearchStage::OtherWordLength}) {
    if (!search.starting(stage, ports)) return SearchEnd::Stopped;
    // The first pass uses `in.dataBits`; the second uses 7 when that is 8, and 8 otherwise (8 then
    // 7, or 7 then 8).
    const int bits = stage == SearchStage::Rates ? in.dataBits : in.dataBits == 8 ? 7 : 8;
    // Found ends the search at once; NotFound goes on to the next stage, and after both stages the
    // result is NotFound.
    switch (scanPass(port, ports, bits, in, link, found)) {
      case ScanEnd::Found: return SearchEnd::Found;
      case ScanEnd::NotFound: break;
      case ScanEnd::Cancelled: return SearchEnd::Cancelled;
      case ScanEnd::ThreadFailed: return SearchEnd::ThreadFailed;
    }
  }
  return SearchEnd::NotFound;
}
