// Seeds for the article-update fuzzer: the writer's files, one with a code
// that names no class, and files cut by the separator the fuzzer splits at.
#include "authoring/articleupdate/ArticleUpdateWriter.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    using namespace ov::authoring;
    auto strip = [](std::string text) { return text.substr(0, text.find("CHECKSUM:")); };
    ArticleUpdateSource s;
    s.articles = {{"Comets", "000123", {"up000001", "up000002"}},
                  {"Alpha", "000124", {"up000003"}}};
    s.updates = {{"up000001", "Tail", "<P>A tail.<P>"},
                 {"UP000002", "Orbit", "<P><STRONG>New</STRONG> orbit.<P>"},
                 {"up000003", "Other", ""}};
    put("sample.up", strip(ArticleUpdateText(s)));
    put("generated.up", strip(ArticleUpdateText(GenerateArticleUpdates(4000, 6, 120, 1))));
    put("two_files.up", strip(ArticleUpdateText(s)) + "\x01" + "Comets|000123|up000009\r\n\r\n" +
                            "up000009|Later|<P>x<P>\r\n");
    put("bad_code.up", "Bad|12x|up000001\r\n\r\nup000001|T|x\r\n");
    put("raw.up", "!" + ArticleUpdateText(s));
    return 0;
}
