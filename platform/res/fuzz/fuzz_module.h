#pragma once
// A resource module made for one fuzz input: resources written by our PE
// writer, parsed and registered like a loaded library, released at the end.
#include "platform/res/module_table.h"
#include "resources/pe/PeResourceWriter.h"

#include <vector>

class CFuzzModule {
public:
    explicit CFuzzModule(const ovres::PeResourceWriter& writer) {
        const std::vector<uint8_t> bytes = writer.Build();
        auto image = pl::PeImage::Parse(std::vector<BYTE>(bytes.begin(), bytes.end()), nullptr);
        if (image)
            m_h = pl::res::AddModule("fuzz.dll", std::move(image), nullptr, nullptr);
    }
    ~CFuzzModule() {
        if (m_h)
            pl::res::ReleaseModule(m_h);
    }
    CFuzzModule(const CFuzzModule&) = delete;
    CFuzzModule& operator=(const CFuzzModule&) = delete;
    HINSTANCE Handle() const { return m_h; }

private:
    HINSTANCE m_h = nullptr;
};
