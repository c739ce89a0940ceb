// Pages to PDF through cairo: text as glyphs of the very face files the
// layer measured with, at the pen positions it measured (with the text
// itself attached, so extraction reads it back), fills, lines and pictures.
#include "platform/print/print.h"

#include "platform/base/cp1252.h"
#include "platform/gdi/surface.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace pl::print {

namespace {

// Identifies one cairo face. The synthesized bold and slant belong to the key because they are set
// on the face object itself, so a plain and an emboldened run of the same file need separate
// faces.
struct FaceKey {
    std::string file;
    int index;
    bool bold, slant;
    bool operator<(const FaceKey& o) const {
        return std::tie(file, index, bold, slant) < std::tie(o.file, o.index, o.bold, o.slant);
    }
};

// The cairo faces of one rendering, released with it.
class Faces {
public:
    ~Faces() {
        for (auto& [k, f] : faces_)
            cairo_font_face_destroy(f);
    }
    // Returns the cached face or builds one from the file and index. The cache keeps the reference
    // and drops it in the destructor, so callers must not destroy what they get.
    cairo_font_face_t* Get(const gdi::RunFace& rf) {
        FaceKey key{rf.file, rf.index, rf.emboldened, rf.slanted};
        auto it = faces_.find(key);
        if (it != faces_.end())
            return it->second;
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(rf.file.c_str()));
        FcPatternAddInteger(p, FC_INDEX, rf.index);
        cairo_font_face_t* f = cairo_ft_font_face_create_for_pattern(p);
        FcPatternDestroy(p);
        unsigned synth = (rf.emboldened ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                         (rf.slanted ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
        // Set before the face is first used and never changed afterwards, as later runs with the
        // same key share it.
        if (synth)
            cairo_ft_font_face_set_synthesize(f, synth);
        faces_.emplace(key, f);
        return f;
    }

private:
    std::map<FaceKey, cairo_font_face_t*> faces_;
};

// Scales each channel from 0..255 to cairo's 0..1.
void SetColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// An empty list means no clipping, not that everything is hidden. Otherwise the rectangles
// together form one region. A clip can only shrink until the state is restored, so this relies on
// the save and restore in DrawItem.
void ApplyClip(cairo_t* cr, const Clip& clip) {
    if (clip.empty())
        return;
    for (const RECT& r : clip)
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
}

// Draws the run as positioned glyphs and passes its text along as clusters. Each glyph has its own
// x, and all of them share the baseline as y.
void DrawText(cairo_t* cr, Faces& faces, const TextItem& t) {
    const gdi::TextRun& run = t.run;
    if (run.face.file.empty() || run.glyphs.empty())
        return; // a face that could not be found was never drawn on screen either
    cairo_set_font_face(cr, faces.Get(run.face));
    cairo_set_font_size(cr, run.face.pixelSize);
    SetColour(cr, XrgbToColorref(run.color));
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    for (const gdi::RunGlyph& g : run.glyphs) {
        glyphs.push_back(
            cairo_glyph_t{g.index, static_cast<double>(g.x), static_cast<double>(run.baseline)});
        size_t before = utf8.size();
        // Every glyph needs some text in its cluster, so one without a character gets a space.
        AppendUtf8(utf8, g.ch ? g.ch : U' ');
        // One cluster pairs the bytes just added with a single glyph: "A" gives 1 byte, an
        // accented "é" gives 2. The sums must match the lengths of the text and the glyph list, or
        // cairo reports an error.
        clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
    }
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}

// Copies the picture into a cairo image, then scales it into the target rectangle.
void DrawPicture(cairo_t* cr, const PictureItem& p) {
    const gdi::SinkPicture& pic = p.picture;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height);
    // A picture whose surface cannot be made is left out, and the rest of the page is still drawn.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return;
    }
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards.
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    // The stride is in bytes and may be wider than the pixels of a row, so rows are found through
    // it.
    int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < pic.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < pic.width; ++x) {
            uint32_t v = pic.argb[static_cast<size_t>(y) * pic.width + x];
            uint32_t a = v >> 24;
            // Cairo's ARGB32 holds colours already multiplied by alpha, while the source does not.
            // Adding 127 rounds to nearest: a channel of 200 at alpha 128 becomes (25600 + 127) /
            // 255 = 100.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm((v >> 16) & 0xFF) << 16) | (pm((v >> 8) & 0xFF) << 8) |
                     pm(v & 0xFF);
        }
    }
    cairo_surface_mark_dirty(img);
    double w = p.dst.right - p.dst.left, h = p.dst.bottom - p.dst.top;
    cairo_save(cr);
    cairo_translate(cr, p.dst.left, p.dst.top);
    cairo_scale(cr, w / pic.width, h / pic.height);
    cairo_set_source_surface(cr, img, 0, 0);
    // Small pictures blown up (icons, bullets) keep their square pixels.
    bool blownUp = w >= 3.0 * pic.width && h >= 3.0 * pic.height;
    // The filter belongs to the current source pattern, so it has to follow
    // cairo_set_source_surface.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             blownUp ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, pic.width, pic.height);
    cairo_fill(cr);
    cairo_restore(cr);
    // Cairo holds its own reference to the image for as long as it needs it.
    cairo_surface_destroy(img);
}

// Dispatches on the kind of item. The save and restore around it keep one item's clip, colour,
// dash pattern and line settings from reaching the next.
void DrawItem(cairo_t* cr, Faces& faces, const Item& item) {
    cairo_save(cr);
    if (auto* t = std::get_if<TextItem>(&item)) {
        ApplyClip(cr, t->clip);
        DrawText(cr, faces, *t);
    } else if (auto* f = std::get_if<FillItem>(&item)) {
        SetColour(cr, f->color);
        for (const RECT& r : f->rects)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
    } else if (auto* l = std::get_if<LineItem>(&item)) {
        ApplyClip(cr, l->clip);
        SetColour(cr, l->color);
        cairo_set_line_width(cr, l->width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        // Dash lengths grow with the line: at width 2 a dash is 36 on and 12 off, a dot 6 on and 6
        // off. Styles other than these two are drawn solid.
        double dashes[] = {18.0 * l->width, 6.0 * l->width};
        if (l->style == PS_DASH)
            cairo_set_dash(cr, dashes, 2, 0);
        else if (l->style == PS_DOT) {
            dashes[0] = dashes[1] = 3.0 * l->width;
            cairo_set_dash(cr, dashes, 2, 0);
        }
        // Cairo centres a stroke on its path. Moving odd widths by half a unit lands them on whole
        // pixels: a vertical line of width 1 at x = 10 covers 10 to 11.
        double half = (l->width % 2) ? 0.5 : 0.0;
        cairo_move_to(cr, l->from.x + half, l->from.y + half);
        cairo_line_to(cr, l->to.x + half, l->to.y + half);
        cairo_stroke(cr);
    } else if (auto* p = std::get_if<PictureItem>(&item)) {
        ApplyClip(cr, p->clip);
        DrawPicture(cr, *p);
    }
    cairo_restore(cr);
}

// Cairo's write callback; the closure is the string RenderPdf returns, which must live until the
// surface is finished.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// Returns the whole PDF as bytes, or an empty string with the error set. The resolution in the
// setup must not be zero, because it divides here.
std::string RenderPdf(const Document& doc, std::string& error) {
    std::string out;
    // Points per device pixel: at 300 dpi this is 0.24, so a sheet 2550 pixels wide becomes 612
    // points.
    const double pt = 72.0 / doc.setup.dpi;
    const SIZE paper = doc.setup.Paper();
    const RECT printable = doc.setup.Printable();
    cairo_surface_t* s =
        cairo_pdf_surface_create_for_stream(Append, &out, paper.cx * pt, paper.cy * pt);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, Cp1252ToUtf8(doc.name).c_str());
    cairo_t* cr = cairo_create(s);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Hinting would shift outlines and advances to a pixel grid; the glyph positions are already
    // fixed, so it is turned off.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    {
        Faces faces;
        for (const Page& page : doc.pages) {
            cairo_save(cr);
            cairo_scale(cr, pt, pt);
            // Item coordinates start at the corner of the printable area, not of the sheet.
            cairo_translate(cr, printable.left, printable.top);
            for (const Item& item : page.items)
                DrawItem(cr, faces, item);
            cairo_restore(cr);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        // Finishing writes the remaining bytes through Append, so the output is complete, and the
        // status final, only after this. The faces are released after it.
        cairo_surface_finish(s);
    }
    cairo_status_t st = cairo_surface_status(s);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(st);
        return {};
    }
    return out;
}

bool WritePdf(const Document& doc, const std::string& path, std::string& error) {
    std::string pdf = RenderPdf(doc, error);
    if (pdf.empty())
        return false;
    // The data goes to a neighbouring file first and is renamed over the target, so a failed write
    // leaves an existing PDF untouched.
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
    // The call stands before "&& ok" so that each step runs even after a failure; otherwise the
    // file might not be closed.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace pl::print
