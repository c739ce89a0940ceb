#include "articles/data/ArticleServices.h"

namespace ov::articles {

ArticleServices& Services() {
  static ArticleServices services;
  return services;
}

}  // namespace ov::articles
