/*
 * Stores and loads the fuzz classes' fields, which must keep one order in both directions.
 */
#include "platform/afx/fuzz/archive_classes.h"

std::set<CObject*>& LiveFuzzObjects() {
    static std::set<CObject*> live;
    return live;
}

IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 1)

void CFuzzNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << name << value << link;
    } else {
        ar >> name >> value >> link;
    }
    // Tested after value is loaded, so both directions agree on whether words follow.
    if (value & 1)
        words.Serialize(ar);
}

IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2)

void CFuzzLeaf::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << d;
    else
        ar >> d;
    map.Serialize(ar);
}
