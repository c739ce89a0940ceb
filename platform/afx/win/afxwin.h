#pragma once
// The windowing half of the MFC-shaped classes in one include.
#include "platform/afx/afx.h"
#include "platform/afx/win/afx_cmdtarget.h"
#include "platform/afx/win/afx_combobox.h"
#include "platform/afx/win/afx_controls.h"
#include "platform/afx/win/afx_dialog.h"
#include "platform/afx/win/afx_frame.h"
#include "platform/afx/win/afx_gdi.h"
#include "platform/afx/win/afx_menu.h"
#include "platform/afx/win/afx_msgmap.h"
#include "platform/afx/win/afx_print.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/afx_wnd.h"
