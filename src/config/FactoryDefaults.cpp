// SPDX-License-Identifier: Apache-2.0
#include "FactoryDefaults.h"

#include "ParameterTable.h"

void LoadFactoryDefaults(RadioConfig& c) {
  c.DefaultsPending = true;
  // Each parameter's factory value may depend on the config's model and family.
  for (const Parameter& p : Parameters()) (c.*p.setting).edited = p.factory(c);
}
