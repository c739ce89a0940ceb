// The timeline's thumbnail view filled for a century of 100 items (50 article
// cards and 50 pictures, made through the thumbnail factory from the main
// database and the graphic records): GO to the first complete paint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "bench/bench_main.h"
#include "browse/erascope/EradialWnd.h"
#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeMainWin.h"
#include "browse/erascope/ErascopeNeighbours.h"
#include "browse/erascope/ThumbView.h"
#include "core/data/Reference.h"
#include "core/data/XDatabase.h"
#include "core/services/DataFileLocatorService.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"
#include "ui/controls/DateEdit.h"
#include "ui/thumbs/Thumbnail.h"

namespace {

// Used both for the records written to the disc and for the search results, so that each reference
// has its record. 50 pairs make the 100 items.
constexpr int kPairs = 50;

// Answers the timeline's two requests: the search gives a fixed list, while the thumbnails come
// from the real factory, whose cost is part of what is measured.
class Century : public IErascopeNeighbours {
public:
    CThumbnailFactory factory;
    // Ignores the title asked for and adds articles and pictures in turn. The references are
    // allocated here and no pointer to them is kept, so freeing them falls to whoever takes the
    // list.
    void SearchTitles(LPCTSTR, CObList* pResult) override {
        for (int i = 0; i < kPairs; ++i) {
            auto* article = new CReference();
            // Articles run from 100100 to 100149. The base has to equal the one passed to
            // WriteCardsAndPictures below.
            article->SetRin(100100 + i);
            article->SetTitle("Article");
            article->SetMediaType(OV_MEDIA_ARTICLE);
            pResult->AddTail(article);
            // Completed from the disc's link table, as the search completes its hits.
            auto* picture = new CReference(3000100 + i, "Picture");
            picture->SetMediaType(OV_MEDIA_PICTURE);
            pResult->AddTail(picture);
        }
    }
    CThumbnail* CreateThumbnail(CReference* pRef) override { return factory.CreateThumbnail(pRef); }
};

// The frame as far as the timeline needs it: the history states it is handed go.
class Sink : public CWnd {
protected:
    // The pushed state arrives as a pointer in lParam and is deleted here, as nothing else in this
    // window takes it over. CObject's virtual destructor makes that right for derived classes too.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_PUSH_STATE) {
            delete reinterpret_cast<CObject*>(lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Locator : public IDataFileLocator {
public:
    // Gives the same folder for every request; it is the one on drive D that ERASORT.dat is
    // written to.
    BOOL LocateDataFile(std::string& strFolder, int, int, BOOL) override {
        strFolder = "D:\\INFO_DAT\\";
        return TRUE;
    }
};

// The nested blocks fix the order of teardown: the timeline window goes first, then its parent,
// the recordsets and the database, and the desktop is closed last.
void CenturyOf100ToFirstPaint(benchmark::State& state) {
    ov::testing::UiDesktop desk;
    desk.Open(1024, 768);
    {
        ov::testing::MediaDisc disc;
        ov::testing::WriteCardsAndPictures(disc, kPairs, 100100);
        disc.drive.File('D', "INFO_DAT/ERASORT.dat", "[Empty]\r\n");
        COVDatabase database;
        disc.services.database = &database;
        database.Open();
        Locator locator;
        // The locator is a local object, so the previous one is put back before this scope ends.
        IDataFileLocator* previous = SetDataFileLocator(&locator);
        Century century;
        Sink sink;
        sink.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE,
                      CRect(0, 40, 1024, 768), nullptr, 0);
        {
            CErascopeMainWin win(&century);
            win.Create(CRect(0, 0, 1024, 728), &sink);
            win.ShowWindow(SW_SHOW);
            // Run before the loop, so that the work of first showing the window is not timed.
            desk.Run();
            CEradialWnd* dial = win.GetDial();
            // Year and century are set once, so every GO asks for the same span.
            dial->GetYearEdit()->SetWindowText("1900");
            dial->SendMessage(WM_COMMAND, ID_ES_CENTURY, 0);
            size_t made = 0;
            for (auto _ : state) {
                // SendMessage returns once the command has been handled. The Run after it is timed
                // as well, so work that GO leaves for the message queue is counted.
                dial->SendMessage(WM_COMMAND, ID_ES_GO, 0);
                desk.Run();
                // Counting the slots happens with the clock stopped. made starts again from 0 each
                // time, so the counter reports the last iteration and not a sum.
                state.PauseTiming();
                made = 0;
                for (const ThumbSlot& s : win.GetView()->GetArticleSlots())
                    made += s.pThumb != nullptr;
                for (const ThumbSlot& s : win.GetView()->GetMediaSlots())
                    made += s.pThumb != nullptr;
                // The factory's idle work is called by hand here, also off the clock.
                century.factory.OnIdle(0);
                state.ResumeTiming();
            }
            // Slots without a thumbnail count as items but not as shown, so the view was filled
            // completely only when the two counters agree.
            state.counters["shown"] = static_cast<double>(made);
            state.counters["items"] = static_cast<double>(win.GetView()->GetArticleSlots().size() +
                                                          win.GetView()->GetMediaSlots().size());
        }
        desk.Run();
        sink.DestroyWindow();
        // The recordsets are closed while the database is still open, and after the window that
        // uses the factory has gone.
        century.factory.CloseRecordsets();
        SetDataFileLocator(previous);
        database.Close();
    }
    desk.Close();
}

} // namespace

BENCHMARK(CenturyOf100ToFirstPaint)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The timeline's thumbnail view filled for a century of 100 items (50 article "
                     "cards and 50 pictures from the main database and the graphic records): GO to "
                     "the first complete paint.",
         .peers = "",
         .knobs = {}});
}
