#pragma once

#include "data/DataStore.h"

namespace qb {

// The rule of the mail table: a message posted without a state is an outgoing one.
void addMailRules(DataStore &store);

} // namespace qb
