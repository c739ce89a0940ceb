/*
 * Carries a clip's commands to the media control interface: each method fills the parameter block
 * for its command, sends it and hands back the error number, 0 meaning done. The object holds no
 * state, so one instance serves callers for any number of devices, told apart by the identifier
 * that Open returns.
 */
#include "simulation/velzim/audio/ZimMciPort.h"

#include "platform/mm/mci.h"

namespace {

// The clips' commands as the layer's media control interface takes them.
class LayerMciPort : public IZimMciPort {
public:
    DWORD Open(LPCSTR pszFile, LPCSTR pszAlias, HWND hNotify, UINT* pDeviceId) override {
        MCI_OPEN_PARMS open{};
        open.dwCallback = reinterpret_cast<DWORD_PTR>(hNotify);
        open.lpstrElementName = pszFile;
        open.lpstrAlias = pszAlias;
        // No device exists yet, hence identifier 0. Without a type flag, the interface picks the
        // device from the file itself.
        const MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS,
                                            reinterpret_cast<DWORD_PTR>(&open));
        if (err == 0)
            *pDeviceId = open.wDeviceID;
        return err;
    }
    DWORD SetTimeFormatMs(UINT nDevice) override {
        MCI_SET_PARMS set{};
        set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
        return mciSendCommand(nDevice, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                              reinterpret_cast<DWORD_PTR>(&set));
    }
    DWORD Play(UINT nDevice, BOOL bRange, DWORD dwFrom, DWORD dwTo, HWND hNotify,
               BOOL bWait) override {
        MCI_PLAY_PARMS play{};
        play.dwCallback = reinterpret_cast<DWORD_PTR>(hNotify);
        play.dwFrom = dwFrom;
        play.dwTo = dwTo;
        // The from and to fields count only when their flags are set, so a resume can pass zeros
        // without jumping to the start.
        DWORD flags = bRange ? MCI_FROM | MCI_TO : 0;
        if (hNotify)
            flags |= MCI_NOTIFY;
        if (bWait)
            flags |= MCI_WAIT;
        return mciSendCommand(nDevice, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&play));
    }
    DWORD Stop(UINT nDevice) override { return Simple(nDevice, MCI_STOP); }
    DWORD Pause(UINT nDevice) override { return Simple(nDevice, MCI_PAUSE); }
    DWORD Close(UINT nDevice) override { return Simple(nDevice, MCI_CLOSE); }
    DWORD Status(UINT nDevice, DWORD nItem, DWORD* pValue) override {
        MCI_STATUS_PARMS status{};
        // Any item other than the mode is answered as the position.
        status.dwItem = nItem == ZIM_STATUS_MODE ? MCI_STATUS_MODE : MCI_STATUS_POSITION;
        const MCIERROR err = mciSendCommand(nDevice, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                            reinterpret_cast<DWORD_PTR>(&status));
        // On failure *pValue stays as the caller set it.
        if (err == 0)
            *pValue = static_cast<DWORD>(status.dwReturn);
        return err;
    }
    void ErrorText(DWORD dwError, CString* pText) override {
        char text[256] = {};
        mciGetErrorString(dwError, text, sizeof text);
        *pText = text;
    }

private:
    // Waiting means the command has finished when the call returns, so a caller can send the next
    // one straight away.
    static DWORD Simple(UINT nDevice, UINT nCommand) {
        MCI_GENERIC_PARMS generic{};
        return mciSendCommand(nDevice, nCommand, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    }
};

} // namespace

IZimMciPort* ZimDefaultMciPort() {
    // Built at the first call and kept until the program ends; callers share it and must not
    // delete it.
    static LayerMciPort port;
    return &port;
}
