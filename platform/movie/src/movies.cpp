// The movie toolbox over the media reader. A controller keeps its movie's
// position on the program's clock from the moment it started playing, which
// is the moment the sink started the sound, so the pictures follow the sound.
#include "platform/movie/movies.h"

#include "platform/fs/path.h"
#include "platform/gdi/dc_pixels.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/mm/media_reader.h"
#include "platform/mm/wave_out.h"
#include "platform/movie/panorama.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Opens movie files and plays them in a window under a small controller. A caller starts the
// client, enters, attaches a window and makes its port current; a file reference then yields a
// movie, and NewMovieController ties that movie to the current port's window. After that, window
// messages drive everything: ControllerHandleEvent sends paints, ticks and mouse input to the
// helpers, which share one MovieControllerObject and take the time from CurrentPos. The controller
// holds a bare pointer to its movie, so the movie must outlive it. Positions are in milliseconds
// and never pass the movie's duration.
struct MovieObject {
    std::string path;
    pl::mm::MediaInfo info;
    std::unique_ptr<pl::mm::VideoReader> video;
    std::shared_ptr<pl::mm::Wave> sound;
    uint32_t durationMs = 0;
    bool panorama = false;
    std::vector<uint8_t> panoPixels; // the scene's one picture
    bool active = false;
    int width = 0, height = 0; // natural size; audio-only movies have none
};

// Stands for one attached window. g_ports owns it, so a MoviePort handed out is valid only until
// DetachMovieWindow erases it.
struct MoviePortObject {
    HWND hwnd = nullptr;
};

// The state of one controller. It copies the window handle from the port when it is made, so it no
// longer needs the port afterwards, but it does not own the movie or the window.
struct MovieControllerObject {
    Movie movie = nullptr;
    HWND hwnd = nullptr;
    RECT movieArea{}; // client coordinates
    // Lies directly below movieArea with the same width; for a movie without pictures movieArea
    // has no height and the bar is all that shows.
    RECT bar{};
    long flags = 0;
    bool playing = false;
    // The program's clock when play began. Together with startPos it gives the position while
    // playing, when pos itself is not moved along.
    uint64_t startClock = 0;
    uint32_t startPos = 0;
    // The position while paused; while playing it stays where play began, so read it through
    // CurrentPos.
    uint32_t pos = 0;
    // The number PlayTagged gave for this controller's sound; 0 stands for none.
    uint64_t soundTag = 0;
    bool seeking = false;
    // Scenes: the view and the drag that turns it.
    pl::movie::PanoramaView view;
    bool turning = false;
    POINT turnFrom{};
    pl::movie::PanoramaView turnStart;
    // The rendered scene, kept between paints so its memory is reused.
    std::vector<uint8_t> canvas;
    // What the last paint showed: the picture's time (-1 none) and the
    // thumb's place on the bar, so that a tick draws only what changed.
    int64_t drawnPicture = -1;
    int drawnThumb = -1;
    UINT tickMs = 0; // the tick timer's interval while it runs
};

namespace {

constexpr int kBarHeight = 16;
constexpr UINT_PTR kTickTimer = 0x4D56;
// The tick comes when the next picture or thumb step is due, never sooner
// than this (the sound clock moves in steps of about this size) nor later
// than the longest.
constexpr UINT kShortestTickMs = 10;
constexpr UINT kLongestTickMs = 100;

// Starts are counted but entering is a plain flag: two starts need two ends, while a single
// ExitMovies leaves whatever the number of EnterMovies calls.
int g_clientStarts = 0;
bool g_entered = false;
OSErr g_lastError = noErr;
std::map<HWND, std::unique_ptr<MoviePortObject>> g_ports;
MoviePort g_currentPort = nullptr;
// A reference stands for a path only; no file is held open between OpenMovieFileToRead and
// CloseMovieFileRef.
std::map<short, std::string> g_openFiles;
short g_nextRef = 1;

// Records the code that GetMoviesError reports, success included, so each call through here
// overwrites the error before it. The controller calls that return a ComponentResult do not pass
// through here and leave it untouched.
OSErr Result(OSErr e) {
    g_lastError = e;
    return e;
}

bool Running() {
    return g_clientStarts > 0 && g_entered;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Where the movie is now. The sound handed to the sink is cut to begin at startPos, so its clock
// counts from there: started at 4000 with 2500 ms taken, the position is 6500. The sum is made in
// 64 bits and capped at the duration before it is narrowed.
uint32_t CurrentPos(const MovieControllerObject& mc) {
    if (!mc.playing)
        return mc.pos;
    // While its sound plays, the sound device sets the pace; without one (or
    // once it has run out) the program's clock does.
    uint64_t ran = pl::clock::NowMs() - mc.startClock;
    if (const auto taken = pl::mm::TakenMsIfCurrent(mc.soundTag))
        ran = *taken;
    return static_cast<uint32_t>(std::min<uint64_t>(mc.startPos + ran, mc.movie->durationMs));
}

void Invalidate(MovieControllerObject& mc, bool movieToo) {
    if (!mc.hwnd)
        return;
    if (movieToo)
        InvalidateRect(mc.hwnd, &mc.movieArea, FALSE);
    // The background is not erased for either rectangle, because Paint covers both completely
    // itself; erasing would only flicker.
    InvalidateRect(mc.hwnd, &mc.bar, FALSE);
}

// Plays the sound from pos to its end, as a copy of the remaining samples. A movie without sound,
// or one whose sound ends before pos, starts nothing, and CurrentPos then runs on the program's
// clock.
void StartSound(MovieControllerObject& mc) {
    const auto& w = mc.movie->sound;
    if (!w || w.get()->samples.empty())
        return;
    const size_t at = w->OffsetOfMs(mc.pos);
    if (at >= w->samples.size())
        return;
    auto s = std::make_shared<pl::mm::Sound>();
    s->source = "movie " + mc.movie->path;
    s->wave.format = w->format;
    s->wave.samples.assign(w->samples.begin() + static_cast<std::ptrdiff_t>(at), w->samples.end());
    mc.soundTag = pl::mm::PlayTagged(std::move(s));
}

// Ends the sound only if it is still the one last started, so pausing this movie cannot cut off a
// sound that has since replaced it.
void StopSound(MovieControllerObject& mc) {
    pl::mm::StopIfCurrent(mc.soundTag);
    mc.soundTag = 0;
}

// The thumb's place on the bar at a position (-1 without a track).
int ThumbX(const MovieControllerObject& mc, uint32_t pos) {
    const RECT& b = mc.bar;
    const int left = b.left + kBarHeight + 6, right = b.right - 6;
    if (Height(b) <= 0 || right <= left || mc.movie->panorama)
        return -1;
    // At least 1, so that a movie of no length does not divide by zero. The product below is made
    // in 64 bits, since pixels times milliseconds can pass 32.
    const uint32_t d = std::max<uint32_t>(1, mc.movie->durationMs);
    return left + static_cast<int>(static_cast<int64_t>(right - left) * pos / d);
}

void StopTicking(MovieControllerObject& mc) {
    if (mc.hwnd && mc.tickMs)
        KillTimer(mc.hwnd, kTickTimer);
    mc.tickMs = 0;
}

// Sets the tick for the next change at or after the position now: the next
// picture, the thumb's next step or the end.
void ScheduleTick(MovieControllerObject& mc, uint32_t now) {
    if (!mc.hwnd)
        return;
    const MovieObject& m = *mc.movie;
    uint32_t next = m.durationMs;
    if (m.video)
        if (const auto at = m.video->NextFrameMs(); at && *at > now)
            next = std::min(next, *at);
    const int thumb = ThumbX(mc, now);
    if (thumb >= 0) {
        // The thumb stands at left + span * pos / d; it moves at the first
        // position that reaches its next pixel.
        const int64_t span = mc.bar.right - 6 - (mc.bar.left + kBarHeight + 6);
        const int64_t d = std::max<uint32_t>(1, m.durationMs);
        // With a track from 22 to 122 and 10000 ms, position 1234 puts the thumb at 34, so step is
        // 13. The rounded-up division gives 1300, the first position at which ThumbX answers 35,
        // and the tick is set 66 ms ahead.
        const int64_t step = thumb - (mc.bar.left + kBarHeight + 6) + 1;
        const int64_t at = (step * d + span - 1) / span;
        if (at > now)
            next = static_cast<uint32_t>(std::min<int64_t>(next, at));
    }
    // At the end next equals now, and the shortest interval then brings the tick that stops the
    // movie.
    const UINT ms = std::clamp<UINT>(next > now ? next - now : 0, kShortestTickMs, kLongestTickMs);
    // A window timer repeats by itself, so it is set again only when the interval changes.
    if (ms != mc.tickMs) {
        SetTimer(mc.hwnd, kTickTimer, ms, nullptr);
        mc.tickMs = ms;
    }
}

void Pause(MovieControllerObject& mc) {
    if (!mc.playing)
        return;
    // Must come first: CurrentPos answers the old pos once playing is false, and the sound's clock
    // is lost once the sound stops.
    mc.pos = CurrentPos(mc);
    mc.playing = false;
    StopSound(mc);
    StopTicking(mc);
    Invalidate(mc, false);
}

void Start(MovieControllerObject& mc) {
    if (mc.playing || mc.movie->panorama)
        return;
    if (mc.pos >= mc.movie->durationMs)
        mc.pos = 0; // a movie at its end starts again
    mc.playing = true;
    mc.startPos = mc.pos;
    // Taken just before the sound starts, so the program's clock can carry on from the same moment
    // when the sound has none to give.
    mc.startClock = pl::clock::NowMs();
    StartSound(mc);
    // The first tick comes soon: after a seek the next picture is not known.
    if (mc.hwnd) {
        SetTimer(mc.hwnd, kTickTimer, kShortestTickMs, nullptr);
        mc.tickMs = kShortestTickMs;
    }
    Invalidate(mc, false);
}

// A sound under way cannot be moved, so a playing movie is paused and started again, which cuts
// the sound afresh at the new position. A paused movie only moves and is redrawn.
void SeekTo(MovieControllerObject& mc, uint32_t ms) {
    const bool was = mc.playing;
    Pause(mc);
    mc.pos = std::min(ms, mc.movie->durationMs);
    if (was)
        Start(mc);
    Invalidate(mc, true);
}

// Ticks while playing: the end stops the movie; a picture that has come due
// and a thumb that has moved are drawn again, nothing else.
void Tick(MovieControllerObject& mc) {
    if (!mc.playing)
        return;
    const uint32_t now = CurrentPos(mc);
    if (now >= mc.movie->durationMs) {
        mc.playing = false;
        mc.pos = mc.movie->durationMs;
        // The tag is dropped without stopping the sound: the duration covers the whole sound, so
        // it is left to run out by itself.
        mc.soundTag = 0;
        StopTicking(mc);
        Invalidate(mc, mc.movie->video != nullptr);
        return;
    }
    bool picture = false;
    if (mc.movie->video) {
        const auto at = mc.movie->video->PictureAt(now);
        // No picture time counts as a change, so the area is drawn again and Paint decides what to
        // show.
        picture = !at || static_cast<int64_t>(*at) != mc.drawnPicture;
    }
    if (picture || ThumbX(mc, now) != mc.drawnThumb)
        Invalidate(mc, picture);
    ScheduleTick(mc, now);
}

// Draws w x h pixels whose rows are stride pixels apart.
void DrawPixels(HDC dc, const RECT& to, const uint8_t* bgra, int w, int h, int stride) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The bitmap is declared as wide as a whole row in memory, padding included, and only w pixels
    // of it are drawn. The negative height below says that the top row comes first.
    bmi.bmiHeader.biWidth = stride;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, to.left, to.top, Width(to), Height(to), 0, 0, w, h, bgra, &bmi,
                  DIB_RGB_COLORS, SRCCOPY);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void DrawBar(HDC dc, MovieControllerObject& mc) {
    const RECT& b = mc.bar;
    if (Height(b) <= 0)
        return;
    Fill(dc, b, RGB(192, 192, 192));
    RECT button{b.left, b.top, b.left + kBarHeight, b.bottom};
    Fill(dc, RECT{button.right - 1, b.top, button.right, b.bottom}, RGB(128, 128, 128));
    const int cy = (b.top + b.bottom) / 2;
    if (mc.playing) {
        Fill(dc, RECT{button.left + 4, cy - 4, button.left + 7, cy + 5}, RGB(0, 0, 0));
        Fill(dc, RECT{button.left + 9, cy - 4, button.left + 12, cy + 5}, RGB(0, 0, 0));
    } else {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, black);
        POINT tri[3] = {
            {button.left + 5, cy - 5}, {button.left + 11, cy}, {button.left + 5, cy + 5}};
        Polygon(dc, tri, 3);
        SelectObject(dc, old);
        DeleteObject(black);
    }
    // The track and the thumb at the position.
    const RECT track{button.right + 6, cy - 1, b.right - 6, cy + 1};
    // Remembered for Tick, which compares it with the thumb's present place to see whether the bar
    // needs drawing again.
    mc.drawnThumb = ThumbX(mc, CurrentPos(mc));
    if (mc.drawnThumb >= 0) {
        Fill(dc, track, RGB(96, 96, 96));
        const int x = mc.drawnThumb;
        Fill(dc, RECT{x - 3, b.top + 3, x + 3, b.bottom - 3}, RGB(40, 40, 40));
    }
}

void Paint(MovieControllerObject& mc) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(mc.hwnd, &ps);
    if (!dc)
        return;
    MovieObject& m = *mc.movie;
    const RECT& a = mc.movieArea;
    // A paint of the bar alone leaves the picture be.
    RECT due{};
    // Skipping the picture when only the bar is due matters while playing, since the thumb can
    // move without a new picture. The size test keeps an empty area, as under a sound-only movie,
    // out of the drawing.
    if (IntersectRect(&due, &ps.rcPaint, &a) && Width(a) > 0 && Height(a) > 0) {
        if (m.panorama) {
            mc.canvas.resize(static_cast<size_t>(Width(a)) * Height(a) * 4);
            pl::movie::RenderPanorama(m.panoPixels.data(), m.width, m.height, mc.view,
                                      mc.canvas.data(), Width(a), Height(a));
            DrawPixels(dc, a, mc.canvas.data(), Width(a), Height(a), Width(a));
        } else if (m.video) {
            const uint32_t pos = CurrentPos(mc);
            const auto at = m.video->PictureAt(pos);
            // Remembered for Tick, which asks for a new paint only when another picture is due.
            mc.drawnPicture = at ? static_cast<int64_t>(*at) : -1;
            // A picture of the area's size, all of it showing, is made
            // straight into the window's pixels; any other goes through the DC.
            bool drawn = false;
            if (at && Width(a) == m.video->Width() && Height(a) == m.video->Height())
                if (const auto px = pl::gdi::VisiblePixels(dc, a))
                    drawn = m.video->DrawShown(px->topLeft, px->stride);
            if (!drawn) {
                if (const pl::mm::VideoFrame* f = at ? m.video->FrameAt(pos) : nullptr)
                    DrawPixels(dc, a, f->bgra.data(), f->width, f->height, f->stride);
                else
                    Fill(dc, a, RGB(0, 0, 0));
            }
        } else {
            Fill(dc, a, RGB(0, 0, 0));
        }
    }
    DrawBar(dc, mc);
    EndPaint(mc.hwnd, &ps);
}

// The inverse of ThumbX. On a track from 22 to 122 with 10000 ms, x = 72 gives 5000. The clamp
// lets a drag run past either end of the bar and hold at the start or the end.
uint32_t TrackTime(const MovieControllerObject& mc, int x) {
    const int left = mc.bar.left + kBarHeight + 6, right = mc.bar.right - 6;
    if (right <= left)
        return 0;
    const int at = std::clamp(x, left, right) - left;
    return static_cast<uint32_t>(static_cast<int64_t>(mc.movie->durationMs) * at / (right - left));
}

// The right and bottom edges lie outside, as in Win32 rectangles, so a point on the line between
// picture and bar belongs to the bar alone.
bool In(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

OSErr StartMovieClient(long) {
    ++g_clientStarts;
    return Result(noErr);
}

void EndMovieClient() {
    if (g_clientStarts > 0)
        --g_clientStarts;
}

OSErr EnterMovies() {
    if (g_clientStarts <= 0)
        return Result(movieNotInitialisedErr);
    g_entered = true;
    return Result(noErr);
}

void ExitMovies() {
    g_entered = false;
}

OSErr AttachMovieWindow(HWND hwnd, long, long) {
    if (!Running())
        return Result(movieNotInitialisedErr);
    if (!IsWindow(hwnd))
        return Result(movieBadArgErr);
    // Attaching a window again keeps the port it has, so pointers handed out earlier stay good.
    auto& p = g_ports[hwnd];
    if (!p) {
        p = std::make_unique<MoviePortObject>();
        p->hwnd = hwnd;
    }
    return Result(noErr);
}

void DetachMovieWindow(MoviePort port) {
    if (!port)
        return;
    // Cleared before the port is destroyed, or NewMovieController would read a dead port.
    if (g_currentPort == port)
        g_currentPort = nullptr;
    g_ports.erase(port->hwnd);
}

MoviePort GetWindowMoviePort(HWND hwnd) {
    auto it = g_ports.find(hwnd);
    return it == g_ports.end() ? nullptr : it->second.get();
}

void SetCurrentMoviePort(MoviePort port, long) {
    g_currentPort = port;
}

OSErr PathToMovieFileRef(const unsigned char* countedPath, long, long, MovieFileRef* file) {
    if (!countedPath || !file)
        return Result(movieBadArgErr);
    // One length byte gives at most 255, so the path and its closing zero always fit the 256
    // bytes.
    const size_t n = countedPath[0];
    std::memcpy(file->path, countedPath + 1, n);
    file->path[n] = 0;
    // A zero byte inside the counted path would cut it short as a C string, so the two lengths
    // must agree; an empty path is refused too.
    if (std::strlen(file->path) != n || n == 0)
        return Result(movieBadArgErr);
    return Result(noErr);
}

OSErr OpenMovieFileToRead(const MovieFileRef* file, short* refNum, signed char permission) {
    if (!Running())
        return Result(movieNotInitialisedErr);
    if (!file || !refNum || permission != 1)
        return Result(movieBadArgErr);
    const auto host = pl::ToHostPath(file->path);
    std::error_code ec;
    if (!host || !std::filesystem::is_regular_file(*host, ec))
        return Result(movieFileNotFoundErr);
    short ref = g_nextRef++;
    // After 32767 the short turns negative; starting again at 1 keeps references positive.
    if (g_nextRef <= 0)
        g_nextRef = 1;
    g_openFiles[ref] = file->path;
    *refNum = ref;
    return Result(noErr);
}

OSErr CloseMovieFileRef(short refNum) {
    return Result(g_openFiles.erase(refNum) ? noErr : movieInvalidRefErr);
}

// Builds a movie from the path behind the reference. The movie keeps its own copy of the path, so
// the reference may be closed afterwards. On success the caller owns the movie and frees it with
// DisposeMovie; on failure *movie is null.
OSErr NewMovieFromFile(Movie* movie, short refNum, short*, unsigned char*, short, BOOLEAN*) {
    if (!movie)
        return Result(movieBadArgErr);
    *movie = nullptr;
    auto it = g_openFiles.find(refNum);
    if (it == g_openFiles.end())
        return Result(movieInvalidRefErr);
    const auto host = pl::ToHostPath(it->second);
    if (!host)
        return Result(movieFileNotFoundErr);
    auto m = std::make_unique<MovieObject>();
    m->path = it->second;
    auto info = pl::mm::ProbeMedia(*host);
    if (!info)
        return Result(movieInvalidErr);
    m->info = *info;
    m->panorama = info->panorama;
    if (info->video) {
        m->video = pl::mm::VideoReader::Open(*host);
        // The first picture proves that the video can be decoded and gives the movie its natural
        // size.
        const pl::mm::VideoFrame* first = m->video ? m->video->FrameAt(0) : nullptr;
        if (!first)
            return Result(movieInvalidErr);
        m->width = first->width;
        m->height = first->height;
        if (m->panorama) {
            // A scene needs one picture only. Its rows are packed without the padding of the
            // stride, as RenderPanorama takes no stride, and the copy is made before the reader is
            // let go.
            const size_t row = static_cast<size_t>(first->width) * 4;
            m->panoPixels.resize(row * first->height);
            for (int y = 0; y < first->height; ++y)
                std::memcpy(m->panoPixels.data() + y * row,
                            first->bgra.data() + static_cast<size_t>(y) * first->stride * 4, row);
            m->video.reset();
        }
    } else {
        m->panorama = false;
    }
    if (info->audio && !m->panorama) {
        auto decoded = pl::mm::DecodeSound(*host);
        // A sound that cannot be decoded fails the movie only when there are no pictures;
        // otherwise the movie plays silent.
        if (!decoded && !info->video)
            return Result(movieInvalidErr);
        if (decoded)
            m->sound = std::make_shared<pl::mm::Wave>(std::move(decoded->wave));
    }
    m->durationMs = info->durationMs;
    // The longest of file, sound and pictures counts, so none is cut off: 5000 ms by the file with
    // 5120 ms of sound makes 5120.
    if (m->sound)
        m->durationMs = std::max(m->durationMs, m->sound->DurationMs());
    if (m->video && m->video->DurationMs())
        m->durationMs = std::max(m->durationMs, m->video->DurationMs());
    *movie = m.release();
    return Result(noErr);
}

void ReadMovieBox(Movie movie, MovieRect* box) {
    if (!box)
        return;
    *box = MovieRect{0, 0, 0, 0};
    if (!movie) {
        Result(movieBadArgErr);
        return;
    }
    box->bottom = static_cast<short>(movie->height);
    box->right = static_cast<short>(movie->width);
    Result(noErr);
}

OSErr GetMoviesError() {
    return g_lastError;
}

void ActivateMovie(Movie movie, BOOLEAN active) {
    if (movie)
        movie->active = active != 0;
}

void DisposeMovie(Movie movie) {
    delete movie;
}

// Lays out picture and bar from the rectangle's top left, taking the bar's height off the room
// first. The controller belongs to the caller, who ends it with DisposeMovieController.
MovieController NewMovieController(Movie movie, const MovieRect* rect, long options) {
    if (!movie || !rect || !g_currentPort) {
        Result(movieBadArgErr);
        return nullptr;
    }
    auto* mc = new MovieControllerObject;
    mc->movie = movie;
    mc->hwnd = g_currentPort->hwnd;
    const int left = rect->left, top = rect->top;
    int w = rect->right - rect->left, h = rect->bottom - rect->top - kBarHeight;
    if (movie->width > 0 && movie->height > 0) {
        if (!(options & mcScaleMovieToFit) || w <= 0 || h <= 0) {
            w = movie->width;
            h = movie->height;
        } else {
            // Keep the picture's shape within the room.
            const double s = std::min(static_cast<double>(w) / movie->width,
                                      static_cast<double>(h) / movie->height);
            w = std::max(1, static_cast<int>(movie->width * s));
            h = std::max(1, static_cast<int>(movie->height * s));
        }
    } else {
        // A sound-only movie gets the bar alone, at least 64 pixels wide so that the button and a
        // track find room.
        w = std::max(w, 4 * kBarHeight);
        h = 0;
    }
    mc->movieArea = RECT{left, top, left + w, top + h};
    mc->bar = RECT{left, top + h, left + w, top + h + kBarHeight};
    Result(noErr);
    return mc;
}

// To be called before DisposeMovie on its movie. The window may already be gone, hence the check
// before its timer is killed; the movie itself is left alone.
void DisposeMovieController(MovieController mc) {
    if (!mc)
        return;
    StopSound(*mc);
    if (mc->hwnd && IsWindow(mc->hwnd))
        KillTimer(mc->hwnd, kTickTimer);
    delete mc;
}

ComponentResult MCDoAction(MovieController mc, short action, void* params) {
    if (!mc)
        return movieBadArgErr;
    switch (action) {
    case mcActionPlay:
        // The rate travels in the pointer's own value, not behind it; here only zero or non-zero
        // counts.
        if (static_cast<Fixed>(reinterpret_cast<intptr_t>(params)) != 0)
            Start(*mc);
        else
            Pause(*mc);
        return noErr;
    case mcActionGetFlags:
        if (!params)
            return movieBadArgErr;
        *static_cast<long*>(params) = mc->flags;
        return noErr;
    case mcActionSetFlags:
        mc->flags = static_cast<long>(reinterpret_cast<intptr_t>(params));
        return noErr;
    case mcActionSetGrowBoxBounds:
        return noErr; // there is no grow box to show
    default:
        return movieBadArgErr;
    }
}

ComponentResult ControllerBounds(MovieController mc, MovieRect* bounds) {
    if (!mc || !bounds)
        return movieBadArgErr;
    bounds->left = static_cast<short>(mc->movieArea.left);
    bounds->top = static_cast<short>(mc->movieArea.top);
    bounds->right = static_cast<short>(mc->bar.right);
    bounds->bottom = static_cast<short>(mc->bar.bottom);
    return noErr;
}

ComponentResult ControllerInfoFlags(MovieController mc, long* flags) {
    if (!mc || !flags)
        return movieBadArgErr;
    // Brings the state up to date first, so that a movie past its end reads as stopped even if its
    // timer message is still waiting.
    Tick(*mc);
    *flags = mc->playing ? mcInfoIsPlaying : 0;
    return noErr;
}

BOOL MessageToMovieEvent(const MSG* msg, MovieEvent* event) {
    if (!msg || !event)
        return FALSE;
    event->hwnd = msg->hwnd;
    event->message = msg->message;
    event->wParam = msg->wParam;
    event->lParam = msg->lParam;
    event->time = msg->time;
    event->where = msg->pt;
    return TRUE;
}

ComponentResult ControllerHandleEvent(MovieController mc, const MovieEvent* e) {
    if (!mc || !e || e->hwnd != mc->hwnd)
        return 0;
    // The coordinates are signed: with the mouse captured left of the window, 0xFFF6 must read as
    // -10, not 65526.
    const POINT p{static_cast<short>(LOWORD(e->lParam)), static_cast<short>(HIWORD(e->lParam))};
    switch (e->message) {
    case WM_PAINT:
        Paint(*mc);
        return 1;
    case WM_TIMER:
        if (e->wParam != kTickTimer)
            return 0;
        Tick(*mc);
        return 0; // the window goes on to look at the playing state
    case WM_LBUTTONDOWN:
    // In windows that receive double clicks, the second of two quick presses arrives as this
    // message, so it has to work the button as well.
    case WM_LBUTTONDBLCLK:
        if (In(mc->bar, p)) {
            if (p.x < mc->bar.left + kBarHeight) {
                if (mc->playing)
                    Pause(*mc);
                else
                    Start(*mc);
            } else if (!mc->movie->panorama) {
                mc->seeking = true;
                // Capture keeps the moves and the release coming when the cursor leaves the
                // window, so the drag cannot be left hanging there.
                SetCapture(mc->hwnd);
                SeekTo(*mc, TrackTime(*mc, p.x));
            }
            return 1;
        }
        if (mc->movie->panorama && In(mc->movieArea, p)) {
            mc->turning = true;
            mc->turnFrom = p;
            mc->turnStart = mc->view;
            SetCapture(mc->hwnd);
            return 1;
        }
        return 0;
    case WM_MOUSEMOVE:
        if (mc->seeking) {
            SeekTo(*mc, TrackTime(*mc, p.x));
            return 1;
        }
        if (mc->turning) {
            // A drag across the whole view turns it by its field of view.
            const double perPixel = mc->view.fov / std::max(1, Width(mc->movieArea));
            // Reckoned from the start of the drag, so rounding does not add up over many moves. At
            // 75 degrees over 300 pixels a pixel is 0.25 degrees: 40 to the right takes 10 off the
            // pan and 20 down adds 5 to the tilt, so the picture follows the hand.
            mc->view = pl::movie::Normalised(
                {mc->turnStart.pan - (p.x - mc->turnFrom.x) * perPixel,
                 mc->turnStart.tilt + (p.y - mc->turnFrom.y) * perPixel, mc->view.fov});
            Invalidate(*mc, true);
            return 1;
        }
        return 0;
    case WM_LBUTTONUP:
        if (mc->seeking || mc->turning) {
            mc->seeking = mc->turning = false;
            ReleaseCapture();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Reads the position without ticking, so asking never stops a movie or redraws it.
uint32_t ControllerPositionMs(MovieController mc) {
    return mc ? CurrentPos(*mc) : 0;
}

uint32_t ControllerDurationMs(MovieController mc) {
    return mc ? mc->movie->durationMs : 0;
}
