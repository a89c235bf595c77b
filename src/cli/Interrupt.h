#pragma once
// Ctrl+C: the flag every radio's work looks at before its next exchange.
void InstallInterruptHandler();
bool Interrupted();
