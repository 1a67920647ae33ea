// Mirror copies: a new object, or a whole new group, made as the mirror image
// of an existing one and placed so that it touches it. The reflection plane
// is a face of the source's box (left: its minimum, right: its maximum) on
// every enabled axis; other axes are copied unchanged.
#pragma once

#include "gelvo/messages.h"
#include "gelvo/scene.h"

namespace gelvo {

enum class MirrorSide { Left, Right };

// The axes the interface's axis lock enables.
struct MirrorAxes {
    bool x = true, y = true, z = false;
};

// Appends a mirrored copy of `source` (a free object, named and numbered as a
// new one) and sets SceneModified. On running out of memory it shows the
// message, leaves the scene as it was and returns nullptr.
SceneObject *mirror_object(Scene &scene, const SceneObject &source, MirrorSide side,
                           MirrorAxes axes, Reporter &reporter);

// Makes a new group holding mirrored copies of the members of `source`,
// reflected about the group's box (which is recomputed first). An empty group
// is refused with a message. When memory runs out part way, the new group
// keeps the copies made so far. Returns the new group or nullptr.
Group *mirror_group(Scene &scene, Group &source, MirrorSide side, MirrorAxes axes,
                    Reporter &reporter);

} // namespace gelvo
