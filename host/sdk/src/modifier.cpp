/*
 * Copying a mod context deep-copies its local data through Clone, and each context deletes the
 * local data it owns.
 */
#include "qvsdk/modifier.h"

ModContext::ModContext(const ModContext& o) : tm(o.tm), box(o.box), localData(o.localData ? o.localData->Clone() : nullptr) {}

ModContext& ModContext::operator=(const ModContext& o) {
    if (this == &o) return *this;
    tm = o.tm;
    box = o.box;
    delete localData;
    localData = o.localData ? o.localData->Clone() : nullptr;
    return *this;
}

ModContext::~ModContext() { delete localData; }
