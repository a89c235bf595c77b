#pragma once
// The apply pass bound to the open port: every exchange with 3 tries, raw writes, pauses and
// the port's rate.
#include "ApplyPass.h"

ApplyLink PortApplyLink();
