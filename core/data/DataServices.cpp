/*
 * Keeps one pointer, which it neither owns nor checks for null.
 */
#include "core/data/DataServices.h"

namespace {
CDataServices* g_pServices = nullptr;
}

CDataServices* GetDataServices() {
    return g_pServices;
}
void SetDataServices(CDataServices* pServices) {
    g_pServices = pServices;
}
