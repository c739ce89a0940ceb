#pragma once
// The non-windowing half of the MFC-shaped classes in one include.
#include "platform/base/windef.h"

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_debug.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/afx_geometry.h"
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_string.h"
#include "platform/afx/afx_time.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/stdio_file.h"
