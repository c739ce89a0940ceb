#pragma once
// Printing the Win32 way: printer DCs with their device capabilities,
// documents and pages, printer settings (DEVMODE, DEVNAMES) and the print
// and print-setup dialogs (PrintDlg), which the layer draws. Names and
// numeric values are the Win32 ones.
#include "platform/gdi/wingdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/commdlg.h"
#include "platform/user/winuser.h"

// ---- Device capabilities of printers ----
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define DT_RASPRINTER 2

// ---- Documents ----
#ifndef ERROR_WRITE_FAULT
#define ERROR_WRITE_FAULT 29L
#endif
#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801L
#endif
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

typedef BOOL(CALLBACK* ABORTPROC)(HDC hdc, int iError);

typedef struct _DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file to print into instead of the printer, when not NULL
    LPCSTR lpszDatatype;
    DWORD fwType;
} DOCINFOA, DOCINFO, *LPDOCINFOA, *LPDOCINFO;

// StartDoc answers the job's number (> 0) or SP_ERROR; the others > 0 or
// SP_ERROR. A document ended with EndDoc goes to its printer (or file);
// AbortDoc, or deleting the DC with the document open, drops it.
int StartDoc(HDC hdc, const DOCINFO* lpdi);
#define StartDocA StartDoc
int EndDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int AbortDoc(HDC hdc);
// The procedure is called at each EndPage; FALSE from it cancels the job.
int SetAbortProc(HDC hdc, ABORTPROC proc);

// ---- Printer settings ----
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _devicemodeA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
} DEVMODEA, DEVMODE, *PDEVMODE, *LPDEVMODE;

#define DM_SPECVERSION 0x0401
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_SCALE 0x00000010
#define DM_COPIES 0x00000100
#define DM_DEFAULTSOURCE 0x00000200
#define DM_PRINTQUALITY 0x00000400
#define DM_COLOR 0x00000800
#define DM_DUPLEX 0x00001000
#define DM_YRESOLUTION 0x00002000
#define DM_COLLATE 0x00008000
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

typedef struct tagDEVNAMES {
    WORD wDriverOffset; // offsets in characters from the start of the block
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// A DC for the printer named lpszDevice (as the print dialog lists it), set
// up by lpInitData when given; NULL for an unknown printer.
HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const DEVMODE* lpInitData);
#define CreateDCA CreateDC

// ---- The print dialog ----
typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPDA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // DEVMODE, movable; made when NULL, kept up to date
    HGLOBAL hDevNames; // DEVNAMES and its strings, the same way
    HDC hDC;           // with PD_RETURNDC: a DC of the chosen printer, the caller's to delete
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook; // not called: the layer's dialogs take no hooks
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLGA, PRINTDLG, *LPPRINTDLGA, *LPPRINTDLG;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

#ifndef CDERR_MEMALLOCFAILURE
#define CDERR_MEMALLOCFAILURE 0x0009
#endif
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DNDMMISMATCH 0x1009

// TRUE when the user chose OK (the structure then holds the choice); FALSE
// for Cancel (CommDlgExtendedError 0) or a failure (its code).
BOOL PrintDlg(LPPRINTDLG lppd);
#define PrintDlgA PrintDlg

// The classic control identifiers of the dialogs.
#define PD_IDC_PRINTER 1139   // printer list
#define PD_IDC_WHERE 1090     // where the chosen printer is
#define PD_IDC_ALL 1056       // print range: all
#define PD_IDC_SELECTION 1057 // print range: selection
#define PD_IDC_PAGES 1058     // print range: pages
#define PD_IDC_FROM 1152
#define PD_IDC_TO 1153
#define PD_IDC_COPIES 1154
#define PD_IDC_FILE 1155     // file name for the file printer
#define PD_IDC_SETUP 1024    // "Setup..." opens the setup dialog
#define PD_IDC_PORTRAIT 1056 // setup: orientation
#define PD_IDC_LANDSCAPE 1057
#define PD_IDC_PAPER 1137 // setup: paper size list
