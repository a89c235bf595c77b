// SPDX-License-Identifier: Apache-2.0
#pragma once
// qlwizard-cli: the window's engine without windows. Parses the arguments, checks every input,
// then finds, reads, compares and writes the radios; returns the exit code.
#include <QStringList>

int RunCli(const QStringList& arguments);
