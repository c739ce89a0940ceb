#pragma once
// Fonts and text: creating fonts from LOGFONT, metrics, measuring and drawing
// Windows-1252 text. Names and numeric values are the Win32 ones.
#include "platform/gdi/wingdi.h"

// ---- LOGFONT fields ----
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_TT_ALWAYS (2 << 4)
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

// ---- Text alignment ----
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_TA_ERROR 0xFFFFFFFF

// ---- ExtTextOut ----
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- DrawText ----
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

HFONT CreateFontIndirect(const LOGFONT* lf);
#define CreateFontIndirectA CreateFontIndirect
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
#define CreateFontA CreateFont
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm);
#define GetTextMetricsA GetTextMetrics
int GetTextFace(HDC hdc, int count, LPSTR face);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR str, int count, LPSIZE size);
#define GetTextExtentPoint32A GetTextExtentPoint32
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR str, int count, int maxExtent, LPINT fit, LPINT dx,
                          LPSIZE size);
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR str, int count);
#define TextOutA TextOut
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR str, UINT count,
                const INT* dx);
#define ExtTextOutA ExtTextOut
int DrawText(HDC hdc, LPCSTR str, int count, LPRECT rc, UINT format);
#define DrawTextA DrawText
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);

namespace pl {
// The LOGFONT height for a size in tenths of a point at 96 dpi, as the
// framework's point-size fonts compute it: -(points10 * 96 / 720), rounded.
LONG PointSizeToHeight(int points10, int dpi = 96);
// A font of points10 tenths of a point in the named face (regular weight).
HFONT CreatePointFont(int points10, LPCSTR faceName, int dpi = 96);
// Makes the faces of a font file (a host path) available by their family
// names, e.g. a face shipped in the program's data folder. Fonts realised
// before are matched again on next use.
bool AddFontFile(const char* hostPath);
} // namespace pl
