#pragma once
// A disc with graphic records in its ov.dat for the media windows' tests:
// pictures written by the authoring writer, their resource link records in
// the fake data services, the disc's folders for every kind.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "authoring/media/GrfWriter.h"
#include "core/data/Reference.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

namespace ov::testing {

// A GIF of w by h in two colours: white, with a black block at (10, 10, 20, 20).
std::vector<uint8_t> TestGif(int w, int h);

class MediaDisc {
public:
    MediaDisc();
    // Adds a record at the next free block; its link record carries the
    // media-type digit (3 picture, 6 map; others as the table has them).
    void Add(const authoring::GrfSource& source, char typeDigit = '3');
    // The same for a record already written (with its pictures).
    void AddBytes(long rin, const std::vector<uint8_t>& bytes, char typeDigit);
    // Writes D:\INFO_DAT\OV.DAT with every record added.
    void Write();
    // A reference as the factory makes it for a RIN of the disc.
    std::unique_ptr<CReference> Ref(long rin) const;

    DriveFixture drive;
    FakeDataServices services;

private:
    std::string m_store;
};

// The disc of the thumbnail benchmarks: n pictures (RIN 3000100 on) with
// small thumbnails written to the disc, and a main database in the program
// folder with the first lines of n articles (firstArticle on) long enough to
// wrap on their cards.
void WriteCardsAndPictures(MediaDisc& disc, int n, long firstArticle);

} // namespace ov::testing
