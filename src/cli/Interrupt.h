// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ctrl+C: the flag every radio's work looks at before its next exchange. A second Ctrl+C (or
// SIGTERM) ends the tool at once, for a run stuck in an exchange.
void InstallInterruptHandler();
bool Interrupted();
