/*
 * Hands out one services object for the program and sends log lines to its hook, or to stderr.
 */
#include "articles/data/ArticleServices.h"

#include <cstdio>

namespace ov::articles {

ArticleServices& Services() {
    static ArticleServices services;
    return services;
}

void LogArticleProblem(const std::string& line) {
    if (Services().log)
        Services().log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace ov::articles
