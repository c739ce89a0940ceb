/*
 * Builds a graphic store in memory and puts it on the fixture's D: drive, with a link record for
 * each entry in the fake services. Add and AddBytes only append to the store, so Write must follow
 * the last of them. WriteCardsAndPictures fills such a disc and a main database beside it.
 */
#include "testing/media_disc.h"

#include <cstdio>
#include <string>

#include "authoring/articles/GifWriter.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "media/grf/GrfDocument.h"

namespace ov::testing {

std::vector<uint8_t> TestGif(int w, int h) {
    authoring::IndexedPicture p;
    p.width = w;
    p.height = h;
    p.colours = {{255, 255, 255}, {0, 0, 0}};
    p.pixels.assign(static_cast<size_t>(w * h), 0);
    for (int y = 10; y < 20 && y < h; ++y)
        for (int x = 10; x < 20 && x < w; ++x)
            p.pixels[static_cast<size_t>(y * w + x)] = 1;
    return authoring::WriteGif(p);
}

// The store starts with one zeroed block, so the first record lands at block 1.
MediaDisc::MediaDisc() : m_store(512, '\0') {
    for (int kind = 1; kind <= 15; ++kind)
        services.folders[kind] = "D:\\INFO_DAT\\";
    CGrfDocument::CloseSharedStore();
}

void MediaDisc::Add(const authoring::GrfSource& source, char typeDigit) {
    AddBytes(static_cast<long>(source.rin), authoring::WriteGrfRecord(source).bytes, typeDigit);
}

void MediaDisc::AddBytes(long rin, const std::vector<uint8_t>& bytes, char typeDigit) {
    const DWORD block = static_cast<DWORD>(m_store.size() / 512);
    m_store.append(bytes.begin(), bytes.end());
    // Pads to a whole block, so the next record starts on a boundary. A first record of 700 bytes
    // makes 1212, padded to 1536: block 1, two blocks long.
    m_store.resize((m_store.size() + 511) / 512 * 512, '\0');
    const DWORD blocks = static_cast<DWORD>(m_store.size() / 512) - block;
    const char digits[4] = {'1', typeDigit, '0', '1'};
    // The count passed on stops at 255; the store keeps the whole record.
    services.AddRomLink(rin, digits, block, std::min<DWORD>(blocks, 255));
}

void MediaDisc::Write() {
    CGrfDocument::CloseSharedStore();
    drive.File('D', "INFO_DAT/OV.DAT", m_store);
}

std::unique_ptr<CReference> MediaDisc::Ref(long rin) const {
    return std::make_unique<CReference>(rin, "");
}

} // namespace ov::testing

void ov::testing::WriteCardsAndPictures(MediaDisc& disc, int n, long firstArticle) {
    authoring::DbCorpus corpus;
    auto& first = corpus["First Line"];
    first.columns = {"Rin Code", "First Line"};
    for (int i = 0; i < n; ++i) {
        authoring::GrfSource s;
        s.rin = static_cast<uint32_t>(3000100 + i);
        s.title = "Picture " + std::to_string(i);
        s.thumbnail = TestGif(96, 72);
        disc.Add(s);
        char code[16];
        // Padded to seven digits: 42 becomes 0000042.
        std::snprintf(code, sizeof code, "%07ld", firstArticle + i);
        first.rows.push_back({code, "Article " + std::to_string(i) +
                                        ", a first line long enough to wrap over "
                                        "two lines of the card"});
    }
    disc.Write();
    authoring::WriteMainDatabase(disc.drive.programFolder() + "/ov01k7.mdb", corpus);
}
