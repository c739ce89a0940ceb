/*
 * Defines the run-time class data that DECLARE_DYNAMIC declares in the header.
 */
#include "articles/window/TableRequest.h"

IMPLEMENT_DYNAMIC(CTableRequest, CObject)
