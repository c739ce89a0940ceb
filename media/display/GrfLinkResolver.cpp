#include "media/display/GrfLinkResolver.h"

#include "media/grf/GrfDocument.h"

long CGrfLinkResolver::ReadLinkedMediaRin(CReference& ref) {
    try {
        CGrfDocument doc;
        return doc.Open(&ref, FALSE) ? doc.GetLinkedMediaRin() : 0;
    } catch (CException* e) {
        // No disc: the item stands for itself.
        e->Delete();
        return 0;
    }
}
