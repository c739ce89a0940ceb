/*
 * Decodes a JPEG file through libjpeg, shrinks the picture by averaging blocks of source pixels
 * and reduces it to a palette picture through a 32768-bin colour histogram. The steps share no
 * state: an RgbImage goes from one to the next, and its rgb must hold width * height * 3 bytes,
 * because the later steps index it without a check. Failure is reported by the reading step alone.
 * There libjpeg's fatal errors leave by longjmp, so the file handle, the decoder and the output
 * belong to the caller of the function that is jumped out of.
 */
#include "resources/art/WorldMap.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jpeglib.h>

namespace ovart {

namespace {

// The mgr member has to stay first: libjpeg keeps a pointer to it, and OnJpegError casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Libjpeg calls this on a fatal error and does not expect it to return. The message is formatted
// first, while the decoder still holds the error's code and parameters, and then control goes back
// to the setjmp in Decode.
void OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Decodes into out; everything that must be freed lives outside the jump.
bool Decode(std::FILE* f, jpeg_decompress_struct* info, JpegError* err, RgbImage* out) {
    // The first pass gets 0 and goes on; a longjmp from the error handler comes back here with 1.
    // The jump runs no destructors, so no local of this function may own anything.
    if (setjmp(err->jump))
        return false;
    // Clears the struct except for its err pointer, so the source can be set only after this call.
    jpeg_create_decompress(info);
    jpeg_stdio_src(info, f);
    jpeg_read_header(info, TRUE);
    // The header read sets the default output format, so the choice of RGB must come after it and
    // before the decompression starts.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    // The upper limit also bounds the buffer below: 16384 * 16384 * 3 is 805306368 bytes.
    if (info->output_components != 3 || info->output_width == 0 || info->output_height == 0 ||
        info->output_width > 16384 || info->output_height > 16384) {
        std::snprintf(err->message, sizeof err->message, "unexpected picture of %ux%u, %d channels",
                      info->output_width, info->output_height, info->output_components);
        return false;
    }
    out->width = static_cast<int>(info->output_width);
    out->height = static_cast<int>(info->output_height);
    out->rgb.assign(static_cast<size_t>(out->width) * out->height * 3, 0);
    // The read call advances output_scanline itself, which both moves the row pointer and ends the
    // loop.
    while (info->output_scanline < info->output_height) {
        JSAMPROW row =
            out->rgb.data() + static_cast<size_t>(info->output_scanline) * out->width * 3;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// A colour reduced to 5 bits a channel, the histogram's bin.
int Bin(int r, int g, int b) {
    // Red lands in bits 10 to 14, green in 5 to 9 and blue in 0 to 4: (255, 128, 7) gives 31, 16
    // and 0, which is bin 32256.
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

struct Box {
    std::vector<int> bins; // histogram bins inside the box
};

} // namespace

// On failure out may already have its size and some of its rows, so a caller must go by the
// result.
bool ReadJpeg(const std::string& path, RgbImage* out, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    jpeg_decompress_struct info{};
    JpegError err{};
    // The handler must be in place before Decode creates the decoder, since that call can already
    // report an error.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    const bool ok = Decode(f, &info, &err, out);
    // Reached after success, refusal and a jump alike, so the decoder's memory and the file are
    // released in this one place.
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    if (!ok)
        *error = path + ": " + err.message;
    return ok;
}

RgbImage ScaleByArea(const RgbImage& in, int width, int height) {
    RgbImage out;
    out.width = width;
    out.height = height;
    out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        // Output row y covers source rows y0 up to but not including y1: from 5 rows to 2, these
        // are 0 to 2 and 2 to 5. The product is taken in long long because it may not fit an int.
        const int y0 = static_cast<int>(static_cast<long long>(y) * in.height / height);
        // When the picture is enlarged the range can come out empty, as for row 0 of 2 rows made
        // into 4, where both ends are 0. Taking at least one row keeps the divisor n above zero.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * in.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * in.width / width);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * in.width / width));
            long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += in.rgb[(static_cast<size_t>(sy) * in.width + sx) * 3 + c];
            // Half the divisor is added below to round to nearest: a sum of 7 over 4 pixels gives
            // (7 + 2) / 4 = 2.
            const long n = static_cast<long>(y1 - y0) * (x1 - x0);
            for (int c = 0; c < 3; ++c)
                out.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

void Quantise(const RgbImage& in, int colours, ovres::IndexedImage* image,
              ovres::ColourTable* table) {
    colours = std::clamp(colours, 1, 256);
    std::vector<long> count(32768, 0);
    const size_t pixels = static_cast<size_t>(in.width) * in.height;
    for (size_t i = 0; i < pixels; ++i)
        ++count[Bin(in.rgb[i * 3], in.rgb[i * 3 + 1], in.rgb[i * 3 + 2])];

    auto channel = [](int bin, int c) { return (bin >> (10 - 5 * c)) & 31; };
    // One box starts with the bins that occur. A picture without pixels leaves it empty, and the
    // splitting stops at once.
    std::vector<Box> boxes(1);
    for (int b = 0; b < 32768; ++b)
        if (count[b])
            boxes[0].bins.push_back(b);
    // Split the box with the most pixels spread over more than one bin, along
    // its widest channel, at the pixel median.
    while (static_cast<int>(boxes.size()) < colours) {
        int pick = -1;
        long most = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].bins.size() < 2)
                continue;
            long n = 0;
            for (int b : boxes[i].bins)
                n += count[b];
            if (n > most) {
                most = n;
                pick = static_cast<int>(i);
            }
        }
        if (pick < 0)
            break;
        // This reference dies when boxes grows, so both halves are finished before the push_back.
        Box& box = boxes[static_cast<size_t>(pick)];
        int widest = 0, span = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 31, hi = 0;
            for (int b : box.bins) {
                lo = std::min(lo, channel(b, c));
                hi = std::max(hi, channel(b, c));
            }
            if (hi - lo > span) {
                span = hi - lo;
                widest = c;
            }
        }
        std::sort(box.bins.begin(), box.bins.end(),
                  [&](int a, int b) { return channel(a, widest) < channel(b, widest); });
        long half = 0, seen = 0;
        for (int b : box.bins)
            half += count[b];
        half /= 2;
        // Stopping before the last bin leaves both halves non-empty: counts 1, 1, 10 have half 6,
        // which is not reached by the second bin, and the cut stays at 2.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.bins.size(); ++i) {
            seen += count[box.bins[i]];
            cut = i + 1;
            if (seen >= half)
                break;
        }
        Box other;
        other.bins.assign(box.bins.begin() + static_cast<long>(cut), box.bins.end());
        box.bins.resize(cut);
        boxes.push_back(std::move(other));
    }

    // Each colour is the mean of the pixels of its box, from the pixels themselves.
    std::vector<int> boxOf(32768, -1);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (int b : boxes[i].bins)
            boxOf[b] = static_cast<int>(i);
    std::vector<std::array<double, 4>> mean(boxes.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &in.rgb[i * 3];
        // The lookup cannot give -1, because a pixel's bin was counted above and so belongs to
        // exactly one box.
        auto& m = mean[static_cast<size_t>(boxOf[Bin(p[0], p[1], p[2])])];
        m[0] += p[0];
        m[1] += p[1];
        m[2] += p[2];
        m[3] += 1;
    }
    table->assign(256, ovres::Rgb{});
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& m = mean[i];
        // The floor of 1 keeps the empty box of an empty picture from dividing by zero.
        const double n = std::max(1.0, m[3]);
        (*table)[i] = {static_cast<uint8_t>(m[0] / n + 0.5), static_cast<uint8_t>(m[1] / n + 0.5),
                       static_cast<uint8_t>(m[2] / n + 0.5)};
    }

    // Every pixel takes the nearest colour of the table.
    std::vector<int> nearest(32768, -1);
    image->width = in.width;
    image->height = in.height;
    image->pixels.assign(pixels, 0);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &in.rgb[i * 3];
        const int bin = Bin(p[0], p[1], p[2]);
        // The search runs once per bin and its result is kept, so pixels that share a bin get the
        // same index.
        if (nearest[bin] < 0) {
            // Distances are measured from the middle of the bin: channel value 16 stands for 128
            // to 135 and is taken as 132.
            const int r = (channel(bin, 0) << 3) + 4, g = (channel(bin, 1) << 3) + 4,
                      b = (channel(bin, 2) << 3) + 4;
            long best = std::numeric_limits<long>::max();
            for (size_t k = 0; k < boxes.size(); ++k) {
                const ovres::Rgb& t = (*table)[k];
                const long d =
                    (t.r - r) * (t.r - r) + (t.g - g) * (t.g - g) + (t.b - b) * (t.b - b);
                // On equal distance the lower table index stays. Only the filled entries are
                // searched, so the black padding cannot be picked by accident.
                if (d < best) {
                    best = d;
                    nearest[bin] = static_cast<int>(k);
                }
            }
        }
        image->pixels[i] = static_cast<uint8_t>(nearest[bin]);
    }
}

} // namespace ovart
