// Upgrade of a block saved under an older version of a class's table.
#pragma once

#include "frame/param_table.h"

namespace frame {

// Registers, during Load, the post-load step that replaces the block at
// reference `which` of maker by one of the table's layout (ParamBlockPLCB:
// values carry over by id, the k-th entry of an id from the k-th saved one).
// Entries that the saved block did not have take the table's defaults
// rather than zero.
void register_block_upgrade(ILoad* iload, const Params& params, ReferenceMaker* maker, int which = 0);

}  // namespace frame
