/*
 * A non-root parent supplies its node transform; otherwise the default matrix is returned.
 */
#include "qvsdk/node.h"

Matrix3 INode::GetParentTM(TimeValue t) {
    INode* p = GetParentNode();
    return p && !p->IsRootNode() ? p->GetNodeTM(t) : Matrix3();
}
