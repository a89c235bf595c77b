#pragma once
// The apply pass bound to an open port: every exchange with 3 tries, raw writes, pauses and the
// port's rate. The port must outlive the link.
#include "ApplyPass.h"

class CommPort;

ApplyLink PortApplyLink(CommPort& port);
ApplyLink PortApplyLink();  // the current port

// One apply pass over `config` on the port, holding the port for its whole length; a port busy
// with another exchange is not touched and the pass counts as failed.
ApplyResult ApplyOnPort(CommPort& port, RadioConfig& config);
