/*
 * Builds the window for simulation records and passes other media types on to the next maker; the
 * answer is null when there is none or creation fails.
 */
#include "media/sim/SimItemMaker.h"

#include "core/data/Reference.h"

IMediaItemWindow* CSimItemMaker::MakeItemWindow(DWORD dwMediaType, CGrfDocument& doc, CWnd* pParent,
                                                const CRect& rect) {
    if (dwMediaType != OV_MEDIA_SIMULATION)
        return m_pNext ? m_pNext->MakeItemWindow(dwMediaType, doc, pParent, rect) : nullptr;
    auto sim = std::make_unique<CGrfSimWin>(m_library);
    if (!sim->Create(&doc, pParent, &rect))
        return nullptr;
    // The wrapper takes over the simulation and ends its life with its own.
    return new CSimItemWindow(std::move(sim));
}
