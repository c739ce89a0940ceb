#pragma once
// The program-wide services of the application object: folders, the profile,
// the palettes, the screen size and its resource library, the data-file
// locator with its disc prompts, the swap-file clean-up, the family menu start
// and the sound forwarding. COVApp (the framework's application object)
// derives from this class as well as from CWinApp.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/app/AppUserInterface.h"
#include "core/app/CopyWriter.h"
#include "core/app/DataFileKind.h"
#include "core/app/WavePlayer.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/afx/afx.h"

namespace pl {
class PathWatch;
}

// One palette entry as the palettes are built (red, green, blue, flags).
struct OVPaletteEntry {
    BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

class COVAppServices : public IDataFileLocator {
public:
    // Builds the CD-ROM drive list and clears every member; ui is not owned
    // and may be replaced later (SetUserInterface). The object is the
    // program's data-file locator (core/services) while it lives.
    explicit COVAppServices(IAppUserInterface* ui = nullptr);
    ~COVAppServices() override;
    COVAppServices(const COVAppServices&) = delete;
    COVAppServices& operator=(const COVAppServices&) = delete;

    void SetUserInterface(IAppUserInterface* ui) { m_pUI = ui; }
    IAppUserInterface* GetUserInterface() const { return m_pUI; }

    // Folders and platform.
    CString GetProgramFolder() const;
    CString GetDownloadFolder() const;
    BOOL SetDownloadFolder(LPCTSTR pszFolder);
    static BOOL IsWin32s();

    // Profile: the INI file beside the program (ov01k7ms.ini).
    void SetProfilePath();
    // Puts the earlier profile name back (shutdown).
    void RestoreProfilePath();
    CString GetProfilePath() const { return m_strProfilePath; }
    CString* GetProfileString(CString* pOut, LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszDefault,
                              int nUnused = 0) const;
    BOOL WriteProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue);
    // "CLEAN UP"/"NormalExit" = "Y", only when this run set the profile file:
    // a refused second start writes nothing anywhere.
    BOOL WriteNormalExit();

    // Palettes from RCDATA 131, 130 and 135 of the program's own resources.
    BOOL LoadPalette();
    const std::vector<OVPaletteEntry>& GetPaletteEntries() const { return m_appPalette; }
    const std::vector<OVPaletteEntry>& GetFullPaletteEntries() const { return m_fullPalette; }
    const std::vector<OVPaletteEntry>& GetAtlasPaletteEntries() const { return m_atlasPalette; }
    // The logical palettes made from them (null until LoadPalette succeeds).
    HPALETTE GetPaletteHandle() const { return m_hPalette[0]; }
    HPALETTE GetFullPaletteHandle() const { return m_hPalette[1]; }
    HPALETTE GetAtlasPaletteHandle() const { return m_hPalette[2]; }
    // One palette resource parsed; false when it is malformed. With
    // bSystemEntries, entry 0 and negative reds take their colour from
    // pSystem (256 entries; the static colours when null).
    static bool ParsePaletteResource(const BYTE* pData, DWORD nSize, bool bSystemEntries,
                                     std::vector<OVPaletteEntry>* pOut,
                                     const OVPaletteEntry* pSystem = nullptr);

    // Screen size and its class: 0 up to 640 pixels wide, 1 up to 1023, 2 from 1024.
    void SetScreenSize(int cx, int cy);
    static int ScreenSizeClassFor(int cx);
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }
    int GetScreenSizeClass() const { return m_nScreenSizeClass; }

    // The screen-size resource library.
    static LPCTSTR ResolutionLibraryName(int nSizeClass);
    BOOL LoadResolutionLibrary();
    HMODULE GetResolutionLibrary() const { return m_hResourceLibrary; }
    void FreeResolutionLibrary();
    // Copies the library from the disc to a temporary name beside the
    // destination, checks its size against the source and renames it into
    // place; on any failure the destination is as it was.
    BOOL CopyResourceLibrary(LPCTSTR pszSource, LPCTSTR pszDest);
    // Where the copy writes (not owned; null: the file itself).
    void SetCopyWriter(ICopyWriter* pWriter) { m_pCopyWriter = pWriter; }

    // Data-file locator.
    BOOL LocateDataFile(CString& strPath, int nKind, int nDisc, BOOL bPrompt);
    BOOL LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) override;
    BOOL LocateDataDirectory();
    CString GetDiscDataFolder(int nDisc);
    CString GetDiscLabel(int nDisc) const;
    CString GetDataDir(int nDisc) const;
    CString GetWizardsDir() const;
    CString GetMillenniumDir() const;
    // The fixed location of disc 1 ("e:\" or a network folder), empty to scan
    // the CD-ROM drives. "File Locations"/"CD1" holds it; the drive an older
    // Options dialog wrote to "Orvalen 2001"/"CD1" ("E:") is read when that is empty.
    CString GetDiscLocation() const;
    // Writes the one key in the locator's form; empty deletes both keys.
    BOOL SetDiscLocation(LPCTSTR pszLocation);
    void BuildDriveList();
    const CStringArray& GetDriveList() const { return m_drives; }
    int GetCachedDrive(int nDisc) const;
    CString GetEditionName() const { return m_strEditionName; }

    // The folder ("TFL") under which the search engine keeps its swap files,
    // without its closing backslash.
    CString GetSwapFolder();

    // Family menu program.
    void SetSuiteMenuCommandLine(LPCTSTR psz) { m_strSuiteMenu = psz; }
    void LaunchSuiteMenu();

    // Sounds through the wave player (not owned here).
    void SetWavePlayer(IWavePlayer* p) { m_pWavePlayer = p; }
    BOOL PlaySound(UINT nSoundID, BOOL bLoop);
    BOOL StopSound(UINT nSoundID);

    // Second-start refusal: called when another copy runs; from then on the
    // shutdown writes nothing.
    void RefuseStart() { m_bStartRefused = TRUE; }
    BOOL IsStartRefused() const { return m_bStartRefused; }

    // Help-enabled flag.
    BOOL IsHelpEnabled() const { return m_bHelpEnabled; }
    void EnableHelp() { m_bHelpEnabled = TRUE; }
    void DisableHelp() { m_bHelpEnabled = FALSE; }

protected:
    // What the locator reads of the profile, kept while the file is unchanged:
    // every article open asks the locator.
    struct LocatorSettings {
        BOOL bRead = FALSE;
        unsigned long long nGeneration = 0;
        CString strProfilePath;
        CString strLabel, strDataDir, strWizardsDir, strMillenniumDir, strLocation;
    };
    // Disc 1's settings (GetDiscLabel refuses any other disc).
    const LocatorSettings& CurrentLocatorSettings(int nDisc) const;

    // A folder found without a word to the reader, kept while nothing it rests
    // on can have changed: the settings file, the drive table and the folder or
    // image behind the disc's drive, all under one watch. The disc check made
    // before every article then costs no look at the file system.
    struct LocatorAnswer {
        int nKind = 0, nDisc = 0;
        CString strPath, strDataFolder, strProfilePath;
        std::shared_ptr<const void> drives;
        std::shared_ptr<pl::PathWatch> watch;
        uint64_t stamp = 0;
    };
    const LocatorAnswer* StandingAnswer(int nKind, int nDisc) const;
    void KeepAnswer(int nKind, int nDisc, const CString& strPath, const CString& strDataFolder,
                    const CString& strRoot, unsigned long long nGeneration);

    // The application object points the framework's profile name at the file.
    virtual void ApplyProfilePath(const CString& strPath) { (void)strPath; }
    bool LabelMatches(const CString& strRoot, const CString& strLabel) const;

    IAppUserInterface* m_pUI = nullptr;
    CString m_strSuiteMenu;
    IWavePlayer* m_pWavePlayer = nullptr;
    ICopyWriter* m_pCopyWriter = nullptr;
    std::vector<OVPaletteEntry> m_appPalette;
    std::vector<OVPaletteEntry> m_fullPalette;
    std::vector<OVPaletteEntry> m_atlasPalette;
    HPALETTE m_hPalette[3] = {nullptr, nullptr, nullptr};
    CString m_strProfilePath;
    CString m_strSavedProfilePath;
    BOOL m_bProfileSet = FALSE;
    BOOL m_bStartRefused = FALSE;
    BOOL m_bHelpEnabled = TRUE;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nScreenSizeClass = 0;
    HMODULE m_hResourceLibrary = nullptr;
    CStringArray m_drives;
    std::map<WORD, int> m_discCache;
    CString m_strEditionName;
    mutable LocatorSettings m_locatorSettings;
    std::vector<LocatorAnswer> m_answers;
    IDataFileLocator* m_pPreviousLocator = nullptr;
};
