#pragma once
// Resolves a media reference whose linked item is not known yet by reading
// its graphic record.
#include "core/data/MediaDisplayRef.h"

class CGrfLinkResolver : public IMediaLinkResolver {
public:
    long ReadLinkedMediaRin(CReference& ref) override;
};
